// The round model: a placement's points and lines, the deal that runs before the clear, the
// game-over decision after it, diamonds, the revive and the round's save.
#include <gtest/gtest.h>

#include <map>

#include "ShapeFixture.h"
#include "puzzle/Round.h"
#include "puzzle/RoundGameState.h"
#include "state/uiData.h"

namespace puzzle {
namespace {

constexpr int kDot = 0, kBar2 = 1, kBar5 = 7, kSquare3 = 10;

struct Fixture {
    std::map<std::string, int> remote;
    PlacementTable table{testing::fixtureShapes(), 10};
    Round round{table, inputs()};
    int nextRandom = 0;

    RoundInputs inputs() {
        RoundInputs in;
        in.remote.getBool = [this](const std::string& k) { return remote.count(k) && remote[k] != 0; };
        in.remote.getInt = [this](const std::string& k) { return remote.count(k) ? remote[k] : 0; };
        in.randomInt = [this](int n) { return nextRandom++ % n; };
        in.week = [] { return 7; };
        return in;
    }
    void fillRow(int r, std::initializer_list<int> except = {}) {
        for (int c = 0; c < 10; ++c) round.data().ids[r * 10 + c] = 1;
        for (int c : except) round.data().ids[r * 10 + c] = 0;
    }
    void tray(std::initializer_list<int> shapes) {
        int i = 0;
        for (int s : shapes) {
            round.takePiece(i);
            if (s >= 0) round.putPiece(i, Piece{s, round.colorOf(s), 0});
            ++i;
        }
    }
};

TEST(RoundModel, PlacementScoresCellsAndLinesThenClearsThem) {
    Fixture f;
    f.fillRow(5, {3, 4});
    for (int r = 0; r < 10; ++r)
        if (r != 5) f.round.data().ids[r * 10 + 4] = 2;  // column 4 waits for (5, 4) too
    f.round.data().ids[0 * 10 + 4] = 0;
    f.tray({kBar2, kDot, kDot});
    f.round.data().ids[0 * 10 + 4] = 2;
    const PlaceResult r = f.round.place(0, 5, 3);
    ASSERT_TRUE(r.placed);
    EXPECT_EQ(r.lines, 2);  // row 5 and column 4
    EXPECT_EQ(r.points, 2 + 30);
    EXPECT_EQ(f.round.data().score, 32);
    EXPECT_EQ(f.round.data().weekBest, 0);  // the first placement of a new week
    EXPECT_TRUE(f.round.data().clearing);
    EXPECT_FALSE(r.gameOver);  // decided after the clear

    const ClearResult c = f.round.clearLines();
    EXPECT_EQ(c.lines, 2);
    EXPECT_EQ(c.cellsCleared, 19);  // the crossing once
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(f.round.data().at(5, k), 0);
        EXPECT_EQ(f.round.data().at(k, 4), 0);
    }
    EXPECT_FALSE(f.round.data().clearing);
    // the next placement counts the round's score for the week
    f.round.place(1, 9, 9);
    EXPECT_EQ(f.round.data().weekBest, 33);
}

TEST(RoundModel, TheLastPieceDealsBeforeItsLinesAreClearedAndTheTestWaitsForTheClear) {
    Fixture f;
    f.remote = {{"use_mode_policy", 1}, {"mode_policy_start", 100000}, {"mode_policy_end", 100000},
                {"use_policy_time", 1000}};
    for (int r = 0; r < 9; ++r) f.fillRow(r);
    f.fillRow(9, {9});
    f.tray({-1, kDot, -1});
    const PlaceResult r = f.round.place(1, 9, 9);
    ASSERT_TRUE(r.dealt);
    EXPECT_TRUE(r.deal.usePolicy);
    // the policy saw a full board: nothing fits, shape 0 in every slot
    EXPECT_EQ(r.deal.nothingFits, 3);
    EXPECT_EQ(r.deal.shapes, (std::array<int, 3>{0, 0, 0}));
    EXPECT_FALSE(f.round.data().gameOver);
    const ClearResult c = f.round.clearLines();
    EXPECT_EQ(c.lines, 2);  // only the lines through the piece
    EXPECT_FALSE(c.gameOver);  // the dots fit in row 9 again
}

TEST(RoundModel, NothingFittingEndsTheRoundExceptDuringTheTutorial) {
    Fixture f;
    for (int r = 0; r < 10; ++r) f.fillRow(r, r == 0 ? std::initializer_list<int>{0, 1} : std::initializer_list<int>{});
    f.tray({kBar2, kSquare3, kBar5});
    f.round.data().ids[0] = 1;  // now only (0, 1) is free: the bar cannot go anywhere
    f.round.data().ids[1] = 0;
    f.round.data().ids[2] = 0;
    PlaceResult r = f.round.place(0, 0, 1);  // the bar closes row 0
    ASSERT_TRUE(r.placed);
    EXPECT_FALSE(f.round.clearLines().gameOver);  // row 0 is free again: the bar of five fits
    f.round.data().teachIndex = 2;
    for (int c = 0; c < 10; ++c) f.round.data().ids[c] = 1;
    EXPECT_FALSE(f.round.checkGameOver().over);
    f.round.data().teachIndex = 4;
    EXPECT_TRUE(f.round.checkGameOver().over);
}

TEST(RoundModel, DiamondsOfClearedLinesBecomeSpinProps) {
    Fixture f;
    f.fillRow(2, {0, 1});
    f.round.data().ids[2 * 10 + 5] = 9;  // a restored diamond cell
    f.round.data().diamond[2 * 10 + 5] = true;
    f.tray({-1, -1, -1});
    f.round.putPiece(0, Piece{kBar2, 3, 0b10});
    f.round.putPiece(1, Piece{kDot, 1, 0});
    f.round.place(0, 2, 0);
    EXPECT_EQ(f.round.data().at(2, 1), 3 + 7);
    const ClearResult c = f.round.clearLines();
    EXPECT_EQ(c.diamonds, 2);
    EXPECT_EQ(f.round.data().spinCount, 2);
    EXPECT_EQ(f.round.data().diamondsCollected, 2);
    for (bool d : f.round.data().diamond) EXPECT_FALSE(d);
}

TEST(RoundModel, SpinModeUsesOnePropPerPlacementAndTurnsItselfOnWhenOnlyATurnFits) {
    Fixture f;
    for (int r = 0; r < 10; ++r) f.fillRow(r);
    for (int r = 0; r < 3; ++r) f.round.data().ids[r * 10 + 9] = 0;  // a vertical gap of three
    for (int k : {90, 92, 80}) f.round.data().ids[k] = 0;  // room for the dot that completes no line
    f.round.data().spinCount = 1;
    f.tray({3, 0, -1});  // a horizontal bar of three and a dot
    f.round.place(1, 9, 0);
    EXPECT_FALSE(f.round.data().gameOver);
    EXPECT_TRUE(f.round.data().spinMode);  // the bar fits only turned
    EXPECT_EQ(f.round.data().at(0, 9), kCellHint);
    f.round.spin(0);
    ASSERT_TRUE(f.round.fits(0, 0, 9));
    const PlaceResult r = f.round.place(0, 0, 9);
    EXPECT_TRUE(r.usedSpin);
    EXPECT_EQ(f.round.data().spinCount, 0);
    EXPECT_FALSE(f.round.data().spinMode);
}

TEST(RoundModel, ReviveFillsFromShape37DownClearsAndDealsAFreshTray) {
    Fixture f;
    for (int r = 0; r < 10; ++r) f.fillRow(r, r == 4 ? std::initializer_list<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}
                                                     : std::initializer_list<int>{});
    f.tray({kSquare3, kSquare3, kSquare3});
    ASSERT_TRUE(f.round.checkGameOver().over);
    f.round.data().gameOver = true;
    f.round.data().score = 700;
    f.round.openRevive();
    EXPECT_FALSE(f.round.data().reviveAvailable);
    f.round.startRevive();
    EXPECT_EQ(f.round.data().revivePolicyScore, 700);
    std::vector<FillStep> steps;
    for (FillStep s = f.round.reviveFillStep(); !s.finished; s = f.round.reviveFillStep()) steps.push_back(s);
    // the first shape from 37 down that fits the empty row is the bar of five, at both anchors
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].shape, kBar5);
    EXPECT_EQ(steps[0].anchors, (std::vector<CellOffset>{{4, 0}, {4, 5}}));
    EXPECT_EQ(f.round.data().at(4, 7), f.round.colorOf(kBar5));
    const ClearResult c = f.round.finishRevive();
    EXPECT_EQ(c.lines, 20);
    EXPECT_EQ(c.points, 20 * 105);
    EXPECT_EQ(f.round.data().score, 700 + 2100);
    EXPECT_TRUE(c.dealt);
    EXPECT_FALSE(c.gameOver);
    EXPECT_FALSE(f.round.data().gameOver);
    for (const TrayPiece& t : f.round.data().tray) EXPECT_TRUE(t.present);
}

