// A main-puzzle round played through touches: placing and scoring, a line clear, game over
// with the revive watched or refused, the end of the round.
#include <algorithm>

#include "PuzzleFixture.h"
#include "state/Settings.h"
#include "state/SettingsKeys.h"

namespace puzzletest {
namespace {

using namespace puzzle;

TEST_F(PuzzleScene, FirstDealFillsTheTrayAndADropPlacesAndScores) {
    ASSERT_TRUE(start());
    EXPECT_EQ(trayCount(), 3);
    EXPECT_TRUE(layer->trayBusy());  // pieces flying in
    settle();
    EXPECT_FALSE(layer->trayBusy());
    const int shape = tray[0]->shapeIndex;
    const int cells = static_cast<int>(uiData::getInstance()->modeShapes[shape].size());
    // room for any shape: the reference cell on (3, 3)
    dragTo(0, 3, 3);
    EXPECT_EQ(trayCount(), 2);
    EXPECT_EQ(occupiedCells(), cells);
    EXPECT_EQ(uiData::curScore, cells);
    EXPECT_EQ(layer->cellAt(3, 3)->cellId, ObjMode::getColorId(shape));
    EXPECT_EQ(uiData::highScore, cells);
}

TEST_F(PuzzleScene, ADropOffTheBoardGoesBackToItsSlot) {
    ASSERT_TRUE(start());
    settle();
    harness->drag(traySlotPos[2], traySlotPos[2] + engine::Vec2(0, 5), 3);
    settle();
    EXPECT_EQ(trayCount(), 3);
    EXPECT_EQ(occupiedCells(), 0);
    EXPECT_EQ(tray[2]->getPosition(), traySlotPos[2]);
    EXPECT_FLOAT_EQ(tray[2]->getScale(), 0.4f);
}

TEST_F(PuzzleScene, CompletingARowScoresClearsOnTheNextStepAndDealsAgain) {
    // Saved round: row 9 full but column 0, a single dot in the middle slot.
    uiData::gridData_.assign(10, std::vector<int>(10, 0));
    for (int c = 1; c < 10; ++c) uiData::gridData_[9][c] = 2;
    uiData::gridData_[9][5] = 9;  // a diamond of colour 2
    uiData::waitGroupData_ = {-1, 0, -1};
    uiData::curScore = 40;
    ASSERT_TRUE(start());
    EXPECT_TRUE(layer->cellAt(9, 5)->isDiamond);
    EXPECT_EQ(trayCount(), 1);
    ASSERT_TRUE(tray[1]);
    dragTo(1, 9, 0);
    EXPECT_EQ(uiData::curScore, 40 + 1 + 10);
    EXPECT_TRUE(layer->isClearing());
    EXPECT_EQ(trayCount(), 3);  // the tray emptied: three new pieces before the clear
    harness->stepSeconds(0.1f);
    EXPECT_FALSE(layer->isClearing());
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(layer->cellAt(9, c)->cellId, 0) << c;
        EXPECT_FALSE(layer->cellAt(9, c)->isDiamond);
    }
    EXPECT_FALSE(layer->roundOver());
}

TEST_F(PuzzleScene, RoundToGameOverWithTheReviveWatchedThenTheEnd) {
    bools["reviveable"] = true;
    videos(true);
    ASSERT_TRUE(start());
    settle();
    const int placed = playUntilGameOver();
    ASSERT_TRUE(layer->roundOver()) << "after " << placed << " placements";
    EXPECT_GT(placed, 3);
    EXPECT_EQ(uiData::winCount, 1);
    EXPECT_FALSE(host->callsTo("track").empty());

    // the notice for two seconds, then the offer
    harness->stepSeconds(1.0f);
    EXPECT_EQ(layer->reviveDialog(), nullptr);
    harness->stepSeconds(1.2f);
    ASSERT_NE(layer->reviveDialog(), nullptr);
    EXPECT_FALSE(layer->reviveAvailable());
    for (auto& p : tray)
        if (p) p->setName("dealt before the revive");

    harness->logs().clear();
    ASSERT_TRUE(harness->tapNode("Continue_bg/Revive_button"));
    harness->step(2);  // the video's answer comes through the main-thread queue
    EXPECT_EQ(layer->reviveDialog(), nullptr);
    EXPECT_TRUE(layer->roundOver());  // until the fill ends
    harness->stepSeconds(38 * 0.32f + 1.0f);
    EXPECT_FALSE(layer->roundOver());
    int fills = 0;
    for (const std::string& line : harness->logs().lines()) {
        if (line.rfind("revive fill: shape ", 0) != 0) continue;
        ++fills;
        EXPECT_EQ(line.find("revive fill: shape 0 "), std::string::npos) << line;
    }
    EXPECT_GT(fills, 0);
    EXPECT_EQ(trayCount(), 3);
    for (auto& p : tray) EXPECT_EQ(p->getName(), "");
    EXPECT_EQ(revivePolicyScore > 0 || uiData::curScore == 0, true);

    // play on: the next game over ends the round without an offer
    settle();
    playUntilGameOver();
    ASSERT_TRUE(layer->roundOver());
    harness->stepSeconds(2.2f);
    EXPECT_EQ(layer->reviveDialog(), nullptr);
    EXPECT_EQ(uiData::winCount, 2);
    EXPECT_FALSE(uiData::firstGame);
    EXPECT_EQ(occupiedCells(), 0);
    EXPECT_EQ(uiData::gridData_[0][0], -1);
    EXPECT_EQ(uiData::waitGroupData_[0], -2);
    EXPECT_EQ(Settings::getInt(SettingsKeys::kStartTime, -5), 0);
}

TEST_F(PuzzleScene, ReviveRefusedByTheVideoOrNoThanksEndsTheRound) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        bools["reviveable"] = true;
        videos(way != 0);
        std::srand(11 + way);
        ASSERT_TRUE(playsARoundPastItsEnd());
        ASSERT_NE(layer->reviveDialog(), nullptr);
        if (way == 0) {
            EXPECT_TRUE(harness->tapNode("Continue_bg/Revive_button"));  // the video fails
        } else if (way == 1) {
            EXPECT_TRUE(harness->tapNode("Continue_bg/Nothanks"));
        }
        if (way == 2) harness->stepSeconds(5.2f);  // the countdown runs out
        harness->step(2);
        EXPECT_EQ(layer->reviveDialog(), nullptr);
        EXPECT_EQ(occupiedCells(), 0);
        EXPECT_EQ(uiData::gridData_[0][0], -1);
        EXPECT_TRUE(layer->roundOver());  // the result screen takes over from here
        relaunch();
        uiData::teachIndex = 4;
    }
}

