#pragma once
// The shape catalogues of both game modes. Cells are (row, col) offsets from the shape's
// reference cell, rows growing downward; the reference cell (0, 0) is listed first.

#include <string>
#include <vector>

namespace levels {

struct Cell {
    int row = 0;
    int col = 0;
    bool operator==(const Cell&) const = default;
    auto operator<=>(const Cell&) const = default;
};
using Shape = std::vector<Cell>;

// The main puzzle's 39 shapes in index order.
std::vector<Shape> mainShapes();

// Every fixed polyomino of 1 to 5 cells (each orientation its own shape), by size, reference
// cell = the top row's leftmost cell.
std::vector<Shape> spliceShapes();

// The two catalogues in the data-file layout [id, n, x0, y0, ...]; the main file counts y
// upward, the splice file downward.
std::string mainShapesJson(const std::vector<Shape>& shapes);
std::string spliceShapesJson(const std::vector<Shape>& shapes);

}  // namespace levels
