/*
 * Holds the cell ids of a splice level and turns board cells into screen points. Building clears
 * the whole pool and fills the level's rectangle from the figure; the fit test then reads those
 * ids, and painting or setting changes them. Two free functions place the origin and the cell
 * centres.
 */
#include "splice/SpliceBoard.h"

#include <algorithm>

#include "splice/SpliceFrame.h"

void SpliceBoard::clear() {
    for (auto& line : ids_) line.fill(kSpliceIdNone);
    rows_ = 0;
    cols_ = 0;
}

void SpliceBoard::build(const SpliceGrid& grid, int rows, int cols) {
    clear();
    rows_ = std::clamp(rows, 0, kMaxSide);
    cols_ = std::clamp(cols, 0, kMaxSide);
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            ids_[r][c] = spliceCellIdForValue(spliceFrameCode(grid, cols_, rows_, r, c));
        }
    }
}

int SpliceBoard::id(int row, int col) const {
    // Checked against the pool, not the level, so a pool cell beyond the level can be read too.
    if (row < 0 || col < 0 || row >= kMaxSide || col >= kMaxSide) return kSpliceIdNone;
    return ids_[row][col];
}

void SpliceBoard::setId(int row, int col, int id) {
    if (row < 0 || col < 0 || row >= kMaxSide || col >= kMaxSide) return;
    ids_[row][col] = id;
}

bool SpliceBoard::fits(const SpliceShapeCells& cells, int row, int col) const {
    if (cells.empty()) return false;
    for (const auto& cell : cells) {
        const int r = row + cell.row;
        const int c = col + cell.col;
        // The inside test comes first, so ids_ is never indexed out of range.
        if (!inside(r, c) || ids_[r][c] != kSpliceIdOpen) return false;
    }
    return true;
}

void SpliceBoard::paint(const SpliceShapeCells& cells, int row, int col, int id) {
    for (const auto& cell : cells) {
        const int r = row + cell.row;
        const int c = col + cell.col;
        if (!inside(r, c)) return;
        ids_[r][c] = id;
    }
}

int SpliceBoard::openCount() const {
    int open = 0;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) open += ids_[r][c] == kSpliceIdOpen ? 1 : 0;
    return open;
}

SpliceGridPos spliceBoardOrigin(SplicePoint startPos, int width, int height, float pitch) {
    float x = startPos.x;
    float y = startPos.y;
    // Keeps the figure's middle in place: nine columns span one pitch less than ten, so the first
    // moves right by half a pitch, and eleven move it left. Rows mirror this because y grows
    // upward.
    if (width == 9) x += pitch / 2;
    if (height == 9) y -= pitch / 2;
    if (width == 11) x -= pitch / 2;
    if (height == 11) y += pitch / 2;
    return {static_cast<int>(x), static_cast<int>(y)};
}

SplicePoint spliceCellCenter(int originX, int originY, float pitch, int row, int col) {
    return {static_cast<float>(static_cast<int>(originX + col * pitch)),
            static_cast<float>(static_cast<int>(originY - row * pitch))};
}
