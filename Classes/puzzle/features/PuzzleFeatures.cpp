/*
 * Connects the main scene's feature interface to the free functions that do the work. Nearly all
 * methods forward their arguments unchanged, and state lives behind those functions rather than in
 * this class. The exception is rewardPiece, which combines the unlocked quest rewards with the
 * shared random sequence to build a special piece.
 */
#include "puzzle/features/PuzzleFeatures.h"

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

// Null means that no special piece was chosen: the shape has no unlocked reward, or the draw
// picked none. A shape without rewards takes nothing from the shared random sequence, while one
// with rewards takes one or two numbers.
ObjMode* rewardPiece(int shape) {
    const std::vector<Reward>* rewards = QuestMaster::shared()->rewardsOfBlock(shape);
    if (!rewards) return nullptr;
    const int k = chooseReward(*rewards, [] { return puzzle::nextTwisterUnit(); });
    if (k < 0) return nullptr;
    const Reward& r = (*rewards)[k];
    return ObjMode::create(r.block, r.color, r.diamondMask);
}

}  // namespace

// The features:: prefix is required; the bare name would find this method and recurse.
void PuzzleFeatures::setUpPropButtons(LayerMain* layer) { features::setUpPropButtons(layer); }
void PuzzleFeatures::updatePropButtons(LayerMain* layer) { features::updatePropButtons(layer); }
void PuzzleFeatures::autoSpinModeCheck(LayerMain* layer) { features::autoSpinModeCheck(layer); }
void PuzzleFeatures::afterRoundReset(LayerMain* layer) { features::afterRoundReset(layer); }
void PuzzleFeatures::createDiamond(LayerMain* layer, ObjJewel* cell) { features::createDiamond(layer, cell); }

bool PuzzleFeatures::createTeachObjects(LayerMain* layer) {
    features::createTeachObjects(layer);
    return true;
}
void PuzzleFeatures::loadTeachBoard(LayerMain* layer, int step) { features::loadTeachBoard(layer, step); }
void PuzzleFeatures::onTeachSceneStart(LayerMain* layer) { features::onTeachSceneStart(layer); }
void PuzzleFeatures::onTeachStepPlaced(LayerMain* layer, int step) { features::onTeachStepPlaced(layer, step); }
void PuzzleFeatures::afterClearTeachTransitions(LayerMain* layer) { features::afterClearTeachTransitions(layer); }
void PuzzleFeatures::addTeach2(LayerMain* layer) { features::addTeach2(layer); }
void PuzzleFeatures::updateTeachMask(LayerMain* layer, int subStep) { features::updateTeachMask(layer, subStep); }

ObjMode* PuzzleFeatures::makeRewardPiece(int shape) { return rewardPiece(shape); }

bool PuzzleFeatures::videoModeGate(LayerMain*) { return videoModeHoldsDeal(); }
// The target is a global function, so the leading :: is what keeps this from calling itself.
void PuzzleFeatures::applyVideoMode(LayerMain* layer) { ::applyVideoMode(layer); }
void PuzzleFeatures::roundEnded(LayerMain*) { endVideoMode(); }

void PuzzleFeatures::scheduleNewVersionNotice(LayerMain* layer) { features::scheduleNewVersionNotice(layer); }

}  // namespace features
