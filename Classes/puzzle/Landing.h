#pragma once
// Where a held piece would land: snapping the first cell's position to the nearest cell, one
// nudge toward the side the piece leans to, and the memory of the last legal cell of the touch.

#include "puzzle/BoardModel.h"

namespace puzzle {

struct BoardGeometry {
    float starX = 58;    // centre of cell (0, 0), scene coordinates, y up
    float starY = 1005;
    float pitch = 67.0f;
};

// Remembered for one touch: the last cell where the piece fitted (-1 when none).
struct LandingMemory {
    int validI = -1;
    int validJ = -1;
};

struct Landing {
    bool fits = false;
    bool onBoard = false;  // the snapped cell lies on the board
    int row = 0;  // placeRow
    int col = 0;  // placeCol
};

// Nearest cell index, halves away from zero.
int snapIndex(float offset, float pitch);

// The landing test without the tutorial's extra conditions. px, py: scene position of the held
// piece's first cell.
Landing findLanding(const BoardIds& board, const Shape& shape, int angle, float px, float py,
                    const BoardGeometry& geo, LandingMemory& memory);

}  // namespace puzzle
