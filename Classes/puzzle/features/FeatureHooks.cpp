#include "puzzle/features/FeatureHooks.h"

#include "puzzle/LayerMainHooks.h"
#include "puzzle/ObjMode.h"
#include "puzzle/SharedRandom.h"
#include "puzzle/features/QuestMaster.h"
#include "puzzle/features/QuestRules.h"
#include "puzzle/features/VideoMode.h"

namespace features {

namespace {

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
    h.makeRewardPiece = makeRewardPiece;
    h.videoModeGate = [](LayerMain*) { return videoModeHoldsDeal(); };
    h.applyVideoMode = [](LayerMain* layer) { applyVideoMode(layer); };
    h.roundEnded = [](LayerMain*) { endVideoMode(); };
}

}  // namespace features