TEST_F(PuzzleScene, NoOfferWithoutAVideoOrTheRemoteSwitch) {
    host->answer("hasRewardAd", kBool, true);  // but "reviveable" is off
    ASSERT_TRUE(playsARoundPastItsEnd());
    EXPECT_EQ(layer->reviveDialog(), nullptr);
    EXPECT_EQ(occupiedCells(), 0);
    EXPECT_TRUE(host->callsTo("showRewardAd").empty());
}

}  // namespace
}  // namespace puzzletest

namespace puzzletest {
namespace {

TEST_F(PuzzleScene, TheSmallBoardPlaysOnEightByEight) {
    uiData::destroyInstance();
    uiData::engineRow = uiData::engineCol = 8;
    uiData::engineSpaceW = uiData::engineSpaceH = 84.0f;
    uiData::getInstance();
    uiData::teachIndex = 4;
    ASSERT_TRUE(start());
    EXPECT_EQ(layer->boardCells().size(), 8u);
    settle();
    const int placed = playUntilGameOver();
    EXPECT_TRUE(layer->roundOver()) << placed;
    EXPECT_GT(placed, 2);
    // the pool's extra cells never joined this board
    EXPECT_EQ(uiData::mainBgObjmap[9][9]->picture()->getParent(), nullptr);
}


// The revive's video answers only after the player has left the round and started the next one.
// The old scene stays out of it: nothing is revived, and the new scene keeps its cells and tray.
TEST_F(PuzzleScene, ARevivesVideoAnsweredAfterTheSceneIsGoneChangesNothing) {
    bools["reviveable"] = true;
    host->answer("hasRewardAd", kBool, true);
    int pending = -1;
    host->respond("showRewardAd", "(Ljava/lang/String;I)V", [&pending](const std::vector<engine::HostValue>& args) {
        pending = std::get<int>(args.at(1));
        return std::optional<engine::HostValue>(std::monostate{});
    });
    ASSERT_TRUE(playsARoundPastItsEnd());
    ASSERT_NE(layer->reviveDialog(), nullptr);
    ASSERT_TRUE(harness->tapNode("Continue_bg/Revive_button"));
    ASSERT_GE(pending, 0);

    endScene();
    relaunch();
    uiData::teachIndex = 4;
    ASSERT_TRUE(start());
    settle();
    ASSERT_FALSE(layer->roundOver());
    const int occupied = occupiedCells();

    engine::deliverHostCallback("rr", {true, pending});
    harness->stepSeconds(1.0f);
    EXPECT_FALSE(layer->roundOver());
    EXPECT_EQ(occupiedCells(), occupied);
    EXPECT_EQ(trayCount(), 3);
    for (int r = 0; r < uiData::engineRow; ++r)
        for (int c = 0; c < uiData::engineCol; ++c)
            ASSERT_EQ(layer->cellAt(r, c)->picture()->getParent(), layer) << r << "," << c;
    for (const auto& p : tray) ASSERT_EQ(p->getParent(), layer);
    harness->logs().clear();
    harness->stepSeconds(38 * 0.32f);  // no fill runs on the new board
    for (const std::string& line : harness->logs().lines()) EXPECT_EQ(line.rfind("revive fill", 0), std::string::npos);
}

}  // namespace
}  // namespace puzzletest
