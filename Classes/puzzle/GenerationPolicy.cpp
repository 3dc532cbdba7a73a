/*
 * Scores shape placements on a scratch grid to choose a deal, and fills that grid step by step
 * after a revive. Trials exist in two forms with the same scoring: tryMove_ marks cells one by
 * one, while PolicyBoard reads the grid into bits and looks points up in tables. The deal uses
 * PolicyBoard to find each winner and tryMove_ to reserve it, so the order of slots matters.
 * selectPolicy decides from remote values and the round's numbers whether the policy applies.
 */
#include "puzzle/GenerationPolicy.h"

#include <algorithm>
#include <bit>

namespace puzzle {

int columnScore(int freeLeft) {
    if (freeLeft <= 0) return 14;
    if (freeLeft <= 2) return 10;
    return 1;
}

// The middle band is one cell wider than for columns: with 3 cells left a row gives 10 and a
// column only 1.
int rowScore(int freeLeft) {
    if (freeLeft <= 0) return 14;
    if (freeLeft <= 3) return 10;
    return 1;
}

namespace {

bool inside(int rows, int cols, int r, int c) { return r >= 0 && r < rows && c >= 0 && c < cols; }

// Counts over the full stride, not the board's size. On an 8 x 8 board the unused cells hold 0 and
// count as free, so a completely filled column still reports 2 and scores 10 rather than 14.
int freeInColumn(const States& s, int col) {
    int n = 0;
    for (int r = 0; r < kGridStride; ++r) n += s[r * kGridStride + col] == 0 ? 1 : 0;
    return n;
}

int freeInRow(const States& s, int row) {
    int n = 0;
    for (int c = 0; c < kGridStride; ++c) n += s[row * kGridStride + c] == 0 ? 1 : 0;
    return n;
}

}  // namespace

int tryMove_(States& states, const Shape& shape, int rows, int cols, int row, int col, bool positiveMark) {
    const int mark = positiveMark ? 2 : -2;
    int sum = 0;
    for (const CellOffset& k : shape) {
        const int r = row + k.row;
        const int c = col + k.col;
        if (!inside(rows, cols, r, c) || states[r * kGridStride + c] != 0) return 0;
        // The cell is marked before its lines are counted, so it is not free in its own score and
        // later cells of the shape see it too. Two cells in a row that had 5 free are scored with
        // 4 and then 3 left, giving 1 and then 10 for the row part.
        states[r * kGridStride + c] = mark;
        sum += columnScore(freeInColumn(states, c)) + rowScore(freeInRow(states, r));
    }
    return sum;
}

void commitMove_(States& states, const Shape& shape, int row, int col) {
    for (const CellOffset& k : shape) {
        const int r = row + k.row;
        const int c = col + k.col;
        if (inside(kGridStride, kGridStride, r, c)) states[r * kGridStride + c] = 1;
    }
}

// Walks the cells in the same order as tryMove_ and stops at the first one that is not 2. That is
// where a failed trial stopped, so a partial trial is undone as well, and cells that are 1 or -2
// are left alone.
void cancelMove_(States& states, const Shape& shape, int rows, int cols, int row, int col) {
    for (const CellOffset& k : shape) {
        const int r = row + k.row;
        const int c = col + k.col;
        if (!inside(rows, cols, r, c) || states[r * kGridStride + c] != 2) return;
        states[r * kGridStride + c] = 0;
    }
}

void statesFromBoard(States& states, const BoardIds& board) {
    // Also wipes reservations of an earlier deal and keeps the cells outside a small board at 0,
    // which the line counts rely on. Any nonzero id becomes 1, hint cells included.
    states.fill(0);
    for (int r = 0; r < board.rows; ++r)
        for (int c = 0; c < board.cols; ++c) states[r * kGridStride + c] = board.at(r, c) != 0 ? 1 : 0;
}

int emptyCellCount(const BoardIds& board) {
    int n = 0;
    for (int r = 0; r < board.rows; ++r)
        for (int c = 0; c < board.cols; ++c) n += board.at(r, c) == 0 ? 1 : 0;
    return n;
}

// ---- trials on bitboards ----

namespace {

// The scratch grid as the trials see it: taken cells (anything but 0) and, per board line, the
// points of its next cells. A trial's score splits into a part per anchor column and one per
// anchor row, because a cell's points depend only on how many of the shape's cells before it
// share its column or row.
// LinePoints[m]: the points of the first m cells marked in a line, by the line's free cells
// before (0..10).
using LinePoints = std::array<int, kMaxShapeCells + 1>;
// Builds running sums, so that a whole group of cells in one line costs a single lookup. For a row
// with 4 free cells the entries for 1 to 4 marked cells are 10, 20, 30, 44; for a column they are
// 1, 11, 21, 35. If m exceeds f, the surplus cells count 14 each, which keeps the bound an upper
// limit.
constexpr std::array<LinePoints, kGridStride + 1> linePrefix(bool rows) {
    std::array<LinePoints, kGridStride + 1> t{};
    for (int f = 0; f <= kGridStride; ++f)
        for (int m = 1; m <= kMaxShapeCells; ++m) {
            const int left = f - m;
            const int pts = left <= 0 ? 14 : left <= 2 ? 10 : (rows && left == 3) ? 10 : 1;
            t[f][m] = t[f][m - 1] + pts;
        }
    return t;
}
constexpr auto kColPrefix = linePrefix(false);
constexpr auto kRowPrefix = linePrefix(true);

template <int N>
class PolicyBoard {
public:
    using Word = typename Bits<N>::Word;

