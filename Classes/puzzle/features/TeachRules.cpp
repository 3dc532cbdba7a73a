/*
 * Supplies the fixed boards, marker positions and guide settings for the two tutorial steps, with
 * no state beyond two tables built on first use. The tutorial fills its board cell by cell through
 * teachBoardCell, and asks teachGuide and teachBoxPoint what to draw for the current step. A step
 * other than 0 is treated as step 1.
 */
#include "puzzle/features/TeachRules.h"

#include "puzzle/PuzzleGlobals.h"

namespace features {

namespace {

std::array<int, 100> makeMap1() {
    std::array<int, 100> m{};
    const int row[10] = {1, 2, 3, 4, 0, 0, 4, 3, 2, 1};
    for (int c = 0; c < 10; ++c) m[40 + c] = m[50 + c] = row[c];
    return m;
}

// The gap is three cells, (4,4), (5,4) and (5,5). Filling it completes rows 4 and 5 and columns 4
// and 5 together, which leaves the 64 cells stored as 0, the ones that become filler.
std::array<int, 100> makeMap2() {
    const int rows[10][10] = {
        {0, 0, 0, 0, 1, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 2, 2, 0, 0, 0, 0},   {0, 0, 0, 0, 3, 3, 0, 0, 0, 0},
        {0, 0, 0, 0, 4, 4, 0, 0, 0, 0}, {1, 2, 3, 4, 100, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 100, 100, 4, 3, 2, 1},
        {0, 0, 0, 0, 4, 4, 0, 0, 0, 0}, {0, 0, 0, 0, 3, 3, 0, 0, 0, 0},   {0, 0, 0, 0, 2, 2, 0, 0, 0, 0},
        {0, 0, 0, 0, 1, 1, 0, 0, 0, 0},
    };
    std::array<int, 100> m{};
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) m[r * 10 + c] = rows[r][c];
    return m;
}

}  // namespace

const std::array<int, 100>& teachMap1() {
    static const std::array<int, 100> m = makeMap1();
    return m;
}

const std::array<int, 100>& teachMap2() {
    static const std::array<int, 100> m = makeMap2();
    return m;
}

int teachMap2Cell(int stored) {
    if (stored == 100) return 0;
    if (stored == 0) return kTeachFiller;
    return stored;
}

int teachBoardCell(int step, int row, int col) {
    if (row < 0 || row >= 10 || col < 0 || col >= 10) return 0;
    const int k = row * 10 + col;
    return step == 0 ? teachMap1()[k] : teachMap2Cell(teachMap2()[k]);
}

TeachPoint teachBoxPoint(int step) {
    if (step == 0) return {puzzle::TEACH_0_J + 0.5f, puzzle::TEACH_0_I - 0.5f};
    return {puzzle::TEACH_1_J + 0.5f, puzzle::TEACH_1_I + 0.5f};
}

TeachGuide teachGuide(int step, int subStep) {
    TeachGuide g;
    if (step == 0) {
        g.boardHole = g.slotHole = g.box = g.hand = true;
        return g;
    }
    switch (subStep) {
        case 0:
            g.spinHole = g.tapAtSpin = g.dimPiece = true;
            // Order 0 puts the piece below the mask at 1007; sub-step 1 raises it to 1008, just
            // above.
            g.pieceZ = 0;
            break;
        case 1:
            g.slotHole = g.tapAtSlot = true;
            g.pieceZ = 1008;
            break;
        default:
            g.slotHole = g.boardHole = g.box = g.hand = true;
            break;
    }
    return g;
}

}  // namespace features
