// Star rating by steps, and the tray slots for 2 to 10 pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "splice/SpliceStars.h"
#include "splice/SpliceTray.h"

namespace {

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
    EXPECT_EQ(spliceStarNum(4, 3, 10, 33, 67), 1);
}

TEST(SpliceStars, OneStepPerPieceAlwaysEarnsThree) {
    for (int pieces = 0; pieces <= 12; ++pieces) EXPECT_EQ(spliceStarNum(pieces, pieces, 10, 20, 30), 3);
}

constexpr SplicePoint kCentre{360.f, 200.f};
constexpr float kWidth = 600.f;
constexpr float kRow = 50.f;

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
        const float lowerY = count <= 4 ? kCentre.y : kCentre.y - kRow;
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
            EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end())) << count << " pieces";
            EXPECT_EQ(std::adjacent_find(xs.begin(), xs.end()), xs.end()) << count << " pieces";
        }
    }
}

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

}  // namespace
