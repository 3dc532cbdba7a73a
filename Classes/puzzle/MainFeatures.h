#pragma once
// Where the main scene hands over to what is built beside it: props, diamonds, the tutorial,
// quests' reward pieces, video mode, the new-version notice, and the pause and result screens.
// The features get the scene as a MainScene: the round's operations and a few scene calls.
// One object carries them all and is installed whole, in one place, by the game and by tests
// alike; the default set does nothing, and the scene carries on as if no feature had anything
// to do.

#include <memory>
#include <optional>

#include "engine/Math.h"
#include "puzzle/Round.h"

namespace engine {
class Node;
}
class LayerMain;
class MainScene;

class MainFeatures {
public:
    virtual ~MainFeatures() = default;

    // Props (spin and refresh).
    virtual void setUpPropButtons(MainScene*) {}   // scene start, after the round start
    virtual void updatePropButtons(MainScene*) {}  // after every change of counters or spin mode
    virtual void autoSpinModeCheck(MainScene*) {}  // after a placement / clear / refresh
    virtual void afterRoundReset(MainScene*) {}    // re-evaluate progress, store counters

    // Diamonds: launch the flying picture of a cleared diamond cell (its centre and its id).
    virtual void createDiamond(MainScene*, engine::Vec2 /*from*/, int /*cellId*/) {}

    // Tutorial.
    virtual bool createTeachObjects(MainScene*) { return false; }  // true once they exist
    virtual void loadTeachBoard(MainScene*, int /*step*/) {}
    virtual void onTeachSceneStart(MainScene*) {}
    virtual void onTeachStepPlaced(MainScene*, int /*step*/) {}  // guided drop of step 0 or 1
    virtual void afterClearTeachTransitions(MainScene*) {}
    virtual void addTeach2(MainScene*) {}
    virtual void updateTeachMask(MainScene*, int /*subStep*/) {}

    // Quests: a reward variant of shape s for a new tray piece, or none for the plain piece.
    virtual std::optional<puzzle::Piece> rewardPiece(int /*shape*/) { return std::nullopt; }

    // Video mode: true while a script holds the deal back.
    virtual bool videoModeGate(MainScene*) { return false; }
    virtual void applyVideoMode(MainScene*) {}  // end of a clear
    // The round is over (game over, a round reset, a new main scene): a running script ends.
    virtual void roundEnded(MainScene*) {}

    // New-version notice: queue its step on the flow queue.
    virtual void scheduleNewVersionNotice(MainScene*) {}

    // Screens: the pause dialog built and initialised (the scene shows it as a popup), or null
    // (the round is only saved); the rate flag; the result screen for it (next(rate) called, the
    // scene adds it on top), or null.
    virtual engine::Node* createPauseDialog(LayerMain*) { return nullptr; }
    virtual bool needRate() { return false; }
    virtual engine::Node* createResultScreen(LayerMain*, bool /*rate*/) { return nullptr; }

    // The set installed now.
    static MainFeatures& installed();
    // Replaces the whole set; null puts back the set that does nothing.
    static void install(std::shared_ptr<MainFeatures> features);
};
