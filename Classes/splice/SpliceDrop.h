#pragma once
// Where a released piece lands: snap its reference cell (the shape's first cell) to the
// nearest board cell, and if the shape does not fit there, try one nudge toward the side the
// reference cell leans to by more than a quarter cell.

#include "splice/SpliceBoard.h"
#include "splice/SpliceTypes.h"

struct SpliceDrop {
    bool accepted = false;
    int row = 0;  // the shape origin's board row and column (kept on refusal too)
    int col = 0;
};

// `reference` is the world position of the piece's reference cell; (originX, originY) the
// centre of board cell (0, 0).
SpliceDrop spliceDropTest(const SpliceBoard& board, const SpliceShapeCells& cells, SplicePoint reference,
                          int originX, int originY, float pitch);
