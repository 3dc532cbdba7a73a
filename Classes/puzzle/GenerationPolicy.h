#pragma once
// Choosing the shapes of a deal. Under the policy every shape is tried at every free cell of a
// scratch grid (`states`) and the shape whose best placement fills rows and columns wins; each
// chosen placement is reserved before the next slot is chosen. Outside the policy the deal is
// random.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "puzzle/BoardModel.h"
#include "puzzle/Placements.h"

namespace puzzle {

// 0 free, 1 occupied, 2 a trial cell, -2 reserved by an earlier slot of the deal.
using States = std::array<int, kGridCells>;

struct MoveResult {
    int shape = 0;
    int row = 0;
    int col = 0;
    int score = 0;
    bool operator==(const MoveResult&) const = default;
};

// Points of one trial cell by the free cells left in its column / row after it is marked.
int columnScore(int freeLeft);
int rowScore(int freeLeft);

// Trial: marks the covered cells (2 when positiveMark, else -2) and returns their score, or 0 at
// the first cell off the board or taken (cells marked before it stay marked).
int tryMove_(States& states, const Shape& shape, int rows, int cols, int row, int col, bool positiveMark);
// Commit: the covered cells become 1 (no test; the caller has tried the placement).
void commitMove_(States& states, const Shape& shape, int row, int col);
// Undoes a trial with positiveMark at the same place.
void cancelMove_(States& states, const Shape& shape, int rows, int cols, int row, int col);

// Rebuild from the board: 1 where the id is not 0.
void statesFromBoard(States& states, const BoardIds& board);
int emptyCellCount(const BoardIds& board);

// Best placement of `shapeIndex` on `states`; (0, 0, 0, 0) when it fits nowhere. Ties go to the
// first placement in row-major order. The board size is the table's.
MoveResult tryMove(const States& states, const PlacementTable& placements, int shapeIndex);

// The three shapes of a policy deal (shapes 1 .. N-1, N = 38 with special shapes, else 34),
// reserving each choice in `states`. Ties go to the lowest shape index.
std::array<MoveResult, 3> dealPolicyShapes(States& states, const PlacementTable& placements, bool special);

// The same, preparing the catalogue for this one call (tests); rows = cols = the board size.
MoveResult tryMove(const States& states, const ShapeCatalogue& shapes, int shapeIndex, int rows, int cols);
std::array<MoveResult, 3> dealPolicyShapes(States& states, const ShapeCatalogue& shapes, bool special, int rows,
                                           int cols);

// Remote configuration, read at the moment a value is needed.
struct RemoteValues {
    std::function<bool(const std::string&)> getBool;
    std::function<int(const std::string&)> getInt;
};

struct PolicyInputs {
    int emptyCells = 100;
    bool reviveAvailable = true;
    int curScore = 0;
    int todayPlayTimes = 0;
    int policyStartTime = 0;
    int64_t now = 0;
    int revivePolicyScore = 0;
    int rows = 10;
    int cols = 10;
};

struct PolicyChoice {
    bool usePolicy = false;
    bool special = false;
    bool byReviveBonus = false;  // on only because of the revive bonus
};

PolicyChoice selectPolicy(const PolicyInputs& in, const RemoteValues& remote);

// Shapes of a random deal when "use_mode_policy" is off.
extern const std::array<int, 20> randomShapeTable;

// A random deal's shape; randomInt(n) gives 0 .. n-1.
int randomDealShape(bool useRemote, bool special, const std::function<int(int)>& randomInt);

// One step of the automatic fill after a revive: lowers `fillIndex` and commits the first shape
// (from 37 down) that fits somewhere, at every free anchor where it still fits in scan order.
struct FillStep {
    bool finished = false;  // fillIndex reached 0
    int shape = 0;
    std::vector<CellOffset> anchors;
};
FillStep reviveFillStep(States& states, const ShapeCatalogue& shapes, int& fillIndex, int rows, int cols);

}  // namespace puzzle
