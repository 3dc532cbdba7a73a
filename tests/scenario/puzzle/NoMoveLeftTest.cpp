// A round with no move left always reaches its end: after the revive's fill dealt a tray that
// fits nowhere, and when a saved board comes back with a tray that fits nowhere.
#include "PuzzleFixture.h"

namespace puzzletest {
namespace {

using namespace puzzle;

// Every other cell taken: only the single dot (shape 0) fits, and neither the revive fill
// (shapes 37 down to 1) nor the line clear changes that.
void saveCheckerboard(const std::vector<int>& trayShapes) {
    uiData::gridData_.assign(10, std::vector<int>(10, 0));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) uiData::gridData_[r][c] = (r + c) % 2 ? 0 : 1 + (r % 6);
    uiData::waitGroupData_ = trayShapes;
}

bool trayHoldsTheDot() {
    for (const auto& p : tray)
        if (p && p->shapeIndex == 0) return true;
    return false;
}

TEST_F(PuzzleScene, ATrayDealtByTheReviveThatFitsNowhereEndsTheRound) {
    for (unsigned seed : {6u, 7u}) {
        SCOPED_TRACE(seed);
        bools["reviveable"] = true;
        videos(true);
        saveCheckerboard({2, 5, 10});
        std::srand(seed);
        ASSERT_TRUE(start());
        ASSERT_TRUE(layer->roundOver());  // the restored tray fits nowhere
        const int rounds = uiData::winCount;
        harness->stepSeconds(2.2f);
        ASSERT_NE(layer->reviveDialog(), nullptr);
        ASSERT_TRUE(harness->tapNode("Continue_bg/Revive_button"));
        harness->stepSeconds(38 * 0.32f + 0.5f);
        ASSERT_EQ(trayCount(), 3);
        ASSERT_FALSE(trayHoldsTheDot()) << "this deal fits: pick another seed";

        // the fresh tray fits nowhere either: the round goes to its end, with no second offer
        EXPECT_TRUE(layer->roundOver());
        EXPECT_EQ(uiData::winCount, rounds + 1);
        harness->stepSeconds(2.2f);
        EXPECT_EQ(layer->reviveDialog(), nullptr);
        EXPECT_EQ(occupiedCells(), 0);
        EXPECT_EQ(uiData::gridData_[0][0], -1);
        EXPECT_EQ(host->callsTo("showRewardAd").size(), 1u);
        relaunch();
        uiData::teachIndex = 4;
        host->clearCalls();
    }
}

TEST_F(PuzzleScene, ASavedBoardWhoseNewDealFitsNowhereEndsTheRound) {
    // The saved tray was used up: the round resumes with a fresh deal on the saved board.
    for (unsigned seed : {6u, 7u}) {
        SCOPED_TRACE(seed);
        saveCheckerboard({-1, -1, -1});
        std::srand(seed);
        ASSERT_TRUE(start());
        ASSERT_EQ(trayCount(), 3);
        ASSERT_FALSE(trayHoldsTheDot()) << "this deal fits: pick another seed";
        EXPECT_TRUE(layer->roundOver());
        harness->stepSeconds(2.2f);
        EXPECT_EQ(occupiedCells(), 0);
        EXPECT_EQ(uiData::gridData_[0][0], -1);
        relaunch();
        uiData::teachIndex = 4;
    }
}

}  // namespace
}  // namespace puzzletest
