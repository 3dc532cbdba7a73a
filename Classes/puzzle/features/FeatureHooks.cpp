/*
 * Fills the shared LayerMainHooks table with the features' functions, so that the main scene
 * reaches them through the table. Most entries are plain assignments; the video mode entries are
 * small adapters, and the reward hook has its own logic here. The features' section of the state
 * dump is registered in the same call.
 */
#include "puzzle/features/FeatureHooks.h"

#include "puzzle/LayerMainHooks.h"
#include "puzzle/ObjMode.h"
#include "puzzle/SharedRandom.h"
#include "puzzle/features/FeatureState.h"
#include "puzzle/features/NewVersionNotice.h"
#include "puzzle/features/Props.h"
#include "puzzle/features/QuestMaster.h"
#include "puzzle/features/QuestRules.h"
#include "puzzle/features/Tutorial.h"
#include "puzzle/features/VideoMode.h"

namespace features {

namespace {

// Returns null when the shape has no rewards or chooseReward() gives a negative index, so the
// caller must handle null. Draws advance the shared twister, the same stream that serves diamond
// cells.
ObjMode* makeRewardPiece(int shape) {
    const std::vector<Reward>* rewards = QuestMaster::shared()->rewardsOfBlock(shape);
    if (!rewards) return nullptr;
    const int k = chooseReward(*rewards, [] { return puzzle::nextTwisterUnit(); });
    if (k < 0) return nullptr;
    const Reward& r = (*rewards)[k];
    return ObjMode::create(r.block, r.color, r.diamondMask);
}

}  // namespace

void installHooks() {
    LayerMainHooks& h = LayerMainHooks::get();
    h.setUpPropButtons = setUpPropButtons;
    h.updatePropButtons = updatePropButtons;
    h.autoSpinModeCheck = autoSpinModeCheck;
    h.afterRoundReset = afterRoundReset;
    h.createDiamond = createDiamond;

    h.createTeachObjects = createTeachObjects;
    h.loadTeachBoard = loadTeachBoard;
    h.onTeachSceneStart = onTeachSceneStart;
    h.onTeachStepPlaced = onTeachStepPlaced;
    h.afterClearTeachTransitions = afterClearTeachTransitions;
    h.addTeach2 = addTeach2;
    h.updateTeachMask = updateTeachMask;

    h.makeRewardPiece = makeRewardPiece;
    // The gate and the end of a round ignore the layer; the lambdas only match the hook's
    // signature.
    h.videoModeGate = [](LayerMain*) { return videoModeHoldsDeal(); };
    h.applyVideoMode = [](LayerMain* layer) { applyVideoMode(layer); };
    h.roundEnded = [](LayerMain*) { endVideoMode(); };

    h.scheduleNewVersionNotice = scheduleNewVersionNotice;

    registerFeatureState();
}

}  // namespace features
