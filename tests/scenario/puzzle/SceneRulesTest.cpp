// The scene's own bookkeeping: the tutorial's fixed deal and guided drop, the weekly best, the
// milestone at scene start, the pause path through the hooks.
#include "PuzzleFixture.h"
#include "puzzle/MainFeatures.h"

namespace puzzletest {
namespace {

using namespace puzzle;

TEST_F(PuzzleScene, TutorialDealsOnePieceAndTakesOnlyTheGuidedDrop) {
    uiData::teachIndex = 0;
    ASSERT_TRUE(start());
    EXPECT_FALSE(tray[0]);
    EXPECT_FALSE(tray[2]);
    ASSERT_TRUE(tray[1]);
    EXPECT_EQ(tray[1]->shapeIndex, 17);
    settle();
    dragTo(1, 0, 0);  // anywhere else: back to the tray
    settle();
    EXPECT_EQ(occupiedCells(), 0);
    ASSERT_TRUE(tray[1]);
    EXPECT_EQ(tray[1]->getPosition(), traySlotPos[1]);
    dragTo(1, TEACH_0_I, TEACH_0_J);
    EXPECT_EQ(occupiedCells(), 4);
    EXPECT_EQ(trayCount(), 0);  // no deal during the tutorial
    EXPECT_FALSE(layer->roundOver());  // and an empty tray never ends it
}

TEST_F(PuzzleScene, WeeklyBestStartsAgainInANewWeek) {
    uiData::currWeek = 202552;  // last week of 2025
    uiData::weekhighScore = 900;
    ASSERT_TRUE(start());
    settle();
    dragTo(0, 0, 0);
    EXPECT_EQ(uiData::weekhighScore, 0);  // first placement of the new week
    EXPECT_EQ(uiData::currWeek, std::atoi(uiData::currentWeek().c_str()));
    settle();
    dragTo(1, 5, 5);
    EXPECT_EQ(uiData::weekhighScore, uiData::curScore);
}

TEST_F(PuzzleScene, RestoredScoreAtAMilestoneStepsOnceAtSceneStart) {
    uiData::gridData_.assign(10, std::vector<int>(10, 0));
    uiData::gridData_[0][0] = 1;
    uiData::waitGroupData_ = {1, 2, 3};
    uiData::curScore = 1200;
    ASSERT_TRUE(start());
    EXPECT_EQ(milestones.milestoneCount, 1);
    EXPECT_EQ(milestones.nextMilestone, 1000);
    EXPECT_EQ(uiData::highScore, 1200);
    // the label waits for the fall back to 500, then counts to 1200
    harness->stepSeconds(0.2f);
    EXPECT_TRUE(layer->displayScore().falling);
    harness->stepSeconds(8.0f);
    EXPECT_EQ(layer->displayScore().value, 1200);
}

TEST_F(PuzzleScene, PauseSavesTheRoundAndShowsTheDialogOnlyAfterTheTutorial) {
    struct CountingPause : MainFeatures {
        int built = 0;
        engine::Node* createPauseDialog(LayerMain*) override {
            ++built;
            return engine::Node::create();
        }
    };
    auto features = std::make_shared<CountingPause>();
    MainFeatures::install(features);
    int& built = features->built;
    ASSERT_TRUE(start());
    settle();
    dragTo(0, 2, 2);
    settle();
    harness->backKey();
    EXPECT_EQ(built, 1);
    ASSERT_NE(layer->getChildByTag(kPopupTag), nullptr);
    EXPECT_NE(uiData::gridData_[2][2], -1);  // saved
    EXPECT_FALSE(host->callsTo("pauseGame").empty());
    harness->backKey();  // closes it
    EXPECT_EQ(layer->getChildByTag(kPopupTag), nullptr);
    MainFeatures::install(nullptr);
}

}  // namespace
}  // namespace puzzletest
