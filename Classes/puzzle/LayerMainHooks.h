#pragma once
// Where the main scene hands over to features built beside it: props, diamonds, the tutorial,
// quests' reward pieces, video mode, the new-version notice, and the pause and result screens.
// Each feature installs its hooks once; a hook left empty does nothing, and the scene carries
// on as if the feature had nothing to do.

#include <functional>

namespace engine {
class Node;
}
class LayerMain;
class ObjJewel;
class ObjMode;

struct LayerMainHooks {
    // Props (spin and refresh).
    std::function<void(LayerMain*)> setUpPropButtons;     // scene start, after the round start
    std::function<void(LayerMain*)> updatePropButtons;    // after every change of counters or spin mode
    std::function<void(LayerMain*)> autoSpinModeCheck;    // after a placement / clear / refresh
    std::function<void(LayerMain*)> afterRoundReset;      // re-evaluate progress, store counters

    // Diamonds: launch the flying picture of a cleared diamond cell.
    std::function<void(LayerMain*, ObjJewel*)> createDiamond;

    // Tutorial.
    std::function<void(LayerMain*)> createTeachObjects;          // once per process, step 0 or 1
    std::function<void(LayerMain*, int)> loadTeachBoard;         // board of step 0 or 1
    std::function<void(LayerMain*)> onTeachSceneStart;           // after the first deal
    std::function<void(LayerMain*, int)> onTeachStepPlaced;      // guided drop of step 0 or 1
    std::function<void(LayerMain*)> afterClearTeachTransitions;  // end of a clear
    std::function<void(LayerMain*)> addTeach2;                   // step 1 starts
    std::function<void(LayerMain*, int)> updateTeachMask;        // sub-step of step 1

    // Quests: a reward variant of shape s for a new tray piece, or null for the plain piece.
    std::function<ObjMode*(int shape)> makeRewardPiece;

    // Video mode: true while a script holds the deal back.
    std::function<bool(LayerMain*)> videoModeGate;
    std::function<void(LayerMain*)> applyVideoMode;  // end of a clear
    // The round is over (game over, a round reset, a new main scene): a running script ends.
    std::function<void(LayerMain*)> roundEnded;

    // New-version notice: queue its step on the flow queue.
    std::function<void(LayerMain*)> scheduleNewVersionNotice;

    // Screens: build and initialise the pause dialog (the scene shows it as a popup), and
    // the result screen for the rate flag (next(rate) called, the scene adds it on top).
    std::function<engine::Node*(LayerMain*)> createPauseDialog;
    std::function<bool()> needRate;
    std::function<engine::Node*(LayerMain*, bool rate)> createResultScreen;

    static LayerMainHooks& get();
};
