#pragma once
// The ids of the splice board, 11 x 11 like the cell pool; a level uses its top-left part.
// This is the truth the drop test reads; the board cells on screen mirror it.

#include <array>
#include <string>
#include <vector>

#include "splice/SpliceTypes.h"

// The splice cells' pitch in design points. The cell pictures are drawn for it, and the splice
// layout places the board for it, so it stays the same when the main board is 8 x 8.
inline constexpr float kSplicePitch = 67.f;

class SpliceBoard {
public:
    static constexpr int kMaxSide = 11;

    // All ids 0, no rows or columns.
    void clear();

    // Takes the figure of a rows x cols level (already within kMaxSide) and shows every figure
    // cell and frame tile inside that rectangle; everything else stays 0.
    void build(const SpliceGrid& grid, int rows, int cols);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool inside(int row, int col) const { return row >= 0 && col >= 0 && row < rows_ && col < cols_; }

    // 0 for a cell outside the pool.
    int id(int row, int col) const;
    void setId(int row, int col, int id);

    // Every cell of the shape anchored at (row, col) is inside the level and open.
    bool fits(const SpliceShapeCells& cells, int row, int col) const;

    // Shows `id` on the cells of the shape anchored at (row, col), in shape order, stopping at
    // the first cell outside the level.
    void paint(const SpliceShapeCells& cells, int row, int col, int id);

    // Open cells left uncovered.
    int openCount() const;

private:
    std::array<std::array<int, kMaxSide>, kMaxSide> ids_{};
    int rows_ = 0;
    int cols_ = 0;
};

// The board origin (centre of the top-left cell) for a figure of width x height, from the
// centre of the top-left cell of a 10 x 10 figure: odd sizes 9 and 11 are centred around it.
SpliceGridPos spliceBoardOrigin(SplicePoint startPos, int width, int height, float pitch);

// Centre of board cell (row, col), truncated to whole points.
SplicePoint spliceCellCenter(int originX, int originY, float pitch, int row, int col);
