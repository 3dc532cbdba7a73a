// The pause dialog over a splice level: the replay starts the same level with no steps.

#include <gtest/gtest.h>

#include "../splice/SpliceDriver.h"
#include "engine/engine.h"
#include "screens/LayerBase.h"
#include "screens/LayerPauseGame.h"
#include "app/GameFeatures.h"
#include "state/uiData.h"

namespace {

TEST(SplicePause, ReplayKeepsTheLevelAndClearsTheSteps) {
    // The driver does not install the features itself, so this comes before it builds the scene.
    installGameFeatures();
    splicetest::SpliceDriver game(5);
    LayerSplice* layer = game.layer();
    ASSERT_NE(layer, nullptr);
    const SplicePiecePlan& first = layer->plan().pieces.at(0);
    ASSERT_TRUE(first.tip.has_value());
    // A tip stores the column in x and the row in y, while dragPiece takes the row first.
    game.dragPiece(0, first.tip->y, first.tip->x);
    game.settle(0.5f);
    // One counted step is needed here, or the zero after the replay would prove nothing.
    ASSERT_EQ(layer->round().steps(), 1);

    game.harness().backKey();
    game.harness().step();
    game.settle(0.6f);
    ASSERT_NE(dynamic_cast<LayerPauseGame*>(layer->getChildByTag(kPopupTag)), nullptr);
    game.tapNode(game.harness().find("Sprite_8/Pause_Replay"));
    game.settle(0.5f);
    EXPECT_EQ(layer->getChildByTag(kPopupTag), nullptr);
    EXPECT_EQ(layer->round().steps(), 0);
    // The layer keeps its own count beside the round's, so both are checked.
    EXPECT_EQ(layer->stepCount, 0);
    EXPECT_EQ(uiData::spliceLevel, 5);
}

}  // namespace
