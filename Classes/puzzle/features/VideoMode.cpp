/*
 * Ties a scripted round to the main scene through one process-wide script object, which loading
 * fills, the deal gate queries and the end hook closes. Applying a step overwrites the whole board
 * and leaves a single piece in the tray.
 */
#include "puzzle/features/VideoMode.h"

#include "engine/Actions.h"
#include "puzzle/MainScene.h"
#include "puzzle/ObjJewel.h"
#include "puzzle/ObjMode.h"
#include "puzzle/PuzzleGlobals.h"
#include "puzzle/PuzzleServices.h"
#include "puzzle/features/VideoScript.h"
#include "state/EngineGlue.h"
#include "state/uiData.h"

using namespace engine;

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

void applyVideoMode(MainScene* layer) {
    // Fetching the step already moves the script's index on, so each call uses one up. Null means
    // the script is off or has run out, and the board stays as it was.
    const features::VideoStep* step = features::nextVideoStep(features::videoScript());
    if (!step || !layer) return;
    const int rows = uiData::engineRow, cols = uiData::engineCol;
    puzzle::Round& round = layer->round();
    // The two layouts differ: with 8 columns, row 2, column 3 is cell 19 of the step but goes to 2
    // * kGridStride + 3 in the round.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            round.data().ids[r * puzzle::kGridStride + c] = step->cellAt(r, c, cols);
    layer->showBoard();
    for (auto& piece : puzzle::tray)
        if (piece) piece->stopAllActions();
    layer->emptyTray();
    const int shape = step->shapeIndex;
    if (shape < 0 || shape >= static_cast<int>(round.placements().shapes().size()))
        glue::log("video step offers unknown shape %d", shape);
    layer->putTrayPiece(1, puzzle::Piece{shape, round.colorOf(shape), 0});
}

bool videoModeHoldsDeal() {
    return features::videoDealHeld(features::videoScript());
}

void endVideoMode() {
    features::endVideoScript(features::videoScript());
}
