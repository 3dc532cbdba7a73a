/*
 * Collects shape cells, turns them in quarter turns and tests them against the board around an
 * anchor cell.
 */
#include "puzzle/BoardModel.h"

namespace puzzle {

Shape Shape::of(std::initializer_list<CellOffset> offsets) {
    Shape s;
    for (const CellOffset& c : offsets) s.push(c);
    return s;
}

void Shape::push(CellOffset c) {
    // Cells past the ninth are dropped.
    if (count < kMaxShapeCells) cells[count++] = c;
}

// At 90 the offset (0, 1) becomes (1, 0): right turns to down.
CellOffset rotate_(CellOffset c, int angle) {
    switch (angle) {
        case 90:
            return {c.col, -c.row};
        case 180:
            return {-c.row, -c.col};
        case 270:
            return {-c.col, c.row};
        default:
            return c;
    }
}

bool fitsAt(const BoardIds& board, const Shape& shape, int angle, int row, int col) {
    for (const CellOffset& c : shape) {
        const CellOffset r = rotate_(c, angle);
        const int br = row + r.row;
        const int bc = col + r.col;
        // The range test comes first because at() has none.
        if (!board.onBoard(br, bc) || !isFreeForPlacement(board.at(br, bc))) return false;
    }
    return true;
}

}  // namespace puzzle
