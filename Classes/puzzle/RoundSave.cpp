/*
 * Reduces a board and tray to plain numbers for saving, and decides how one saved cell id comes
 * back.
 */
#include "puzzle/RoundSave.h"

namespace puzzle {

SavedRound saveRound(const BoardIds& board, const std::array<TraySlot, 3>& tray, bool isGameOver) {
    SavedRound s;
    s.grid.rows = board.rows;
    s.grid.cols = board.cols;
    for (int r = 0; r < board.rows; ++r)
        for (int c = 0; c < board.cols; ++c) s.grid.at(r, c) = isGameOver ? -1 : board.at(r, c);
    for (int i = 0; i < 3; ++i) s.tray[i] = isGameOver || !tray[i].hasPiece ? -1 : tray[i].shapeIndex;
    return s;
}

RestoredCell restoredCell(int savedId) {
    RestoredCell c;
    // Id 7 comes back without a diamond, 8 with one, and 19 is the last accepted.
    if (savedId < 0 || savedId > 19) return c;
    c.set = true;
    c.id = savedId;
    c.diamond = savedId > 7;
    return c;
}

}  // namespace puzzle
