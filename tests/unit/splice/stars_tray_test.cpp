// Star rating by steps, and the tray slots for 2 to 10 pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "splice/SpliceStars.h"
#include "splice/SpliceTray.h"

namespace {

// A rating holds up to and including pieces + pieces x percent / 100 steps. Three pieces at 34
// percent allow 3 + 1.02 = 4.02 steps, so the fourth step still earns two stars and the fifth
// drops to one. With two pieces, one extra step falls from three stars straight to one.
TEST(SpliceStars, ThresholdsByPieceCount) {
    struct Case {
        int pieces;
        std::vector<std::pair<int, int>> stepsToStars;
    } cases[] = {
        // 3 pieces allow 3.3, 4.02 and 5.01 steps
        {3, {{3, 3}, {4, 2}, {5, 1}, {6, 0}}},
        {4, {{4, 3}, {5, 2}, {6, 1}, {7, 1}, {8, 0}}},
        // a count without its own row: 10, 20, 30 percent of 11 = 12.1, 13.2, 14.3
        {11, {{11, 3}, {12, 3}, {13, 2}, {14, 1}, {15, 0}}},
        {10, {{13, 3}, {14, 2}, {16, 2}, {17, 1}, {19, 1}, {20, 0}}},
        {2, {{2, 3}, {3, 1}, {4, 0}}},
    };
    for (const auto& c : cases) {
        for (auto [steps, stars] : c.stepsToStars) {
            EXPECT_EQ(spliceStarNumFor(steps, c.pieces), stars)
                << c.pieces << " pieces, " << steps << " steps";
        }
    }
    // the division is done in floating point: 3 x 134 / 100 = 4.02 lets 4 steps keep two stars
    EXPECT_EQ(spliceStarNum(4, 3, 10, 34, 67), 2);
    // One percent less gives 3 x 133 / 100 = 3.99, which four steps exceed; the 67 percent limit
    // of 5.01 still grants one star.
    EXPECT_EQ(spliceStarNum(4, 3, 10, 33, 67), 1);
}

// Zero pieces belong here as well: the limit is then 0 and zero steps do not exceed it.
TEST(SpliceStars, OneStepPerPieceAlwaysEarnsThree) {
    for (int pieces = 0; pieces <= 12; ++pieces) EXPECT_EQ(spliceStarNum(pieces, pieces, 10, 20, 30), 3);
}

constexpr SplicePoint kCentre{360.f, 200.f};
constexpr float kWidth = 600.f;
// The distance of each row from the tray's centre, so two rows lie 100 apart: y 150 and 250.
constexpr float kRow = 50.f;

// Four slots split the width into five parts of 600 / 5 = 120. The tray starts at 360 - 300 = 60,
// so the first slot is at 180. Larger y is higher up, and the lower row comes first in the result.
TEST(SpliceTray, FivePiecesFourBelowAndOneCentredAbove) {
    const auto slots = spliceTrayPositions(5, kCentre, kWidth, kRow);
    ASSERT_EQ(slots.size(), 5u);
    const float xs[] = {180.f, 300.f, 420.f, 540.f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(slots[i].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(slots[i].y, 150.f) << i;
    }
    EXPECT_FLOAT_EQ(slots[4].x, 360.f);
    EXPECT_FLOAT_EQ(slots[4].y, 250.f);
}

TEST(SpliceTray, RowsAreCentredAndSlotsDistinctForEveryLayout) {
    // pieces -> pieces in the lower (or only) row
    const std::map<int, int> lowerRow = {{2, 2}, {3, 3}, {4, 4}, {5, 4}, {6, 4},
                                         {7, 4}, {8, 4}, {9, 5}, {10, 5}};
    for (const auto& [count, lower] : lowerRow) {
        const auto slots = spliceTrayPositions(count, kCentre, kWidth, kRow);
        ASSERT_EQ(static_cast<int>(slots.size()), count);
        // Up to four pieces share one row through the centre; from five on the rows move apart.
        // Seven pieces give four at y 150 and three at y 250.
        const float lowerY = count <= 4 ? kCentre.y : kCentre.y - kRow;
        // Grouping by exact float works as long as all slots of a row get an identical y.
        std::map<float, std::vector<float>> rows;
        for (int i = 0; i < count; ++i) {
            const float expectedY = i < lower ? lowerY : kCentre.y + kRow;
            EXPECT_FLOAT_EQ(slots[i].y, expectedY) << count << " pieces, slot " << i;
            EXPECT_LE(std::fabs(slots[i].x - kCentre.x), kWidth / 2) << count << "/" << i;
            rows[slots[i].y].push_back(slots[i].x);
        }
        for (auto& [y, xs] : rows) {
            float sum = 0;
            for (float x : xs) sum += x;
            EXPECT_NEAR(sum / static_cast<float>(xs.size()), kCentre.x, 0.01f) << count << " pieces";
            // Sorted order is needed for the next check: adjacent_find() sees equal neighbours
            // only, which proves all slots distinct once the row is sorted.
            EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end())) << count << " pieces";
            EXPECT_EQ(std::adjacent_find(xs.begin(), xs.end()), xs.end()) << count << " pieces";
        }
    }
}

