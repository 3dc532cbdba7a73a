/*
 * Finds the full rows and columns of a board and names the praise for their number. detectLines
 * looks only at lines through a piece's cells and counts preview shadows as filled, while
 * findFullLines scans the whole board by id alone. Both flag row r at r and column c at rows + c,
 * so rows and cols together must not exceed the 20 flags. The board is only read.
 */
#include "puzzle/LineRules.h"

#include <algorithm>

namespace puzzle {

// Equals lines.size() after detectLines, which sets a flag and adds a line together.
int LineDetection::lineCount() const {
    int n = 0;
    for (unsigned char f : flags) n += f ? 1 : 0;
    return n;
}

namespace {

// Indices around `center`: center-1, center, center-2, center+1, ... skipping those off 0..size-1.
std::vector<int> aroundOrder(int center, int size) {
    std::vector<int> order;
    // For center 2 and size 5 the order is 1, 2, 0, 3, 4. The loop ends once both sides are off
    // the board, so each index appears exactly once, even for a center outside the range.
    for (int k = 0; center - 1 - k >= 0 || center + k < size; ++k) {
        const int left = center - 1 - k;
        const int right = center + k;
        if (left >= 0 && left < size) order.push_back(left);
        if (right >= 0 && right < size) order.push_back(right);
    }
    return order;
}

}  // namespace

LineDetection detectLines(const LineBoard& board, int rows, int cols, const std::vector<CellOffset>& pieceCells) {
    LineDetection out;
    auto cellAt = [&](int r, int c) -> const LineCell& { return board[r * kGridStride + c]; };
    for (const CellOffset& p : pieceCells) {
        const int d = p.row;
        const int b = p.col;
        // Row and column are checked separately, so a piece cell off the board one way can still
        // complete a line the other way.
        if (d >= 0 && d < rows) {
            bool full = true;
            for (int c = 0; c < cols && full; ++c) full = countsAsFilled(cellAt(d, c));
            if (full) {
                out.any = true;
                FoundLine line{true, d, {}};
                for (int c : aroundOrder(b, cols)) line.cells.push_back({d, c});
                out.marked.push_back(line);
                // Three piece cells in one full row add three entries to marked, each ordered
                // around its own cell, but only the first reaches lines.
                if (!out.flags[d]) {
                    out.flags[d] = 1;
                    out.lines.push_back(line);
                }
            }
        }
        if (b >= 0 && b < cols) {
            bool full = true;
            for (int r = 0; r < rows && full; ++r) full = countsAsFilled(cellAt(r, b));
            if (full) {
                out.any = true;
                FoundLine line{false, b, {}};
                for (int r : aroundOrder(d, rows)) line.cells.push_back({r, b});
                out.marked.push_back(line);
                if (!out.flags[rows + b]) {
                    out.flags[rows + b] = 1;
                    out.lines.push_back(line);
                }
            }
        }
    }
    return out;
}

BoardLines findFullLines(const BoardIds& board) {
    BoardLines out;
    for (int r = 0; r < board.rows; ++r) {
        bool full = true;
        for (int c = 0; c < board.cols && full; ++c) full = board.at(r, c) != kCellEmpty;
        if (full) {
            out.flags[r] = 1;
            ++out.count;
        }
    }
    for (int c = 0; c < board.cols; ++c) {
        bool full = true;
        for (int r = 0; r < board.rows && full; ++r) full = board.at(r, c) != kCellEmpty;
        if (full) {
            out.flags[board.rows + c] = 1;
            ++out.count;
        }
    }
    return out;
}

const char* praiseAnimation(int lines) {
    static const char* const kNames[] = {"good", "great", "awesome", "excellent", "perfect", "amazing"};
    // Two lines pick index 0, "good"; seven or more pick index 5, "amazing", so the cap keeps the
    // index inside the table.
    const int k = std::min(lines, 7);
    if (k < 2) return nullptr;
    return kNames[k - 2];
}

}  // namespace puzzle
