/*
 * Defines the main puzzle's process-wide values and derives the rule tables from uiData. Several
 * globals are references into the single main round, so they stay right only while its data is
 * changed in place. The rule tables are built on first use and cached: the placements depend on
 * the shape catalogue and the board size, and are rebuilt when either changes.
 */
#include "puzzle/PuzzleGlobals.h"

#include "engine/Log.h"
#include "puzzle/ObjJewel.h"
#include "puzzle/ObjMode.h"
#include "state/uiData.h"

namespace puzzle {

// Built on the first call, so the references initialised below can bind to it during static
// initialisation.
Round& mainRound() {
    static Round round;
    return round;
}

std::vector<engine::RefPtr<ObjMode>> tray(3);
TrayAngles slotAngle;
std::array<engine::Vec2, 3> traySlotPos{};
float moveScale = 1.456f;
int moveOffset = 100;
int validI = -1;
int validJ = -1;
bool& spinMode = mainRound().data().spinMode;
int& spinCount = mainRound().data().spinCount;
int refreshCount = 0;
float itemProgress = 0;
int diamondCollectedCount = 0;
int pendingDiamonds = 0;
States& states = mainRound().data().states;
int& revivePolicyScore = mainRound().data().revivePolicyScore;
int& reviveFillIndex = mainRound().data().reviveFillIndex;
Milestones& milestones = mainRound().data().milestones;

void resetProcessState() {
    for (auto& piece : tray) {
        if (piece && piece->getParent()) piece->removeFromParent();
        piece = nullptr;
    }
    tray.assign(3, nullptr);
    // The scores are uiData's fields (views into the round): they go back with uiData's own reset.
    RoundData fresh;
    const RoundData& d = mainRound().data();
    fresh.score = d.score;
    fresh.highScore = d.highScore;
    fresh.weekBest = d.weekBest;
    fresh.currWeek = d.currWeek;
    // Assigns into the existing data rather than replacing it, so spinMode, states, milestones and
    // the other references stay bound. This also resets the slot angles.
    mainRound().data() = fresh;
    traySlotPos = {};
    moveScale = 1.456f;
    moveOffset = 100;
    validI = validJ = -1;
    refreshCount = diamondCollectedCount = pendingDiamonds = 0;
    itemProgress = 0;
    for (auto& row : uiData::mainBgObjmap)
        for (auto& cell : row) {
            delete cell;
            cell = nullptr;
        }
}

namespace {
// ruleShapes returns the same object after a rebuild, so this counter is how rulePlacements
// notices new contents.
int catalogueGeneration = 0;
}  // namespace

const ShapeCatalogue& ruleShapes() {
    static ShapeCatalogue catalogue;
    static const void* builtFrom = nullptr;
    static size_t builtSize = 0;
    const auto& table = uiData::getInstance()->modeShapes;
    // A change is recognised by the table's storage address or its length.
    if (builtFrom != table.data() || builtSize != table.size()) {
        catalogue.clear();
        for (const auto& cells : table) {
            Shape s;
            if (cells.size() > static_cast<size_t>(kMaxShapeCells))
                engine::log("shape with %d cells: only the first %d are used", static_cast<int>(cells.size()),
                            kMaxShapeCells);
            for (const RowColData& c : cells) s.push({c.row, c.col});
            catalogue.push_back(s);
        }
        builtFrom = table.data();
        builtSize = table.size();
        ++catalogueGeneration;
    }
    return catalogue;
}

const PlacementTable& rulePlacements() {
    static std::unique_ptr<PlacementTable> placements;
    static int builtGeneration = -1;
    // Must come before the generation check, because this call may raise the counter.
    const ShapeCatalogue& shapes = ruleShapes();
    const int size = uiData::engineRow == 8 ? 8 : 10;
    if (!placements || builtGeneration != catalogueGeneration || placements->boardSize() != size) {
        // Destroys the previous table, so a reference returned earlier must not be kept across a
        // change of catalogue or board size.
        placements = std::make_unique<PlacementTable>(shapes, size);
        builtGeneration = catalogueGeneration;
    }
    return *placements;
}

}  // namespace puzzle
