#pragma once
// A splice level read for play. Levels are data and may be wrong: the plan keeps what can be
// shown, lists every problem it found, and never reads past a table.

#include <optional>
#include <string>
#include <vector>

#include "splice/SpliceTypes.h"
#include "state/SpliceLevelData.h"

struct SplicePiecePlan {
    int shape = 0;                     // index into the splice shapes
    int entry = 0;                     // position in the level's piece list (and its solution)
    SpliceShapeCells cells;            // the shape's cells, first one the reference cell
    std::optional<SpliceGridPos> tip;  // where the shape's origin lies in the solution
};

struct SplicePlan {
    int rows = 0;  // the figure as shown: at most 11 x 11
    int cols = 0;
    SpliceGrid grid;  // rows x cols
    std::vector<SplicePiecePlan> pieces;
    std::vector<std::string> problems;  // one log line each
};

// The raw fields a plan is made from (named after the level file's keys).
struct SpliceLevelFields {
    int width = 0;
    int height = 0;
    const SpliceGrid* grid = nullptr;  // [row][col]; may be smaller than height x width
    std::string selectModes;           // "3_0_12"
    std::string selectBlockStartXY;    // "0,0_2,1_4,3"
};

SplicePlan planSpliceLevel(const SpliceLevelFields& level, const std::vector<SpliceShapeCells>& shapes);
SplicePlan planSpliceLevel(const SpliceLevelData& level, const std::vector<SpliceShapeCells>& shapes);

// "a_b_c" as integers; a token that is not a whole integer is reported and dropped.
std::vector<std::optional<int>> spliceSplitInts(const std::string& text, char separator);
