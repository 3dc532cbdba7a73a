#pragma once
// Plain value types of the splice rules: no engine, so the rules can be table-tested alone.

#include <vector>

// One cell of a piece shape, as an offset from the shape's origin (rows grow downward).
struct SpliceCellOffset {
    int row = 0;
    int col = 0;
};

using SpliceShapeCells = std::vector<SpliceCellOffset>;

// A level figure, indexed [row][col].
using SpliceGrid = std::vector<std::vector<int>>;

// A point in design points, y upward.
struct SplicePoint {
    float x = 0.f;
    float y = 0.f;
};

// A board position: column x, row y (the order of the solution strings).
struct SpliceGridPos {
    int x = 0;
    int y = 0;
};