TEST(RoundModel, AFreshTrayAfterTheReviveThatFitsNowhereEndsTheRound) {
    Fixture f;
    // holes on the anti-diagonal: only the dot fits them, and the fill never uses it
    for (int r = 0; r < 10; ++r) f.fillRow(r, {9 - r});
    f.tray({kSquare3, -1, -1});
    f.round.data().gameOver = true;
    f.round.openRevive();
    f.round.startRevive();
    EXPECT_TRUE(f.round.reviveFillStep().finished);
    f.round.inputs().randomInt = [](int) { return 19; };  // the random table's 2 x 3 block (38)
    const ClearResult c = f.round.finishRevive();
    EXPECT_EQ(c.lines, 0);
    EXPECT_TRUE(c.dealt);
    EXPECT_EQ(c.deal.shapes, (std::array<int, 3>{38, 38, 38}));
    EXPECT_TRUE(c.gameOver);
    EXPECT_TRUE(f.round.data().gameOver);
}

TEST(RoundModel, SavedRoundComesBackThroughTheGameState) {
    Fixture f;
    f.fillRow(3, {0});
    f.round.data().ids[3 * 10 + 5] = 12;
    f.round.data().diamond[3 * 10 + 5] = true;
    f.tray({kBar5, -1, kSquare3});
    f.round.data().tray[0].angle = 90;
    f.round.data().score = 1234;
    f.round.data().highScore = 5000;
    f.round.data().weekBest = 1234;
    f.round.data().currWeek = 7;
    storeRound(f.round);
    EXPECT_EQ(uiData::waitGroupData_, (std::vector<int>{kBar5, -1, kSquare3}));

    Fixture g;
    loadRound(g.round);
    EXPECT_EQ(g.round.data().ids, f.round.data().ids);
    EXPECT_EQ(g.round.data().diamond, f.round.data().diamond);
    EXPECT_EQ(g.round.data().score, 1234);
    EXPECT_EQ(g.round.data().highScore, 5000);
    EXPECT_TRUE(g.round.data().tray[0].present);
    EXPECT_EQ(g.round.data().tray[0].angle, 0);  // angles are not saved
    EXPECT_FALSE(g.round.data().tray[1].present);

    // a round being lost saves no board and no tray
    f.round.data().gameOver = true;
    storeRound(f.round);
    EXPECT_EQ(uiData::gridData_[0][0], -1);
    EXPECT_EQ(uiData::waitGroupData_, (std::vector<int>{-1, -1, -1}));
}

}  // namespace
}  // namespace puzzle
