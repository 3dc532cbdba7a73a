#pragma once
// The game-over test: which tray pieces still fit (they are shown bright), the hint when exactly
// one placement is left, the search for a turned piece when spin props are held.

#include <array>
#include <vector>

#include "puzzle/BoardModel.h"
#include "puzzle/Placements.h"

namespace puzzle {

struct GameOverResult {
    bool over = false;
    int total = 0;                          // fits counted (at most 2 per slot)
    std::array<int, 3> fits{};              // n[t]
    std::array<CellOffset, 3> anchor{};     // p[t], the last fit counted
    std::array<bool, 3> bright{};           // for slots holding a piece
    int rotatedSlot = -1;                   // slot whose fit was found by turning it
    Shape hint;                             // board cells to show as hint (the single fit's footprint)
    // Filled by the board form below:
    std::vector<CellOffset> clearedHints;   // cells that were 7 and are set back to 0
    std::vector<CellOffset> hintCells;      // cells set to 7
};

// The test on a bitboard of the cells a piece may cover (ids 0 and 7). Angles of `tray` may
// change during the search; they end where the player left them. The caller clears the old hint
// cells and shows `hint`.
template <int N>
GameOverResult testGameOver(typename Bits<N>::Word freeCells, std::array<TraySlot, 3>& tray,
                            const Placements<N>& placements, int spinCount, int teachIndex);

// The same on the board's ids: the hint cells are reset and set in `board`.
GameOverResult checkGameOver(BoardIds& board, std::array<TraySlot, 3>& tray, const PlacementTable& placements,
                             int spinCount, int teachIndex);
// Prepares the catalogue for this one call (tests).
GameOverResult checkGameOver(BoardIds& board, std::array<TraySlot, 3>& tray, const ShapeCatalogue& shapes,
                             int spinCount, int teachIndex);

}  // namespace puzzle