    explicit PolicyBoard(const States& states) {
        std::array<int, N> colTaken{};
        int minColFree = kGridStride, minRowFree = kGridStride;
        for (int r = 0; r < N; ++r) {
            uint32_t row = 0;
            for (int c = 0; c < N; ++c) {
                const uint32_t t = states[r * kGridStride + c] != 0 ? 1u : 0u;
                row |= t << c;
                colTaken[c] += static_cast<int>(t);
            }
            // Cell (r, c) becomes bit r * N + c, the layout that best() takes apart again row by
            // row.
            taken_ |= static_cast<Word>(row) << (r * N);
            // the unused part of the 10 x 10 grid on a small board counts as free
            const int rowFree = kGridStride - std::popcount(row);
            rowPoints_[r] = &kRowPrefix[rowFree];
            minRowFree = std::min(minRowFree, rowFree);
        }
        for (int c = 0; c < N; ++c) {
            const int colFree = kGridStride - colTaken[c];
            colPoints_[c] = &kColPrefix[colFree];
            minColFree = std::min(minColFree, colFree);
        }
        // fewer free cells never score less
        colBest_ = &kColPrefix[minColFree];
        rowBest_ = &kRowPrefix[minRowFree];
    }

    // No placement of the shape scores more than this.
    int bound(const ShapeBits<N>& s) const {
        int b = 0;
        // Every group is priced as if it lay in the board's fullest line. The real lines may not
        // allow that at once, so the sum is a limit for skipping shapes and not a score.
        for (int g = 0; g < s.colGroupCount; ++g) b += (*colBest_)[s.colGroups[g].cells];
        for (int g = 0; g < s.rowGroupCount; ++g) b += (*rowBest_)[s.rowGroups[g].cells];
        return b;
    }