// The result still has one slot per piece, so callers can index it by piece; a negative count
// gives an empty list.
TEST(SpliceTray, CountsWithoutALayoutStayAtTheOrigin) {
    for (int count : {0, 1, 11}) {
        const auto slots = spliceTrayPositions(count, kCentre, kWidth, kRow);
        ASSERT_EQ(static_cast<int>(slots.size()), count);
        for (const auto& p : slots) {
            EXPECT_EQ(p.x, 0.f);
            EXPECT_EQ(p.y, 0.f);
        }
    }
    EXPECT_TRUE(spliceTrayPositions(-3, kCentre, kWidth, kRow).empty());
}

TEST(SpliceTray, PiecesCloserThanTheGapOverlap) {
    // the shipped tray image: 700 x 320, so slots W/6 = 105 apart and rows 128 apart
    const SplicePoint centre{360, 215};
    const SpliceShapeCells bar5{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
    const SpliceShapeCells bar3{{0, 0}, {0, 1}, {0, 2}};
    const SpliceShapeCells bar2{{0, 0}, {0, 1}};
    const SpliceShapeCells tall5{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    const SpliceShapeCells tall4{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    const SpliceShapeCells dot{{0, 0}};
    const auto ten = spliceTraySlots(10, centre, 700, 320);
    const auto box = spliceTrayPieceBox(bar5, ten[0], 67);
    // Five cells of 67 at a tray scale of 0.4 make 134, and one cell makes 26.8.
    EXPECT_NEAR(box.right - box.left, 134.f, 1e-3f) << "an I5 at tray scale";
    EXPECT_NEAR(box.top - box.bottom, 26.8f, 1e-3f);
    // Pieces sit centred on their slots, so half sizes decide. Across, 67 + 40.2 = 107.2 exceeds
    // 105, while 67 + 26.8 = 93.8 fits. Upright, 67 + 67 = 134 exceeds 128, while 67 + 53.6 =
    // 120.6 fits. Slots 2 and 7 are the middle ones of the two rows of five.
    struct Case {
        std::vector<SpliceShapeCells> pieces;
        std::optional<std::pair<int, int>> overlap;
    } cases[] = {
        {{bar5, bar3, dot, dot, dot, dot, dot, dot, dot, dot}, std::pair{0, 1}},  // 5 + 3 cells in 105 points
        {{bar5, bar2, bar5, bar2, dot, dot, dot, dot, dot, dot}, std::nullopt},
        {{dot, dot, tall5, dot, dot, dot, dot, tall5, dot, dot}, std::pair{2, 7}},  // one above the other
        {{dot, dot, tall5, dot, dot, dot, dot, tall4, dot, dot}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(spliceTrayOverlap(c.pieces, ten, 67), c.overlap);
    // two pieces have the whole tray
    EXPECT_EQ(spliceTrayOverlap({bar5, bar5}, spliceTraySlots(2, centre, 700, 320), 67), std::nullopt);
}

}  // namespace
