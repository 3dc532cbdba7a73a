#pragma once
// The 400 splice levels: a figure on a 9, 10 or 11 wide and high grid (the board centres those
// sizes), a fixed set of pieces and one stored solution. Deterministic for a given seed.

#include <cstdint>
#include <string>
#include <vector>

#include "Shapes.h"
#include "Solver.h"

namespace levels {

struct Level {
    Figure figure;
    std::vector<int> pieces;          // splice shape ids, in tray order
    std::vector<Placement> solution;  // per piece
    long long solutionCount = 0;      // as far as the generator counted (capped)
    std::string figureKind;
};

inline constexpr uint32_t kLevelSeed = 20261223u;
inline constexpr int kLevelCount = 400;

// Piece count of level index i (0-based): 2 at the start up to 10 at the end.
int piecesForLevel(int index);

std::vector<Level> generateLevels(const std::vector<Shape>& spliceShapes, uint32_t seed, int count);

// "data/Splicedata.json" text.
std::string levelsJson(const std::vector<Level>& levels);

}  // namespace levels
