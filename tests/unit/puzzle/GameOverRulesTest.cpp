// The game-over count, the single-fit hint and the search for a turned piece.
#include <gtest/gtest.h>

#include <random>

#include "ReferenceGameOver.h"
#include "ShapeFixture.h"
#include "ShippedShapes.h"
#include "puzzle/GameOverRules.h"

namespace puzzle {
namespace {

const ShapeCatalogue kShapes = testing::fixtureShapes();
constexpr int kBar3 = 3;    // horizontal bar of three
constexpr int kBar5 = 7;    // horizontal bar of five
constexpr int kSquare3 = 10;

BoardIds fullBoard() {
    BoardIds b;
    for (int& v : b.id) v = 1;
    return b;
}

std::array<TraySlot, 3> tray(std::initializer_list<int> shapes) {
    std::array<TraySlot, 3> t{};
    int i = 0;
    for (int s : shapes) {
        if (s >= 0) t[i] = {true, s, 0};
        ++i;
    }
    return t;
}

TEST(GameOver, EmptySlotsAreIgnoredAndNothingFittingEndsTheRound) {
    BoardIds b = fullBoard();
    b.at(0, 0) = 0;
    auto t = tray({kBar3, -1, kSquare3});
    const GameOverResult r = checkGameOver(b, t, kShapes, 0, 4);
    EXPECT_TRUE(r.over);
    EXPECT_FALSE(r.bright[0]);
    EXPECT_FALSE(r.bright[2]);
    EXPECT_EQ(r.total, 0);
}

TEST(GameOver, TheTutorialNeverEnds) {
    BoardIds b = fullBoard();
    auto t = tray({kBar3, kBar3, kBar3});
    for (int teach : {0, 1, 2, 3}) EXPECT_FALSE(checkGameOver(b, t, kShapes, 0, teach).over) << teach;
    EXPECT_TRUE(checkGameOver(b, t, kShapes, 0, 4).over);
}

TEST(GameOver, SingleFitShowsItsFootprintAsHint) {
    BoardIds b = fullBoard();
    for (int c = 2; c < 5; ++c) b.at(6, c) = 0;
    auto t = tray({-1, kBar3, kSquare3});
    const GameOverResult r = checkGameOver(b, t, kShapes, 0, 4);
    EXPECT_FALSE(r.over);
    EXPECT_EQ(r.total, 1);
    EXPECT_TRUE(r.bright[1]);
    EXPECT_FALSE(r.bright[2]);
    EXPECT_EQ(r.hintCells, (std::vector<CellOffset>{{6, 2}, {6, 3}, {6, 4}}));
    for (int c = 2; c < 5; ++c) EXPECT_EQ(b.at(6, c), kCellHint);
    // hint cells count as empty: the next test finds the same single fit and shows it again
    const GameOverResult again = checkGameOver(b, t, kShapes, 0, 4);
    EXPECT_EQ(again.clearedHints.size(), 3u);
    EXPECT_EQ(again.hintCells.size(), 3u);
    // during the tutorial no hint is drawn
    const GameOverResult teach = checkGameOver(b, t, kShapes, 0, 1);
    EXPECT_TRUE(teach.hintCells.empty());
    for (int c = 2; c < 5; ++c) EXPECT_EQ(b.at(6, c), kCellEmpty);
}

TEST(GameOver, TwoFitsOrFitsInTwoSlotsShowNoHint) {
    BoardIds b = fullBoard();
    for (int c = 2; c < 6; ++c) b.at(6, c) = 0;  // room for the bar of three at two anchors
    auto t = tray({kBar3, -1, -1});
    GameOverResult r = checkGameOver(b, t, kShapes, 0, 4);
    EXPECT_EQ(r.fits[0], 2);
    EXPECT_TRUE(r.hintCells.empty());
    EXPECT_EQ(r.anchor[0], (CellOffset{6, 3}));  // the last fit counted

    BoardIds b2 = fullBoard();
    b2.at(0, 9) = 0;
    b2.at(9, 0) = 0;
    b2.at(9, 1) = 0;
    auto t2 = tray({0, 1, -1});  // the dot fits at three cells (counted up to 2), the bar at one
    r = checkGameOver(b2, t2, kShapes, 0, 4);
    EXPECT_EQ(r.fits[0], 2);
    EXPECT_EQ(r.fits[1], 1);
    EXPECT_EQ(r.total, 3);
    EXPECT_TRUE(r.hintCells.empty());
}

TEST(GameOver, TurnedPieceKeepsTheRoundAliveOnlyWithSpinProps) {
    BoardIds b = fullBoard();
    for (int r = 3; r < 6; ++r) b.at(r, 8) = 0;  // a vertical gap of three
    auto t = tray({kBar3, kBar5, -1});
    GameOverResult r = checkGameOver(b, t, kShapes, 0, 4);
    EXPECT_TRUE(r.over);

    r = checkGameOver(b, t, kShapes, 2, 4);
    EXPECT_FALSE(r.over);
    EXPECT_EQ(r.rotatedSlot, 0);
    EXPECT_FALSE(r.bright[0]);  // dimmed: it does not fit as it lies in the tray
    EXPECT_EQ(t[0].angle, 0);   // the tray piece keeps its angle
    // the hint shows the turned footprint (first angle found: 90, running down from (3, 8))
    EXPECT_EQ(r.hintCells, (std::vector<CellOffset>{{3, 8}, {4, 8}, {5, 8}}));
    // the search for slot 1 never happens once slot 0 found a fit
    EXPECT_EQ(t[1].angle, 0);
}

TEST(GameOver, SearchKeepsAngleWhenNoTurnFits) {
    BoardIds b = fullBoard();
    b.at(2, 2) = 0;
    b.at(2, 3) = 0;
    auto t = tray({kBar3, -1, -1});
    t[0].angle = 180;
    const GameOverResult r = checkGameOver(b, t, kShapes, 1, 4);
    EXPECT_TRUE(r.over);
    EXPECT_EQ(t[0].angle, 180);
}

TEST(GameOver, CountsWithTheSlotsCurrentAngle) {
    BoardIds b = fullBoard();
    for (int r = 3; r < 6; ++r) b.at(r, 8) = 0;
    auto t = tray({kBar3, -1, -1});
    t[0].angle = 270;  // up from the anchor: fits with the reference cell on (5, 8)
    const GameOverResult r = checkGameOver(b, t, kShapes, 0, 4);
    EXPECT_FALSE(r.over);
    EXPECT_TRUE(r.bright[0]);
    EXPECT_EQ(r.anchor[0], (CellOffset{5, 8}));
    EXPECT_EQ(r.hintCells, (std::vector<CellOffset>{{5, 8}, {4, 8}, {3, 8}}));
}

// Random boards of every density, with hint cells and line-shaped gaps, random trays and angles:
// the bitboard test and the plain one agree on everything, including the board and angles left.
TEST(GameOver, BitboardsAgreeWithThePlainTestOnRandomBoards) {
    std::mt19937 rng(20261224);
    for (const ShapeCatalogue& shapes : {testing::fixtureShapes(), testing::shippedShapes()}) {
        ASSERT_GE(shapes.size(), 39u);
        for (int size : {10, 8}) {
            const PlacementTable table(shapes, size);
            for (int i = 0; i < 3000; ++i) {
                BoardIds b;
                b.rows = b.cols = size;
                const double density = std::uniform_real_distribution<double>(0.3, 1.0)(rng);
                for (int r = 0; r < size; ++r)
                    for (int c = 0; c < size; ++c) {
                        const bool taken = std::bernoulli_distribution(density)(rng);
                        b.at(r, c) = taken ? 1 + static_cast<int>(rng() % 13) : (rng() % 8 == 0 ? kCellHint : 0);
                    }
                if (rng() % 4 == 0) {  // a gap along a line: few fits, often exactly one
                    const int line = static_cast<int>(rng() % size);
                    const int from = static_cast<int>(rng() % size), len = 1 + static_cast<int>(rng() % 5);
                    for (int k = from; k < std::min(size, from + len); ++k)
                        (rng() % 2 ? b.at(line, k) : b.at(k, line)) = 0;
                }
                std::array<TraySlot, 3> t{};
                for (TraySlot& slot : t) {
                    if (rng() % 5 != 0)
                        slot = {true, static_cast<int>(rng() % shapes.size()), 90 * static_cast<int>(rng() % 4)};
                }
                const int spin = static_cast<int>(rng() % 2);
                const int teach = rng() % 6 == 0 ? static_cast<int>(rng() % 4) : 4;
                BoardIds plainBoard = b;
                auto plainTray = t;
                const GameOverResult want = testing::refCheckGameOver(plainBoard, plainTray, shapes, spin, teach);
                const GameOverResult got = checkGameOver(b, t, table, spin, teach);
                ASSERT_EQ(got.over, want.over) << "board " << i << " size " << size;
                ASSERT_EQ(got.total, want.total) << i;
                ASSERT_EQ(got.fits, want.fits) << i;
                ASSERT_EQ(got.bright, want.bright) << i;
                ASSERT_EQ(got.rotatedSlot, want.rotatedSlot) << i;
                for (int k = 0; k < 3; ++k) {
                    if (want.fits[k] > 0) {
                        ASSERT_EQ(got.anchor[k], want.anchor[k]) << i << " slot " << k;
                    }
                }
                ASSERT_EQ(got.clearedHints, want.clearedHints) << i;
                ASSERT_EQ(got.hintCells, want.hintCells) << i;
                ASSERT_EQ(b.id, plainBoard.id) << i;
                for (int k = 0; k < 3; ++k) ASSERT_EQ(t[k].angle, plainTray[k].angle) << i;
            }
        }
    }
}

}  // namespace
}  // namespace puzzle
