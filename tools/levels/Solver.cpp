/*
 * Finds exact covers of a figure's open cells by a given set of pieces, and checks a finished
 * cover separately. The solver turns the grid into a 128-bit mask, lists every legal position of
 * each distinct shape, then backtracks, always filling the lowest free cell next. Counting stops
 * at the caller's limit, and the first cover found is kept with one placement per piece. The
 * checker shares none of the masks or search state, so it can confirm a stored solution
 * independently.
 */
#include "Solver.h"

#include <map>

namespace levels {
namespace {

using Mask = unsigned __int128;

// The mask must not be zero, since counting trailing zeros of zero is undefined. Bit r * width + c
// stands for a cell, so the lowest bit is the first cell in reading order.
int lowestBit(Mask m) {
    const uint64_t lo = static_cast<uint64_t>(m);
    if (lo != 0) {
        return __builtin_ctzll(lo);
    }
    return 64 + __builtin_ctzll(static_cast<uint64_t>(m >> 64));
}

// The mask holds absolute grid cells, while the placement holds where the shape's reference cell
// lies, x being the column.
struct Option {
    Mask mask;
    Placement at;
};

// Equal pieces are pooled into one kind with a counter, so swapping two of them does not count as
// another solution.
struct Search {
    Mask open = 0;
    std::vector<int> kinds;                                 // distinct shape ids
    std::vector<int> left;                                  // pieces left per kind
    std::vector<std::vector<std::vector<Option>>> options;  // [kind][lowest cell]
    long long limit = 1;
    SolveResult result;
    std::vector<std::pair<int, Placement>> stack;  // (kind, placement)

    // Cells before the target are closed or already covered, so whichever piece fills the target
    // must have it as its own lowest cell. Looking only at options filed under that cell therefore
    // misses nothing and reaches each cover once.
    void run(Mask covered, int piecesLeft) {
        ++result.nodes;
        const Mask free = open & ~covered;
        if (free == 0) {
            if (piecesLeft == 0) {
                if (result.solutions == 0) {
                    record();
                }
                ++result.solutions;
            }
            return;
        }
        if (piecesLeft == 0) {
            return;
        }
        const int target = lowestBit(free);
        for (size_t k = 0; k < kinds.size() && result.solutions < limit; ++k) {
            if (left[k] == 0) {
                continue;
            }
            for (const Option& o : options[k][target]) {
                if ((o.mask & covered) != 0) {
                    continue;
                }
                // The counter and stack are restored before the limit test, so they are balanced
                // even on an early exit. The covered mask is passed by value and needs no undo.
                --left[k];
                stack.push_back({static_cast<int>(k), o.at});
                run(covered | o.mask, piecesLeft - 1);
                stack.pop_back();
                ++left[k];
                if (result.solutions >= limit) {
                    return;
                }
            }
        }
    }

