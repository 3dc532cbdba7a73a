#pragma once
// The game-over test: which tray pieces still fit (they are shown bright), the hint when exactly
// one placement is left, the search for a turned piece when spin props are held.

#include <array>
#include <vector>

#include "puzzle/BoardModel.h"

namespace puzzle {

struct GameOverResult {
    bool over = false;
    int total = 0;                          // fits counted (at most 2 per slot)
    std::array<int, 3> fits{};              // n[t]
    std::array<CellOffset, 3> anchor{};     // p[t], the last fit counted
    std::array<bool, 3> bright{};           // for slots holding a piece
    std::vector<CellOffset> clearedHints;   // cells that were 7 and are set back to 0
    std::vector<CellOffset> hintCells;      // cells set to 7 (the single fit's footprint)
    int rotatedSlot = -1;                   // slot whose fit was found by turning it
};

// Runs the test on `board` (hint cells are reset and set in it) and `tray` (angles may change
// during the search; they end where the player left them).
GameOverResult checkGameOver(BoardIds& board, std::array<TraySlot, 3>& tray, const ShapeCatalogue& shapes,
                             int spinCount, int teachIndex);

}  // namespace puzzle
