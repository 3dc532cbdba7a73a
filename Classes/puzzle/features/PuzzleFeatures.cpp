/*
 * Connects the main scene's feature interface to the free functions that do the work. Nearly every
 * method forwards its arguments and keeps no state of its own; the state lives in the puzzle
 * globals, the quest master and the video script. The one piece of logic here is questReward,
 * which decides whether a dealt shape comes as an unlocked variant.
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
#include "state/uiData.h"

namespace features {

namespace {

// An empty result means the plain piece: the shape has no unlocked rewards, or the draw chose none
// of them.
std::optional<puzzle::Piece> questReward(int shape) {
    const std::vector<Reward>* rewards = QuestMaster::shared()->rewardsOfBlock(shape);
    if (!rewards) return std::nullopt;
    // The draws come from the shared twister, so they also move on the sequence its other users
    // see.
    const int k = chooseReward(*rewards, [] { return puzzle::nextTwisterUnit(); });
    if (k < 0) return std::nullopt;
    const Reward& r = (*rewards)[k];
    const auto& shapes = uiData::getInstance()->modeShapes;
    // An index outside the shape table counts as 0 cells instead of reading past its end; the mask
    // is then resolved for a piece without cells.
    const int cells = r.block >= 0 && r.block < static_cast<int>(shapes.size())
                          ? static_cast<int>(shapes[r.block].size())
                          : 0;
    // A colour of -1 stands for the shape's usual colour, looked up by block; other values are
    // used as stored.
    return puzzle::Piece{r.block, r.color == -1 ? ObjMode::getColorId(r.block) : r.color,
                         puzzle::resolveDiamondMask(r.diamondMask, cells)};
}

}  // namespace

// The features:: prefix matters here and below: inside the class the bare name finds the member
// itself, which would call itself without end.
void PuzzleFeatures::setUpPropButtons(MainScene* layer) { features::setUpPropButtons(layer); }
void PuzzleFeatures::updatePropButtons(MainScene* layer) { features::updatePropButtons(layer); }
void PuzzleFeatures::autoSpinModeCheck(MainScene* layer) { features::autoSpinModeCheck(layer); }
void PuzzleFeatures::afterRoundReset(MainScene* layer) { features::afterRoundReset(layer); }
void PuzzleFeatures::createDiamond(MainScene* layer, engine::Vec2 from, int cellId) {
    features::createDiamond(layer, from, cellId);
}

bool PuzzleFeatures::createTeachObjects(MainScene* layer) {
    features::createTeachObjects(layer);
    return true;
}
void PuzzleFeatures::loadTeachBoard(MainScene* layer, int step) { features::loadTeachBoard(layer, step); }
void PuzzleFeatures::onTeachSceneStart(MainScene* layer) { features::onTeachSceneStart(layer); }
void PuzzleFeatures::onTeachStepPlaced(MainScene* layer, int step) { features::onTeachStepPlaced(layer, step); }
void PuzzleFeatures::afterClearTeachTransitions(MainScene* layer) { features::afterClearTeachTransitions(layer); }
void PuzzleFeatures::addTeach2(MainScene* layer) { features::addTeach2(layer); }
void PuzzleFeatures::updateTeachMask(MainScene* layer, int subStep) { features::updateTeachMask(layer, subStep); }

std::optional<puzzle::Piece> PuzzleFeatures::rewardPiece(int shape) { return questReward(shape); }

bool PuzzleFeatures::videoModeGate(MainScene*) { return videoModeHoldsDeal(); }
// This function lives in the global namespace, hence the leading colons in place of features::.
void PuzzleFeatures::applyVideoMode(MainScene* layer) { ::applyVideoMode(layer); }
void PuzzleFeatures::roundEnded(MainScene*) { endVideoMode(); }

void PuzzleFeatures::scheduleNewVersionNotice(MainScene* layer) { features::scheduleNewVersionNotice(layer); }

}  // namespace features
