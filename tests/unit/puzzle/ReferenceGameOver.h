/*
 * Decides a round's end by brute force, as a yardstick for the quicker check. The pass counts fits
 * per tray slot at the current angles and, when there are none and a spin is left, tries the four
 * turns. It then swaps the old hint cells for new ones. Board and tray are changed in place, so a
 * comparison needs its own copies of both.
 */
#pragma once
// The game-over test written the plain way: ask the fit rule at every free cell, slot by slot.
// The game runs it on bitboards; the tests compare the two.

#include "puzzle/GameOverRules.h"

namespace puzzle::testing {

namespace refdetail {

// An empty slot or a shape index outside the catalogue counts as no fit, which also keeps the
// lookup below in range.
inline bool canFill(const BoardIds& board, const TraySlot& slot, const ShapeCatalogue& shapes, int row, int col) {
    if (!slot.hasPiece || slot.shapeIndex < 0 || slot.shapeIndex >= static_cast<int>(shapes.size())) return false;
    return fitsAt(board, shapes[slot.shapeIndex], slot.angle, row, col);
}

// Scans row by row and stops at the first fit; `at` is written only when the result is true.
inline bool firstFit(const BoardIds& board, const TraySlot& slot, const ShapeCatalogue& shapes, CellOffset& at) {
    for (int r = 0; r < board.rows; ++r)
        for (int c = 0; c < board.cols; ++c)
            if (isFreeForPlacement(board.at(r, c)) && canFill(board, slot, shapes, r, c)) {
                at = {r, c};
                return true;
            }
    return false;
}

}  // namespace refdetail

inline GameOverResult refCheckGameOver(BoardIds& board, std::array<TraySlot, 3>& tray, const ShapeCatalogue& shapes,
                                       int spinCount, int teachIndex) {
    using namespace refdetail;
    GameOverResult out;
    for (int r = 0; r < board.rows; ++r) {
        for (int c = 0; c < board.cols; ++c) {
            if (!isFreeForPlacement(board.at(r, c))) continue;
            for (int t = 0; t < 3; ++t) {
                // Counting stops at 2 per slot, because later steps only ask for none, exactly one
                // or more. The anchor is that of the last counted fit, so it is the unique one
                // when the count is 1.
                if (out.fits[t] >= 2 || !canFill(board, tray[t], shapes, r, c)) continue;
                ++out.fits[t];
                out.anchor[t] = {r, c};
            }
        }
    }
    out.total = out.fits[0] + out.fits[1] + out.fits[2];

    int rememberedAngle = 0;
    for (int t = 0; t < 3; ++t) {
        if (!tray[t].hasPiece) continue;
        if (out.fits[t] > 0) {
            out.bright[t] = true;
            continue;
        }
        out.bright[t] = false;
        // Turns are tried only when no slot fits as it lies. A success sets the total to 1, so
        // this line also keeps later slots from being turned.
        if (out.total != 0 || spinCount <= 0) continue;
        const int a = tray[t].angle;
        bool found = false;
        for (int k = 0; k < 4 && !found; ++k) {
            // The trial angle is written into the tray itself. It stays there after a success,
            // since the hint cells below are worked out from it; after four failures the old angle
            // returns.
            tray[t].angle = 90 * k;
            CellOffset at;
            if (firstFit(board, tray[t], shapes, at)) {
                out.anchor[t] = at;
                out.fits[t] = 1;
                out.total = 1;
                out.rotatedSlot = t;
                rememberedAngle = a;
                found = true;
            }
        }
        if (!found) tray[t].angle = a;
    }

    // Old hints go before new ones are drawn, otherwise the new cells would be wiped and reported
    // as cleared.
    for (int r = 0; r < board.rows; ++r)
        for (int c = 0; c < board.cols; ++c)
            if (board.at(r, c) == kCellHint) {
                board.at(r, c) = kCellEmpty;
                out.clearedHints.push_back({r, c});
            }

    if (out.total == 1) {
        int chosen = -1;
        for (int t = 0; t < 3 && chosen < 0; ++t)
            if (tray[t].hasPiece && out.fits[t] == 1) chosen = t;
        if (chosen >= 0 && teachIndex == 4 && tray[chosen].shapeIndex < static_cast<int>(shapes.size())) {
            for (const CellOffset& k : shapes[tray[chosen].shapeIndex]) {
                const CellOffset o = rotate_(k, tray[chosen].angle);
                const int r = out.anchor[chosen].row + o.row;
                const int c = out.anchor[chosen].col + o.col;
                if (!board.onBoard(r, c)) continue;
                board.at(r, c) = kCellHint;
                out.hintCells.push_back({r, c});
            }
        }
        // The turn was only a trial: the tray gets its angle back whether or not hints were drawn.
        if (out.rotatedSlot >= 0) tray[out.rotatedSlot].angle = rememberedAngle;
        out.over = false;
        return out;
    }
    out.over = out.total == 0 && teachIndex > 3;
    return out;
}

}  // namespace puzzle::testing
