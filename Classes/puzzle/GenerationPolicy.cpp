#include "puzzle/GenerationPolicy.h"

#include <algorithm>
#include <bit>

namespace puzzle {

int columnScore(int freeLeft) {
    if (freeLeft <= 0) return 14;
    if (freeLeft <= 2) return 10;
    return 1;
}

int rowScore(int freeLeft) {
    if (freeLeft <= 0) return 14;
    if (freeLeft <= 3) return 10;
    return 1;
}

namespace {

bool inside(int rows, int cols, int r, int c) { return r >= 0 && r < rows && c >= 0 && c < cols; }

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

void cancelMove_(States& states, const Shape& shape, int rows, int cols, int row, int col) {
    for (const CellOffset& k : shape) {
        const int r = row + k.row;
        const int c = col + k.col;
        if (!inside(rows, cols, r, c) || states[r * kGridStride + c] != 2) return;
        states[r * kGridStride + c] = 0;
    }
}

void statesFromBoard(States& states, const BoardIds& board) {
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

// ---- fast trials ----

FastPolicyGrid::FastPolicyGrid(const States& states, int rows, int cols) : rows_(rows), cols_(cols) {
    for (int r = 0; r < kGridStride; ++r) {
        for (int c = 0; c < kGridStride; ++c) {
            if (states[r * kGridStride + c] != 0) {
                occupied_[r] |= static_cast<uint16_t>(1u << c);
            } else {
                ++rowFree_[r];
                ++colFree_[c];
            }
        }
    }
}

namespace {

// A shape prepared for quick trials: bounding box, one bit row per row offset, and for each cell
// how many cells up to it share its column / row (they are marked when it is counted).
struct PreparedShape {
    int count = 0;
    int minRow = 0, maxRow = 0, minCol = 0, maxCol = 0;
    int bitRows = 0;
    std::array<int, kMaxShapeCells> bitRowOffset{};
    std::array<uint16_t, kMaxShapeCells> bitRowMask{};  // relative to minCol
    std::array<CellOffset, kMaxShapeCells> cells{};
    std::array<int, kMaxShapeCells> sameColUpTo{};
    std::array<int, kMaxShapeCells> sameRowUpTo{};
    bool valid = true;  // false for shapes no trial can score (no cells, repeated cells)
};

PreparedShape prepare(const Shape& shape) {
    PreparedShape p;
    p.count = shape.count;
    if (shape.count == 0) {
        p.valid = false;
        return p;
    }
    p.minRow = p.maxRow = shape.cells[0].row;
    p.minCol = p.maxCol = shape.cells[0].col;
    for (int i = 0; i < shape.count; ++i) {
        const CellOffset k = shape.cells[i];
        p.cells[i] = k;
        p.minRow = std::min(p.minRow, k.row);
        p.maxRow = std::max(p.maxRow, k.row);
        p.minCol = std::min(p.minCol, k.col);
        p.maxCol = std::max(p.maxCol, k.col);
        for (int j = 0; j < i; ++j)
            if (shape.cells[j] == k) p.valid = false;  // the second copy meets its own mark
    }
    if (p.maxCol - p.minCol >= kGridStride || p.maxRow - p.minRow >= kGridStride) p.valid = false;
    for (int i = 0; i < shape.count && p.valid; ++i) {
        const CellOffset k = shape.cells[i];
        int b = 0;
        while (b < p.bitRows && p.bitRowOffset[b] != k.row) ++b;
        if (b == p.bitRows) {
            p.bitRowOffset[b] = k.row;
            p.bitRowMask[b] = 0;
            ++p.bitRows;
        }
        p.bitRowMask[b] |= static_cast<uint16_t>(1u << (k.col - p.minCol));
        int sc = 0, sr = 0;
        for (int j = 0; j <= i; ++j) {
            sc += shape.cells[j].col == k.col ? 1 : 0;
            sr += shape.cells[j].row == k.row ? 1 : 0;
        }
        p.sameColUpTo[i] = sc;
        p.sameRowUpTo[i] = sr;
    }
    return p;
}

constexpr std::array<int, 11> kColScore = {14, 10, 10, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr std::array<int, 11> kRowScore = {14, 10, 10, 10, 1, 1, 1, 1, 1, 1, 1};

}  // namespace

MoveResult FastPolicyGrid::bestMove(const Shape& shape, int shapeIndex) const {
    MoveResult best;
    const PreparedShape p = prepare(shape);
    if (!p.valid) return best;
    // Anchors run over the whole 10 x 10 grid (on the small board too); the cells must stay on
    // the board.
    const int rowLo = std::max(0, -p.minRow), rowHi = std::min(kGridStride - 1, rows_ - 1 - p.maxRow);
    const int colLo = std::max(0, -p.minCol), colHi = std::min(kGridStride - 1, cols_ - 1 - p.maxCol);
    if (colHi < colLo) return best;
    for (int r = rowLo; r <= rowHi; ++r) {
        // anchors: free cells of this row inside the column range
        uint32_t anchors = static_cast<uint16_t>(~occupied_[r]);
        anchors &= ((1u << (colHi + 1)) - 1) & ~((1u << colLo) - 1);
        while (anchors) {
            const int c = std::countr_zero(anchors);
            anchors &= anchors - 1;
            bool fits = true;
            const int shift = c + p.minCol;
            for (int b = 0; b < p.bitRows && fits; ++b)
                fits = (occupied_[r + p.bitRowOffset[b]] & (p.bitRowMask[b] << shift)) == 0;
            if (!fits) continue;
            int sum = 0;
            for (int i = 0; i < p.count; ++i) {
                const CellOffset k = p.cells[i];
                sum += kColScore[colFree_[c + k.col] - p.sameColUpTo[i]] +
                       kRowScore[rowFree_[r + k.row] - p.sameRowUpTo[i]];
            }
            if (sum > best.score) best = {shapeIndex, r, c, sum};
        }
    }
    return best;
}

MoveResult tryMove(const States& states, const ShapeCatalogue& shapes, int shapeIndex, int rows, int cols) {
    if (shapeIndex < 0 || shapeIndex >= static_cast<int>(shapes.size())) return {};
    return FastPolicyGrid(states, rows, cols).bestMove(shapes[shapeIndex], shapeIndex);
}

std::array<MoveResult, 3> dealPolicyShapes(States& states, const ShapeCatalogue& shapes, bool special, int rows,
                                           int cols) {
    std::array<MoveResult, 3> chosen{};
    const int n = std::min(special ? 38 : 34, static_cast<int>(shapes.size()));
    std::array<bool, 64> used{};
    for (int slot = 0; slot < 3; ++slot) {
        const FastPolicyGrid grid(states, rows, cols);
        MoveResult best;
        for (int s = 1; s < n; ++s) {
            if (used[s]) continue;
            const MoveResult m = grid.bestMove(shapes[s], s);
            if (m.score > best.score) best = m;
        }
        used[best.shape] = true;
        if (best.shape < static_cast<int>(shapes.size()))
            tryMove_(states, shapes[best.shape], rows, cols, best.row, best.col, false);
        chosen[slot] = best;
    }
    return chosen;
}

// ---- policy switch ----

PolicyChoice selectPolicy(const PolicyInputs& in, const RemoteValues& remote) {
    PolicyChoice out;
    if (remote.getBool("use_mode_policy")) {
        const int start = remote.getInt("mode_policy_start");
        const int step = remote.getInt("mode_policy_step");
        const int end = remote.getInt("mode_policy_end");
        const int64_t ceiling = static_cast<int64_t>(start) + static_cast<int64_t>(in.todayPlayTimes) * step;
        if (static_cast<double>(in.rows * in.cols * 9) / 10.0 > in.emptyCells && in.curScore < ceiling &&
            in.curScore < end) {
            out.usePolicy = in.now - in.policyStartTime < remote.getInt("use_policy_time");
        }
        if (!out.usePolicy && !in.reviveAvailable &&
            static_cast<int64_t>(in.curScore) - in.revivePolicyScore <= remote.getInt("mode_policy_revive_bonus"))
            out.usePolicy = true;
    }
    out.special = in.curScore > 100000 ? true : remote.getBool("special_block");
    return out;
}

const std::array<int, 20> randomShapeTable = {0, 1, 2, 3, 4, 5, 6, 7, 8, 17, 18, 19, 20, 21, 22, 23, 23, 24, 25, 38};

int randomDealShape(bool useRemote, bool special, const std::function<int(int)>& randomInt) {
    if (!useRemote) return randomShapeTable[randomInt(20)];
    return randomInt(special ? 38 : 34);
}

FillStep reviveFillStep(States& states, const ShapeCatalogue& shapes, int& fillIndex, int rows, int cols) {
    FillStep out;
    for (;;) {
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
                cancelMove_(states, shape, rows, cols, r, c);
                if (score > 0) {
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
