#pragma once
// The tutorial's fixed data and guide plan over plain values: the two boards, where the marker
// box goes, and which holes, hand and tap hint each step shows.

#include <array>

namespace features {

constexpr int kTeachFiller = 20;  // occupied, never completes a line; removed at the end

// Step 0: rows 4 and 5 wait for a square at columns 4 and 5.
const std::array<int, 100>& teachMap1();
// Step 1 as stored: 100 marks the gap to fill, 0 the cells that become filler.
const std::array<int, 100>& teachMap2();
// The id a stored step-1 value takes on the board.
int teachMap2Cell(int stored);
// The board id of (row, col) for step 0 or 1.
int teachBoardCell(int step, int row, int col);

// The marker box in cell units: column and row of the point (x = starX + pitch x (col + 0.5),
// y = starY - pitch x row), and the hand's target shift for the step.
struct TeachPoint {
    float col = 0;
    float row = 0;
};
TeachPoint teachBoxPoint(int step);

// What the guide shows for (step, sub-step); sub-step counts only in step 1.
struct TeachGuide {
    bool boardHole = false;
    bool slotHole = false;
    bool spinHole = false;
    bool box = false;
    bool hand = false;       // the hand moves from slot 1 to the box
    bool tapAtSpin = false;  // the tap hint over the spin button
    bool tapAtSlot = false;  // the tap hint over slot 1
    int pieceZ = -1;         // slot-1 piece's z-order to set, -1 to leave
    bool dimPiece = false;
};
TeachGuide teachGuide(int step, int subStep);

}  // namespace features
