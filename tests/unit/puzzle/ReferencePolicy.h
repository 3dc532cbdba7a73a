/*
 * Deals three shapes greedily: each slot takes the best-scoring shape at its best anchor, and that
 * piece stays on the board for the next slot. Trial marks are 2 and can be undone, while dealt
 * pieces are marked -2. The state has a stride of 10 whatever the board size.
 */
#pragma once
// The generation policy and its trials written the plain way: mark a cell, count the free cells
// of its row and column by walking them, undo. The game uses a quicker form; the tests compare
// the two.

#include <algorithm>
#include <vector>

#include "puzzle/GenerationPolicy.h"

namespace puzzle::testing {

// Returns 0 as soon as a cell is off the board or taken, leaving the earlier cells marked for
// refCancel. A fitting cell earns at least 2, so 0 always means no fit for a shape with cells.
inline int refTrial(States& st, const Shape& shape, int rows, int cols, int row, int col, bool positive) {
    int sum = 0;
    for (const CellOffset& k : shape) {
        const int r = row + k.row, c = col + k.col;
        if (r < 0 || r >= rows || c < 0 || c >= cols) return 0;
        if (st[r * 10 + c] != 0) return 0;
        st[r * 10 + c] = positive ? 2 : -2;
        int o = 0, t = 0;
        for (int i = 0; i < 10; ++i) o += st[i * 10 + c] == 0;
        for (int j = 0; j < 10; ++j) t += st[r * 10 + j] == 0;
        // Counts are taken after marking this cell but before the shape's later ones. Filling the
        // last gap of a row in an otherwise empty column gives 14 + 1 = 15. On an 8 x 8 board with
        // zeros outside it, a full row still counts 2 free and gives 10.
        const int colPts = o == 0 ? 14 : o <= 2 ? 10 : 1;
        const int rowPts = t == 0 ? 14 : t <= 3 ? 10 : 1;
        sum += colPts + rowPts;
    }
    return sum;
}

// Walks the cells in the trial's order and stops at the first one not marked 2, which is where a
// failed trial stopped.
inline void refCancel(States& st, const Shape& shape, int rows, int cols, int row, int col) {
    for (const CellOffset& k : shape) {
        const int r = row + k.row, c = col + k.col;
        if (r < 0 || r >= rows || c < 0 || c >= cols || st[r * 10 + c] != 2) return;
        st[r * 10 + c] = 0;
    }
}

// Ties: the first record in scan order (a stable sort by descending score).
inline MoveResult refTryMove(States& st, const ShapeCatalogue& shapes, int s, int rows, int cols) {
    std::vector<MoveResult> records;
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) {
            if (st[row * 10 + col] != 0) continue;
            const int score = refTrial(st, shapes[s], rows, cols, row, col, true);
            if (score > 0) records.push_back({s, row, col, score});
            refCancel(st, shapes[s], rows, cols, row, col);
        }
    if (records.empty()) return {};
    std::stable_sort(records.begin(), records.end(),
                     [](const MoveResult& a, const MoveResult& b) { return a.score > b.score; });
    return records.front();
}

inline std::array<MoveResult, 3> refDeal(States& st, const ShapeCatalogue& shapes, bool special, int rows, int cols) {
    std::array<MoveResult, 3> out{};
    std::vector<int> used;
    // Shape 0 is never tried: the range is 1 to 33, or 1 to 37 when special.
    const int n = special ? 38 : 34;
    for (int slot = 0; slot < 3; ++slot) {
        std::vector<MoveResult> candidates;
        for (int s = 1; s < n; ++s) {
            if (std::find(used.begin(), used.end(), s) != used.end()) continue;
            candidates.push_back(refTryMove(st, shapes, s, rows, cols));
        }
        // A stable sort, so on equal scores the lower shape index wins.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const MoveResult& a, const MoveResult& b) { return a.score > b.score; });
        const MoveResult c = candidates.front();
        used.push_back(c.shape);
        // Marked -2, so the piece blocks later trials and refCancel cannot lift it.
        refTrial(st, shapes[c.shape], rows, cols, c.row, c.col, false);
        out[slot] = c;
    }
    return out;
}

}  // namespace puzzle::testing