    std::vector<int> order;  // piece index -> kind, for recording
    // The stack follows the order of filling, not the tray, so placements are dealt back by kind.
    // For pieces {7, 3, 7} the order is {0, 1, 0}: pieces 0 and 2 take the first and second
    // placement of kind 0.
    void record() {
        std::vector<std::vector<Placement>> byKind(kinds.size());
        for (const auto& [k, at] : stack) {
            byKind[k].push_back(at);
        }
        result.firstSolution.assign(order.size(), {});
        std::vector<size_t> used(kinds.size(), 0);
        for (size_t i = 0; i < order.size(); ++i) {
            result.firstSolution[i] = byKind[order[i]][used[order[i]]++];
        }
    }
};

bool inside(const Figure& f, int r, int c) {
    return r >= 0 && c >= 0 && r < f.height && c < f.width;
}

}  // namespace

SolveResult solve(const Figure& figure, const std::vector<Shape>& shapes, const std::vector<int>& pieces,
                  long long limit) {
    Search s;
    s.limit = limit;
    const int cellCount = figure.width * figure.height;
    // One bit per grid cell must fit the mask: 11 by 11 needs 121 bits, while 11 by 12 would need
    // 132.
    if (cellCount > 128 || pieces.empty()) {
        return s.result;
    }
    int openCells = 0;
    for (int r = 0; r < figure.height; ++r) {
        for (int c = 0; c < figure.width; ++c) {
            if (figure.cells[r][c] == 1) {
                s.open |= Mask(1) << (r * figure.width + c);
                ++openCells;
            }
        }
    }
    std::map<int, int> kindOf;
    int pieceCells = 0;
    for (int p : pieces) {
        if (p < 0 || p >= static_cast<int>(shapes.size())) {
            return s.result;
        }
        pieceCells += static_cast<int>(shapes[p].size());
        auto [it, added] = kindOf.try_emplace(p, static_cast<int>(s.kinds.size()));
        if (added) {
            s.kinds.push_back(p);
            s.left.push_back(0);
        }
        ++s.left[it->second];
        s.order.push_back(it->second);
    }
    // An exact cover needs equal areas, so a mismatch ends here without any search.
    if (pieceCells != openCells) {
        return s.result;
    }
    s.options.assign(s.kinds.size(), std::vector<std::vector<Option>>(cellCount));
    for (size_t k = 0; k < s.kinds.size(); ++k) {
        const Shape& shape = shapes[s.kinds[k]];
        for (int r = 0; r < figure.height; ++r) {
            for (int c = 0; c < figure.width; ++c) {
                Mask m = 0;
                bool fits = true;
                for (const Cell& cell : shape) {
                    const int rr = r + cell.row, cc = c + cell.col;
                    if (!inside(figure, rr, cc) || figure.cells[rr][cc] != 1) {
                        fits = false;
                        break;
                    }
                    m |= Mask(1) << (rr * figure.width + cc);
                }
                if (fits) {
                    // Filed under the lowest covered cell, which need not be the reference cell.
                    // On a grid 9 wide, cells (0, 0) and (-1, 1) placed at row 1, column 0 set
                    // bits 9 and 1, so the option goes under 1.
                    s.options[k][lowestBit(m)].push_back({m, {c, r}});
                }
            }
        }
    }
    s.run(0, static_cast<int>(pieces.size()));
    return s.result;
}

// Stops at the first violation and describes it in why, which may be null and is left alone on
// success.
bool verifySolution(const Figure& figure, const std::vector<Shape>& shapes, const std::vector<int>& pieces,
                    const std::vector<Placement>& placements, std::string* why) {
    auto fail = [why](std::string text) {
        if (why != nullptr) {
            *why = std::move(text);
        }
        return false;
    };
    // Checked first because the loop below indexes placements by piece.
    if (placements.size() != pieces.size()) {
        return fail("placement count " + std::to_string(placements.size()) + " for " +
                    std::to_string(pieces.size()) + " pieces");
    }
    std::vector<std::vector<int>> cover(figure.height, std::vector<int>(figure.width, 0));
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i] < 0 || pieces[i] >= static_cast<int>(shapes.size())) {
            return fail("piece " + std::to_string(i) + " names no shape");
        }
        for (const Cell& cell : shapes[pieces[i]]) {
            const int r = placements[i].y + cell.row, c = placements[i].x + cell.col;
            // The bounds test must precede the reads of figure.cells and cover.
            if (!inside(figure, r, c)) {
                return fail("piece " + std::to_string(i) + " leaves the figure");
            }
            if (figure.cells[r][c] != 1) {
                return fail("piece " + std::to_string(i) + " covers a cell that is not open");
            }
            if (++cover[r][c] > 1) {
                return fail("cell " + std::to_string(c) + "," + std::to_string(r) + " covered twice");
            }
        }
    }
    // Overlaps and stray cells are already ruled out, so only gaps remain to be found.
    for (int r = 0; r < figure.height; ++r) {
        for (int c = 0; c < figure.width; ++c) {
            if (figure.cells[r][c] == 1 && cover[r][c] == 0) {
                return fail("open cell " + std::to_string(c) + "," + std::to_string(r) + " left uncovered");
            }
        }
    }
    return true;
}

}  // namespace levels
