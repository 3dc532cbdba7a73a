#pragma once
// Full rows and columns, and what they are worth.

#include <array>
#include <vector>

#include "puzzle/BoardModel.h"

namespace puzzle {

// A cell for line detection: its state id and the id a preview shows on it (0 when none).
struct LineCell {
    int id = 0;
    int shadow = 0;
};

using LineBoard = std::array<LineCell, kGridCells>;  // index row * 10 + col

// Filled for line purposes: occupied by anything but the tutorial filler, or covered by the
// preview of the held piece.
inline bool countsAsFilled(const LineCell& c) {
    return (c.id != kCellEmpty && c.id != kCellFiller) || c.shadow != 0;
}

struct FoundLine {
    bool isRow = true;
    int index = 0;                  // row or column
    std::vector<CellOffset> cells;  // clearing order (see detectLines)
};

struct LineDetection {
    bool any = false;
    std::array<unsigned char, 20> flags{};  // row r at r, column c at rows + c
    std::vector<FoundLine> lines;           // in order of finding; each line once
    // Every full line met, in the order the marking walks them (a line may repeat, once per
    // piece cell in it); the layer shows the preview colour on these.
    std::vector<FoundLine> marked;

    int lineCount() const;
};

// Lines completed by a piece whose rotated cells stand on `pieceCells` (board cells, shape
// order). A row's cells are listed b-1, b, b-2, b+1, ... around the piece cell's column b (left
// first), a column's d-1, d, d-2, d+1, ... around its row d (above first).
LineDetection detectLines(const LineBoard& board, int rows, int cols, const std::vector<CellOffset>& pieceCells);

// Full lines of the whole board after a revive fill: any id other than 0 counts.
struct BoardLines {
    std::array<unsigned char, 20> flags{};
    int count = 0;
};
BoardLines findFullLines(const BoardIds& board);

// Points of L lines cleared together.
constexpr int lineScore(int lines) { return lines * (5 * lines + 5); }
// Points of a placement of n cells completing L lines.
constexpr int placementScore(int cells, int lines) { return cells + lineScore(lines); }

// Animation name of the praise for k = min(lines, 7) >= 2; null below 2.
const char* praiseAnimation(int lines);

}  // namespace puzzle
