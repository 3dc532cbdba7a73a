#pragma once
// What a saved round holds and how a saved cell comes back.

#include <array>

#include "puzzle/BoardModel.h"

namespace puzzle {

struct SavedRound {
    BoardIds grid;                 // ids, or -1 everywhere for no board
    std::array<int, 3> tray{};     // shape per slot, -1 for an empty slot
};

// A round being lost is never restored: everything -1.
SavedRound saveRound(const BoardIds& board, const std::array<TraySlot, 3>& tray, bool isGameOver);

struct RestoredCell {
    bool set = false;      // ids 0..19 come back; 20 or more leave the cell empty
    int id = 0;
    bool diamond = false;  // saved ids above 7
};
RestoredCell restoredCell(int savedId);

}  // namespace puzzle
