// The main puzzle's section of the headless state dump ("game" -> "puzzle").
#include "engine/debug/StateReport.h"
#include "puzzle/LayerMain.h"
#include "puzzle/ObjJewel.h"
#include "puzzle/ObjMode.h"
#include "puzzle/PuzzleGlobals.h"
#include "state/uiData.h"

using namespace puzzle;

namespace {

// Fills the section from the live scene each time a dump asks for it. Values are built bottom-up
// because RapidJSON's AddMember and PushBack move a Value in and leave the source null: a row,
// slot or array must be complete before it is handed to its parent.
void writePuzzle(rapidjson::Value& out, rapidjson::Document::AllocatorType& a) {
    out.SetObject();
    LayerMain* layer = LayerMain::current();
    out.AddMember("active", layer != nullptr, a);
    // With no main layer the section is just active = false, so a reader has to test that before
    // looking for the board or tray.
    if (!layer) return;
    rapidjson::Value ids(rapidjson::kArrayType), marks(rapidjson::kArrayType);
    for (int r = 0; r < uiData::engineRow; ++r) {
        rapidjson::Value row(rapidjson::kArrayType), markRow(rapidjson::kArrayType);
        for (int c = 0; c < uiData::engineCol; ++c) {
            const ObjJewel* cell = layer->cellAt(r, c);
            // cellId and isDiamond are HeldValue wrappers, not plain fields. The casts run their
            // conversion operators, which read the round's own cell, and give the JSON array a
            // type it can store.
            row.PushBack(static_cast<int>(cell->cellId), a);
            markRow.PushBack(static_cast<bool>(cell->isDiamond), a);
        }
        ids.PushBack(row, a);
        marks.PushBack(markRow, a);
    }
    out.AddMember("rows", uiData::engineRow, a);
    out.AddMember("cols", uiData::engineCol, a);
    out.AddMember("board", ids, a);
    out.AddMember("diamonds", marks, a);

    rapidjson::Value slots(rapidjson::kArrayType);
    for (int i = 0; i < 3; ++i) {
        rapidjson::Value slot(rapidjson::kObjectType);
        // A tray shorter than three entries and a null entry both count as an empty slot, so the
        // output has three slots whatever the tray holds.
        const ObjMode* piece = i < static_cast<int>(tray.size()) ? tray[i].get() : nullptr;
        if (!piece) {
            // An empty slot has shape -1 and none of the piece's keys (color, position, scale and
            // so on).
            slot.AddMember("shape", -1, a);
        } else {
            slot.AddMember("shape", piece->shapeIndex, a);
            slot.AddMember("color", piece->colorId, a);
            // Bit i marks cell i of the shape, so 5 (binary 101) means cells 0 and 2 are diamonds.
            slot.AddMember("diamondMask", piece->diamondMask, a);
            slot.AddMember("bright", piece->isBright, a);
            rapidjson::Value pos(rapidjson::kArrayType);
            pos.PushBack(piece->getPositionX(), a).PushBack(piece->getPositionY(), a);
            slot.AddMember("position", pos, a);
            slot.AddMember("scale", piece->getScale(), a);
        }
        // Angle and home point belong to the slot, not the piece, so they are written for empty
        // slots too.
        slot.AddMember("angle", slotAngle[i], a);
        rapidjson::Value home(rapidjson::kArrayType);
        home.PushBack(traySlotPos[i].x, a).PushBack(traySlotPos[i].y, a);
        slot.AddMember("slotPosition", home, a);
        slots.PushBack(slot, a);
    }
    out.AddMember("tray", slots, a);

    out.AddMember("score", uiData::curScore, a);
    out.AddMember("displayScore", layer->displayScore().value, a);
    out.AddMember("best", uiData::highScore, a);
    out.AddMember("weekBest", uiData::weekhighScore, a);
    rapidjson::Value m(rapidjson::kObjectType);
    m.AddMember("next", milestones.nextMilestone, a);
    m.AddMember("count", milestones.milestoneCount, a);
    m.AddMember("last", milestones.lastMilestone, a);
    out.AddMember("milestones", m, a);
    out.AddMember("isGameOver", layer->roundOver(), a);
    out.AddMember("isClearing", layer->isClearing(), a);
    out.AddMember("trayBusy", layer->trayBusy(), a);
    out.AddMember("reviveAvailable", layer->reviveAvailable(), a);
    out.AddMember("reviveDialogOpen", layer->reviveDialog() != nullptr, a);
    out.AddMember("backgroundLevel", layer->backgroundLevel(), a);
    out.AddMember("spinMode", spinMode, a);
    out.AddMember("spinCount", spinCount, a);
    out.AddMember("refreshCount", refreshCount, a);
    rapidjson::Value origin(rapidjson::kArrayType);
    origin.PushBack(uiData::engineStarX, a).PushBack(uiData::engineStarY, a);
    out.AddMember("origin", origin, a);
    out.AddMember("pitch", uiData::engineSpaceW, a);
}

}  // namespace

void LayerMain::writeStateSection() {
    // One registration lasts for the whole process, however many main scenes call this:
    // writePuzzle keeps no layer pointer and looks up the current one on every dump.
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::registerStateSection("puzzle", writePuzzle);
}
