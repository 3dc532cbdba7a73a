/*
 * Decides where a dropped piece lands. The reference point, which stands for the shape's first
 * cell, is snapped to the nearest board cell and the shape's anchor is derived from it. If the
 * shape does not fit there, one neighbouring anchor is tried, and the result carries the last
 * anchor tried even when refused.
 */
#include "splice/SpliceDrop.h"

#include <cmath>

namespace {

// Rounds half away from zero; false when the result is not a cell index below `limit`.
bool snap(float cells, int limit, int& out) {
    const float rounded = std::round(cells);
    // Written as a negated range test so that NaN is refused as well.
    if (!(rounded >= 0.f && rounded < static_cast<float>(limit))) return false;
    out = static_cast<int>(rounded);
    return true;
}

}  // namespace

SpliceDrop spliceDropTest(const SpliceBoard& board, const SpliceShapeCells& cells, SplicePoint reference,
                          int originX, int originY, float pitch) {
    SpliceDrop drop;
    if (cells.empty() || !(pitch > 0.f)) return drop;

    int sc = 0;
    int sr = 0;
    if (!snap((reference.x - static_cast<float>(originX)) / pitch, board.cols(), sc)) return drop;
    if (!snap((static_cast<float>(originY) - reference.y) / pitch, board.rows(), sr)) return drop;

    const SpliceCellOffset first = cells.front();
    drop.row = sr - first.row;
    drop.col = sc - first.col;
    if (board.fits(cells, drop.row, drop.col)) {
        drop.accepted = true;
        return drop;
    }

    const float dx = reference.x - (static_cast<float>(originX) + static_cast<float>(sc) * pitch);
    const float dy = reference.y - (static_cast<float>(originY) - static_cast<float>(sr) * pitch);
    const float quarter = pitch / 4;
    // y grows upward and rows downward: a reference cell below the centre means the next row
    auto nudgeRow = [&] { drop.row += dy < 0 ? 1 : -1; };
    auto nudgeCol = [&] { drop.col += dx >= 0 ? 1 : -1; };
    // The axis with the larger offset picks the neighbour, if it is over a quarter pitch. At pitch
    // 67 that is 16.75, so dx 20 and dy 10 try the next column.
    if (std::fabs(dx) > std::fabs(dy)) {
        if (std::fabs(dx) > quarter) {
            nudgeCol();
        } else if (std::fabs(dy) > quarter) {
            nudgeRow();
        }
    } else {
        if (std::fabs(dy) > quarter) {
            nudgeRow();
        } else if (std::fabs(dx) > quarter) {
            nudgeCol();
        }
    }
    drop.accepted = board.fits(cells, drop.row, drop.col);
    return drop;
}
