/*
 * Turns the scene position of a held piece's first cell into a landing cell. It tries the nearest
 * cell, then one neighbour on the side the piece leans to, and finally the remembered cell if that
 * is at most one row and column away. The caller keeps the memory between calls, and each fit
 * found on the board refreshes it.
 */
#include "puzzle/Landing.h"

#include <cmath>

namespace puzzle {

int snapIndex(float offset, float pitch) { return static_cast<int>(std::round(offset / pitch)); }

Landing findLanding(const BoardIds& board, const Shape& shape, int angle, float px, float py,
                    const BoardGeometry& geo, LandingMemory& memory) {
    Landing out;
    const int a = snapIndex(px - geo.starX, geo.pitch);
    // Scene y grows upwards while rows count downwards, hence the swapped subtraction.
    const int c = snapIndex(geo.starY - py, geo.pitch);
    if (a < 0 || a >= board.cols || c < 0 || c >= board.rows) return out;
    out.onBoard = true;

    out.row = c;
    out.col = a;
    bool fit = fitsAt(board, shape, angle, out.row, out.col);
    if (!fit) {
        const float dx = px - (geo.starX + a * geo.pitch);
        const float dy = py - (geo.starY - c * geo.pitch);
        // A lean must exceed a quarter cell: 16.75 units at a pitch of 67. The axis with the
        // larger lean goes first.
        const float q = geo.pitch / 4;
        auto nudgeRow = [&] { out.row += dy < 0 ? 1 : -1; };
        auto nudgeCol = [&] { out.col += dx >= 0 ? 1 : -1; };
        if (std::fabs(dy) >= std::fabs(dx)) {
            if (std::fabs(dy) > q) nudgeRow();
            else if (std::fabs(dx) > q) nudgeCol();
        } else {
            if (std::fabs(dx) > q) nudgeCol();
            else if (std::fabs(dy) > q) nudgeRow();
        }
        fit = fitsAt(board, shape, angle, out.row, out.col);
    }
    if (fit) {
        memory.validI = out.row;
        memory.validJ = out.col;
        out.fits = true;
        return out;
    }
    if (memory.validI >= 0 && std::abs(c - memory.validI) <= 1 && std::abs(a - memory.validJ) <= 1) {
        out.row = memory.validI;
        out.col = memory.validJ;
        out.fits = true;
    }
    return out;
}

}  // namespace puzzle
