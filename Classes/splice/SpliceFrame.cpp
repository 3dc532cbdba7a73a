/*
 * Works out what a cell of a figure grid should show: a figure cell keeps its own value, and a
 * cell outside gets a frame code that depends on which of its eight neighbours belong to the
 * figure. spliceFrameCode collects those neighbours into two four-bit masks, codeFor turns the
 * masks into a code, and spliceCellIdForValue shifts the result into cell ids. Nothing is kept
 * between calls, so cells can be worked out in any order.
 */
#include "splice/SpliceFrame.h"

#include <cstddef>

namespace {

// Reads 0 beyond the rectangle or past the end of a short row, so edge cells can probe their
// neighbours without checks of their own.
int gridValue(const SpliceGrid& grid, int width, int height, int row, int col) {
    if (row < 0 || col < 0 || row >= height || col >= width) return 0;
    if (static_cast<std::size_t>(row) >= grid.size()) return 0;
    const auto& line = grid[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(col) >= line.size()) return 0;
    return line[static_cast<std::size_t>(col)];
}

// Both sets use the same bit values, so a side mask and a diagonal mask must not be mixed.
enum : unsigned { N = 1, E = 2, S = 4, W = 8 };
enum : unsigned { NE = 1, SE = 2, SW = 4, NW = 8 };

// Code by counting diagonals, for a cell without orthogonal figure neighbours (index = mask).
constexpr int kNoSides[16] = {
    0,   // -
    6,   // NE
    3,   // SE
    24,  // NE SE
    4,   // SW
    22,  // NE SW
    30,  // SE SW
    42,  // NE SE SW
    5,   // NW
    11,  // NE NW
    15,  // SE NW
    33,  // NE SE NW
    13,  // SW NW
    31,  // NE SW NW
    48,  // SE SW NW
    44,  // all four
};

// Each case tests only the corners that touch none of its sides, since the caller has cleared the
// others. The two-corner test has to come first: sides N with SE and SW gives 39, but testing SE
// alone first would give 20.
int codeFor(unsigned sides, unsigned diagonals) {
    auto has = [diagonals](unsigned d) { return (diagonals & d) != 0; };
    switch (sides) {
        case 0:
            return kNoSides[diagonals & 15u];
        case N:
            if (has(SE) && has(SW)) return 39;
            if (has(SE)) return 20;
            if (has(SW)) return 18;
            return 10;
        case E:
            if (has(SW) && has(NW)) return 46;
            if (has(SW)) return 28;
            if (has(NW)) return 12;
            return 7;
        case S:
            if (has(NE) && has(NW)) return 32;
            if (has(NE)) return 23;
            if (has(NW)) return 14;
            return 8;
        case W:
            if (has(NE) && has(SE)) return 41;
            if (has(NE)) return 21;
            if (has(SE)) return 27;
            return 9;
        case N | E:
            return has(SW) ? 37 : 17;
        case N | S:
            return 19;
        case E | S:
            return has(NW) ? 47 : 29;
        case N | W:
            return has(SE) ? 36 : 16;
        case E | W:
            return 25;
        case S | W:
            return has(NE) ? 40 : 26;
        case N | E | S:
            return 38;
        case N | E | W:
            return 34;
        case N | S | W:
            return 35;
        case E | S | W:
            return 43;
        default:
            return 45;  // all four sides
    }
}

}  // namespace

int spliceFrameCode(const SpliceGrid& grid, int width, int height, int row, int col) {
    const int own = gridValue(grid, width, height, row, col);
    if (own != 0) return own;
    auto in = [&](int dr, int dc) { return gridValue(grid, width, height, row + dr, col + dc) != 0; };

    unsigned sides = 0;
    if (in(-1, 0)) sides |= N;
    if (in(0, 1)) sides |= E;
    if (in(1, 0)) sides |= S;
    if (in(0, -1)) sides |= W;

    // A corner only shows where neither of its two sides is drawn.
    unsigned diagonals = 0;
    // With figure cells to the north and north-east, only N is set and the code is 10.
    if (!(sides & (N | E)) && in(-1, 1)) diagonals |= NE;
    if (!(sides & (S | E)) && in(1, 1)) diagonals |= SE;
    if (!(sides & (S | W)) && in(1, -1)) diagonals |= SW;
    if (!(sides & (N | W)) && in(-1, -1)) diagonals |= NW;
    return codeFor(sides, diagonals);
}

// Frame codes 3..48 become ids 10..55, clear of the open and fixed ids 8 and 9.
int spliceCellIdForValue(int value) {
    if (value == 0) return kSpliceIdNone;
    if (value == 1) return kSpliceIdOpen;
    if (value == 2) return kSpliceIdFixed;
    return value + 7;
}
