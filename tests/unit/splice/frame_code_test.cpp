// Frame codes around a figure: every configuration of the eight neighbours.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "splice/SpliceFrame.h"

namespace {

enum Side : unsigned { N = 1, E = 2, S = 4, W = 8 };
enum Corner : unsigned { NE = 1, SE = 2, SW = 4, NW = 8 };

// The 47 distinguishable configurations: (sides, counting corners) -> code.
const std::map<std::pair<unsigned, unsigned>, int> kCodes = {
    {{0, 0}, 0},
    {{0, NE}, 6},
    {{0, SE}, 3},
    {{0, SW}, 4},
    {{0, NW}, 5},
    {{0, NE | SE}, 24},
    {{0, NE | SW}, 22},
    {{0, SE | SW}, 30},
    {{0, NE | NW}, 11},
    {{0, SE | NW}, 15},
    {{0, SW | NW}, 13},
    {{0, NE | SE | SW}, 42},
    {{0, NE | SE | NW}, 33},
    {{0, NE | SW | NW}, 31},
    {{0, SE | SW | NW}, 48},
    {{0, 15}, 44},
    {{N, 0}, 10},
    {{N, SE}, 20},
    {{N, SW}, 18},
    {{N, SE | SW}, 39},
    {{E, 0}, 7},
    {{E, SW}, 28},
    {{E, NW}, 12},
    {{E, SW | NW}, 46},
    {{S, 0}, 8},
    {{S, NE}, 23},
    {{S, NW}, 14},
    {{S, NE | NW}, 32},
    {{W, 0}, 9},
    {{W, NE}, 21},
    {{W, SE}, 27},
    {{W, NE | SE}, 41},
    {{N | E, 0}, 17},
    {{N | E, SW}, 37},
    {{N | S, 0}, 19},
    {{E | S, 0}, 29},
    {{E | S, NW}, 47},
    {{N | W, 0}, 16},
    {{N | W, SE}, 36},
    {{E | W, 0}, 25},
    {{S | W, 0}, 26},
    {{S | W, NE}, 40},
    {{N | E | S, 0}, 38},
    {{N | E | W, 0}, 34},
    {{N | S | W, 0}, 35},
    {{E | S | W, 0}, 43},
    {{N | E | S | W, 0}, 45},
};

// A corner shows only where neither of its sides does.
unsigned countingCorners(unsigned sides, unsigned corners) {
    unsigned out = 0;
    if (!(sides & (N | E)) && (corners & NE)) out |= NE;
    if (!(sides & (S | E)) && (corners & SE)) out |= SE;
    if (!(sides & (S | W)) && (corners & SW)) out |= SW;
    if (!(sides & (N | W)) && (corners & NW)) out |= NW;
    return out;
}

// A 3 x 3 grid with an empty centre; `value` marks the figure neighbours.
SpliceGrid around(unsigned sides, unsigned corners, int value = 1) {
    SpliceGrid g(3, std::vector<int>(3, 0));
    if (sides & N) g[0][1] = value;
    if (sides & E) g[1][2] = value;
    if (sides & S) g[2][1] = value;
    if (sides & W) g[1][0] = value;
    if (corners & NE) g[0][2] = value;
    if (corners & SE) g[2][2] = value;
    if (corners & SW) g[2][0] = value;
    if (corners & NW) g[0][0] = value;
    return g;
}

TEST(SpliceFrameCode, TableHasEveryDistinguishableCase) {
    EXPECT_EQ(kCodes.size(), 47u);
    std::map<int, int> seen;
    for (const auto& [key, code] : kCodes) ++seen[code];
    for (const auto& [code, count] : seen) EXPECT_EQ(count, 1) << "code " << code << " used twice";
}

TEST(SpliceFrameCode, EveryNeighbourConfigurationGivesItsCode) {
    for (unsigned sides = 0; sides < 16; ++sides) {
        for (unsigned corners = 0; corners < 16; ++corners) {
            const auto key = std::make_pair(sides, countingCorners(sides, corners));
            ASSERT_TRUE(kCodes.count(key)) << sides << "/" << corners;
            const int expected = kCodes.at(key);
            EXPECT_EQ(spliceFrameCode(around(sides, corners), 3, 3, 1, 1), expected)
                << "sides " << sides << " corners " << corners;
            // fixed cells and other values count as figure for the frame too
            EXPECT_EQ(spliceFrameCode(around(sides, corners, 2), 3, 3, 1, 1), expected);
        }
    }
}

TEST(SpliceFrameCode, NamedCases) {
    EXPECT_EQ(spliceFrameCode(around(N, NE), 3, 3, 1, 1), 10);  // NE does not count beside N
    EXPECT_EQ(spliceFrameCode(around(N | E | S | W, 15), 3, 3, 1, 1), 45);
    EXPECT_EQ(spliceCellIdForValue(45), 52);
}

TEST(SpliceFrameCode, FigureCellsGiveTheirValue) {
    SpliceGrid g = {{1, 2, 5}};
    EXPECT_EQ(spliceFrameCode(g, 3, 1, 0, 0), 1);
    EXPECT_EQ(spliceFrameCode(g, 3, 1, 0, 1), 2);
    EXPECT_EQ(spliceFrameCode(g, 3, 1, 0, 2), 5);
}

TEST(SpliceFrameCode, OnlyNeighboursInsideTheLevelCount) {
    SpliceGrid g = {{0, 1}, {1, 1}};
    // the level is 1 wide: the figure to the right is outside it
    EXPECT_EQ(spliceFrameCode(g, 1, 2, 0, 0), 8);   // only S
    EXPECT_EQ(spliceFrameCode(g, 2, 2, 0, 0), 29);  // E and S
    // a grid smaller than the level it claims is read as empty beyond its end
    SpliceGrid shortGrid = {{0}};
    EXPECT_EQ(spliceFrameCode(shortGrid, 5, 5, 0, 0), 0);
    EXPECT_EQ(spliceFrameCode(shortGrid, 5, 5, 4, 4), 0);
    EXPECT_EQ(spliceFrameCode(shortGrid, 5, 5, -1, 7), 0);
}

TEST(SpliceFrameCode, ValuesBecomeCellIds) {
    EXPECT_EQ(spliceCellIdForValue(0), 0);
    EXPECT_EQ(spliceCellIdForValue(1), 8);
    EXPECT_EQ(spliceCellIdForValue(2), 9);
    EXPECT_EQ(spliceCellIdForValue(3), 10);
    EXPECT_EQ(spliceCellIdForValue(48), 55);
}

}  // namespace
