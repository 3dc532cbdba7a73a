#pragma once
// Exact cover of a splice figure by a fixed multiset of pieces: every open cell (grid value 1)
// covered exactly once, every piece used once, pieces never rotated. Bitboard search on the
// lowest uncovered cell; pieces of the same shape are interchangeable, so each tiling counts
// once.

#include <cstdint>
#include <string>
#include <vector>

#include "Shapes.h"

namespace levels {

struct Figure {
    int width = 0;
    int height = 0;
    std::vector<std::vector<int>> cells;  // [row][col]: 0 outside, 1 open, other fixed
};

struct Placement {
    int x = 0;  // column of the shape's reference cell
    int y = 0;  // row of the shape's reference cell
};

struct SolveResult {
    long long solutions = 0;               // capped at the limit asked for
    std::vector<Placement> firstSolution;  // one placement per piece, in piece order
    long long nodes = 0;
};

// pieces: indices into `shapes`. Stops counting at `limit` solutions.
SolveResult solve(const Figure& figure, const std::vector<Shape>& shapes, const std::vector<int>& pieces,
                  long long limit);

// True when `placements` (one per piece) covers every open cell exactly once and nothing else;
// otherwise false with the reason in `why`.
bool verifySolution(const Figure& figure, const std::vector<Shape>& shapes, const std::vector<int>& pieces,
                    const std::vector<Placement>& placements, std::string* why);

}  // namespace levels
