/*
 * Connects the scripted round to the main scene. initVideoMode loads the script, each
 * applyVideoMode uses up one step by setting the whole board and offering a single piece, and
 * videoModeHoldsDeal tells whether the normal deal must wait. All of them share the one script
 * behind videoScript, which endVideoMode empties.
 */
#include "puzzle/features/VideoMode.h"

#include "engine/Actions.h"
#include "puzzle/LayerMain.h"
#include "puzzle/ObjJewel.h"
#include "puzzle/ObjMode.h"
#include "puzzle/PuzzleGlobals.h"
#include "puzzle/PuzzleServices.h"
#include "puzzle/features/VideoScript.h"
#include "state/EngineGlue.h"
#include "state/uiData.h"

using namespace engine;

namespace {
constexpr int kTrayZ = 1008;
}

namespace features {
VideoScript& videoScript() {
    static VideoScript script;
    return script;
}
}  // namespace features

void onGameStart(Node*) {
    puzzle::services::playEffect("sound/ready.mp3");
}

void initVideoMode() {
    std::string text;
    if (!glue::readFile("video-mode.json", text)) {
        glue::log("json file is not find [%s]", "video-mode.json");
        return;
    }
    features::loadVideoScript(features::videoScript(), text);
}

void applyVideoMode(LayerMain* layer) {
    const features::VideoStep* step = features::nextVideoStep(features::videoScript());
    if (!step || !layer) return;
    const int rows = uiData::engineRow, cols = uiData::engineCol;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) layer->cellAt(r, c)->setIdImmediate(step->cellAt(r, c, cols), false);
    // The whole tray is cleared, so the scripted piece in slot 1 is the sole choice.
    for (auto& piece : puzzle::tray) {
        if (!piece) continue;
        piece->stopAllActions();
        piece->removeFromParent();
        piece = nullptr;
    }
    ObjMode* piece = ObjMode::create(step->shapeIndex, 0);
    if (!piece) return;
    if (piece->cellPictures().empty()) glue::log("video step offers unknown shape %d", step->shapeIndex);
    piece->runAction(ScaleTo::create(0.1f, 0.4f));
    piece->setPosition(puzzle::traySlotPos[1]);
    layer->addChild(piece, kTrayZ);
    puzzle::tray[1] = piece;
}

// With two steps the deal is held after the first is applied (index 1 of 2) and released after the
// second (index 2 of 2).
bool videoModeHoldsDeal() {
    return features::videoDealHeld(features::videoScript());
}

void endVideoMode() {
    features::endVideoScript(features::videoScript());
}
