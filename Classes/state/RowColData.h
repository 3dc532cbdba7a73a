#pragma once
// One cell of a piece shape. offsetX/offsetY centre the whole shape's bounding box (taken with
// offset (0, 0) included) on the piece's position; every cell of a shape carries the same pair.

#include <cstdint>
#include <vector>

struct RowColData {
    int32_t row = 0;  // rows grow downward
    int32_t col = 0;  // columns grow rightward
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

using ShapeCells = std::vector<RowColData>;
using ShapeTable = std::vector<ShapeCells>;