    MoveResult best(const ShapeBits<N>& s, int shapeIndex) const {
        MoveResult out;
        if (!s.valid || s.count == 0) return out;
        // The anchor cell itself must be free as well, whether or not the shape covers it. This
        // matches reviveFillStep, which skips taken cells as starting points.
        const Word fits = s.freeAnchors(taken_) & ~taken_;
        if (!fits) return out;
        // only the lines that hold a fitting anchor are scored
        std::array<uint32_t, N> inRow{};
        uint32_t cols = 0;
        for (int r = 0; r < N; ++r) {
            inRow[r] = static_cast<uint32_t>(fits >> (r * N)) & ((1u << N) - 1);
            cols |= inRow[r];
        }
        std::array<int, N> byCol{};
        // Each pass drops the lowest set bit, so only columns with a fitting anchor are visited.
        // The column part is worked out once here and reused for every row below.
        for (uint32_t m = cols; m; m &= m - 1) {
            const int c = std::countr_zero(m);
            for (int g = 0; g < s.colGroupCount; ++g)
                byCol[c] += (*colPoints_[c + s.colGroups[g].offset])[s.colGroups[g].cells];
        }
        for (int r = 0; r < N; ++r) {
            if (!inRow[r]) continue;
            int byRow = 0;
            for (int g = 0; g < s.rowGroupCount; ++g) byRow += (*rowPoints_[r + s.rowGroups[g].offset])[s.rowGroups[g].cells];
            for (uint32_t m = inRow[r]; m; m &= m - 1) {
                const int c = std::countr_zero(m);
                const int score = byRow + byCol[c];
                // The strict comparison keeps the first of equal scores, and since rows and
                // columns are scanned upwards, that is the first in row-major order.
                if (score > out.score) out = {shapeIndex, r, c, score};
            }
        }
        return out;
    }

private:
    Word taken_ = 0;
    std::array<const LinePoints*, N> colPoints_{};
    std::array<const LinePoints*, N> rowPoints_{};
    const LinePoints* colBest_ = nullptr;
    const LinePoints* rowBest_ = nullptr;
};

template <int N>
std::array<MoveResult, 3> dealOn(States& states, const PlacementTable& table, bool special) {
    const Placements<N>& placements = table.of<N>();
    std::array<MoveResult, 3> chosen{};
    const int n = std::min(special ? 38 : 34, placements.size());
    std::array<bool, 64> used{};
    for (int slot = 0; slot < 3; ++slot) {
        // Rebuilt for every slot, because the previous choice has taken cells in `states` and
        // changed the free counts behind the bound and the tables.
        const PolicyBoard<N> board(states);
        MoveResult best;
        // Starts at 1 because index 0 is also what an empty MoveResult carries. When nothing fits,
        // marking used[0] below therefore excludes no candidate.
        for (int s = 1; s < n; ++s) {
            if (used[s]) continue;
            const ShapeBits<N>& shape = *placements.get(s, 0);
            if (board.bound(shape) <= best.score) continue;  // cannot win: ties keep the earlier shape
            const MoveResult m = board.best(shape, s);
            if (m.score > best.score) best = m;
        }
        used[best.shape] = true;
        // Marks the winner with -2 so that the next slot's board sees those cells as taken.
        // cancelMove_ does not remove such marks.
        if (best.shape < placements.size())
            tryMove_(states, table.shapes()[best.shape], N, N, best.row, best.col, false);
        chosen[slot] = best;
    }
    return chosen;
}

}  // namespace

MoveResult tryMove(const States& states, const PlacementTable& placements, int shapeIndex) {
    if (placements.boardSize() == 8) {
        const ShapeBits<8>* s = placements.eight().get(shapeIndex, 0);
        return s ? PolicyBoard<8>(states).best(*s, shapeIndex) : MoveResult{};
    }
    const ShapeBits<10>* s = placements.ten().get(shapeIndex, 0);
    return s ? PolicyBoard<10>(states).best(*s, shapeIndex) : MoveResult{};
}

std::array<MoveResult, 3> dealPolicyShapes(States& states, const PlacementTable& placements, bool special) {
    if (placements.boardSize() == 8) return dealOn<8>(states, placements, special);
    return dealOn<10>(states, placements, special);
}

MoveResult tryMove(const States& states, const ShapeCatalogue& shapes, int shapeIndex, int rows, int cols) {
    (void)cols;
    return tryMove(states, PlacementTable(shapes, rows), shapeIndex);
}

std::array<MoveResult, 3> dealPolicyShapes(States& states, const ShapeCatalogue& shapes, bool special, int rows,
                                           int cols) {
    (void)cols;
    return dealPolicyShapes(states, PlacementTable(shapes, rows), special);
}

// ---- policy switch ----

PolicyChoice selectPolicy(const PolicyInputs& in, const RemoteValues& remote) {
    PolicyChoice out;
    if (remote.getBool("use_mode_policy")) {
        const int start = remote.getInt("mode_policy_start");
        const int step = remote.getInt("mode_policy_step");
        const int end = remote.getInt("mode_policy_end");
        // Widened to 64 bits before multiplying, so a large play count times the step cannot
        // overflow an int. With start 1000, step 200 and 3 plays the ceiling is 1600.
        const int64_t ceiling = static_cast<int64_t>(start) + static_cast<int64_t>(in.todayPlayTimes) * step;
        // The policy needs a board less than nine tenths empty: on 10 x 10 at most 89 empty cells,
        // on 8 x 8 at most 57, since the limit there is 57.6.
        if (static_cast<double>(in.rows * in.cols * 9) / 10.0 > in.emptyCells && in.curScore < ceiling &&
            in.curScore < end) {
            out.usePolicy = in.now - in.policyStartTime < remote.getInt("use_policy_time");
        }
        // A second way in once the revive is no longer available: the score may have grown by at
        // most the bonus since revivePolicyScore. It applies even when the score ceiling or the
        // time window ruled the policy out.
        if (!out.usePolicy && !in.reviveAvailable &&
            static_cast<int64_t>(in.curScore) - in.revivePolicyScore <= remote.getInt("mode_policy_revive_bonus")) {
            out.usePolicy = true;
            out.byReviveBonus = true;
        }
    }
    // Set whether or not the mode policy is on; above 100000 points the remote value is not read.
    out.special = in.curScore > 100000 ? true : remote.getBool("special_block");
    return out;
}

// Index 23 is listed twice and so comes up in 2 of 20 draws. The 20 passed to randomInt in
// randomDealShape must match this length.
const std::array<int, 20> randomShapeTable = {0, 1, 2, 3, 4, 5, 6, 7, 8, 17, 18, 19, 20, 21, 22, 23, 23, 24, 25, 38};

int randomDealShape(bool useRemote, bool special, const std::function<int(int)>& randomInt) {
    if (!useRemote) return randomShapeTable[randomInt(20)];
    return randomInt(special ? 38 : 34);
}

FillStep reviveFillStep(States& states, const ShapeCatalogue& shapes, int& fillIndex, int rows, int cols) {
    FillStep out;
    for (;;) {
        // Lowered before use, so a start value of 38 tries shape 37 first, and the next call goes
        // on below the shape just placed. Shape 0 is never tried, as reaching 0 ends the fill.
        fillIndex -= 1;
        if (fillIndex <= 0) {
            out.finished = true;
            return out;
        }
        const int s = fillIndex;
        if (s >= static_cast<int>(shapes.size())) continue;
        const Shape& shape = shapes[s];
        for (int r = 0; r < kGridStride; ++r) {
            for (int c = 0; c < kGridStride; ++c) {
                if (states[r * kGridStride + c] != 0) continue;
                const int score = tryMove_(states, shape, rows, cols, r, c, true);
                // Runs after failed trials too, because those leave their first cells marked 2,
                // and such leftovers would block later anchors.
                cancelMove_(states, shape, rows, cols, r, c);
                if (score > 0) {
                    // Committing at once makes the cells taken for the rest of the scan, so copies
                    // of the same shape cannot overlap.
                    commitMove_(states, shape, r, c);
                    out.anchors.push_back({r, c});
                }
            }
        }
        if (!out.anchors.empty()) {
            out.shape = s;
            return out;
        }
    }
}

}  // namespace puzzle
