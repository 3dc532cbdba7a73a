/*
 * Generates splice puzzles from a seed and writes them as JSON. For each level the index gives a
 * piece count and a tier, and tryLevel() draws a figure, trims it, balances its open cells and
 * lets the Partitioner cut it into shapes. generateLevels() repeats this until a candidate is new,
 * has exactly one solution and fits the tray. One random stream runs through all the steps of a
 * level, so adding, dropping or reordering a draw changes the levels a seed produces. Cell values
 * are 0 for empty, 1 for open and 2 for fixed throughout.
 */
#include "Generator.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>

#include "splice/SpliceBoard.h"
#include "splice/SpliceTray.h"

namespace levels {
namespace {

using Grid = std::vector<std::vector<int>>;

// Deterministic on every standard library: only raw mt19937 output is used.
struct Rng {
    std::mt19937 gen;
    explicit Rng(uint32_t seed) : gen(seed) {}
    // Returns 0 to n - 1. For n of 1 or less it returns 0 without taking a number from the stream,
    // so the count of draws depends on the arguments.
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(gen() % static_cast<uint32_t>(n)); }
    // Both ends are included: range(-1, 1) gives -1, 0 or 1.
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    void shuffle(std::vector<T>& v) {
        // Written out because std::shuffle may consume the generator differently from one standard
        // library to another, which would change the levels.
        for (size_t i = v.size(); i > 1; --i) {
            std::swap(v[i - 1], v[below(static_cast<int>(i))]);
        }
    }
};

// Limits for one piece count. The sizes are cells per piece, both included, and multiplied by the
// piece count they bound the open cells of a figure.
struct Tier {
    int minSize;
    int maxSize;
    int fixedPercent;  // chance that a level carries fixed cells
};

Tier tierFor(int pieces) {
    switch (pieces) {
        case 2:
            return {2, 4, 0};
        case 3:
            return {2, 4, 0};
        case 4:
            return {3, 5, 0};
        case 5:
            return {3, 5, 25};
        case 6:
            return {3, 5, 35};
        case 7:
            return {4, 5, 50};
        case 8:
            return {4, 5, 60};
        case 9:
            return {4, 5, 75};
        // Covers 10 pieces, the highest count piecesForLevel() returns.
        default:
            return {4, 5, 85};
    }
}

Grid emptyGrid(int w, int h) {
    return Grid(h, std::vector<int>(w, 0));
}

// Counts open and fixed cells alike, while openCells() counts only those the pieces have to cover.
int countCells(const Grid& g) {
    int n = 0;
    for (const auto& row : g) {
        for (int v : row) {
            n += v != 0;
        }
    }
    return n;
}

// Flood fill from the first filled cell over the four sides; cells that touch only at a corner are
// not joined. An empty figure is reported as not connected. The grid needs at least one row.
bool connected(const Grid& g) {
    const int h = static_cast<int>(g.size()), w = static_cast<int>(g[0].size());
    int sr = -1, sc = -1;
    for (int r = 0; r < h && sr < 0; ++r) {
        for (int c = 0; c < w; ++c) {
            if (g[r][c] != 0) {
                sr = r;
                sc = c;
                break;
            }
        }
    }
    if (sr < 0) {
        return false;
    }
    std::vector<std::vector<bool>> seen(h, std::vector<bool>(w, false));
    std::vector<std::pair<int, int>> todo{{sr, sc}};
    seen[sr][sc] = true;
    int reached = 0;
    while (!todo.empty()) {
        auto [r, c] = todo.back();
        todo.pop_back();
        ++reached;
        const int dr[4] = {-1, 1, 0, 0}, dc[4] = {0, 0, -1, 1};
        for (int d = 0; d < 4; ++d) {
            const int rr = r + dr[d], cc = c + dc[d];
            if (rr >= 0 && cc >= 0 && rr < h && cc < w && !seen[rr][cc] && g[rr][cc] != 0) {
                // Marked when queued, not when taken out, so a cell reachable from two sides is
                // counted once.
                seen[rr][cc] = true;
                todo.push_back({rr, cc});
            }
        }
    }
    return reached == countCells(g);
}

// Cuts away empty border rows and columns.
Grid trimmed(const Grid& g) {
    const int h = static_cast<int>(g.size()), w = static_cast<int>(g[0].size());
    int r0 = h, r1 = -1, c0 = w, c1 = -1;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            if (g[r][c] != 0) {
                r0 = std::min(r0, r);
                r1 = std::max(r1, r);
                c0 = std::min(c0, c);
                c1 = std::max(c1, c);
            }
        }
    }
    // Without a filled cell the bounds were never set, so the grid goes back unchanged.
    if (r1 < 0) {
        return g;
    }
    Grid out = emptyGrid(c1 - c0 + 1, r1 - r0 + 1);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            out[r - r0][c - c0] = g[r][c];
        }
    }
    return out;
}

// ---- silhouettes: a w x h box filled with a recognisable figure (1 = figure, 2 = fixed) ----

using Silhouette = std::function<Grid(Rng&, int w, int h)>;

// Calls inside() with the centre of each cell scaled to -1..1 in both directions, so one formula
// serves boxes of different sizes. y grows downwards: the top row is -1. Five columns give x = -1,
// -0.5, 0, 0.5 and 1; a single column or row gives 0, which avoids a division by zero.
Grid fillBy(int w, int h, const std::function<int(double x, double y)>& inside) {
    Grid g = emptyGrid(w, h);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            // centred coordinates in -1..1
            const double x = w == 1 ? 0.0 : (2.0 * c / (w - 1) - 1.0);
            const double y = h == 1 ? 0.0 : (2.0 * r / (h - 1) - 1.0);
            g[r][c] = inside(x, y);
        }
    }
    return g;
}

Grid rectangle(Rng&, int w, int h) {
    return fillBy(w, h, [](double, double) { return 1; });
}

Grid diamond(Rng&, int w, int h) {
    // The extra 0.01 keeps cells whose sum is exactly 1 from being lost to rounding, such as 2/3 +
    // 1/3 in a box 7 wide.
    return fillBy(w, h, [](double x, double y) { return std::fabs(x) + std::fabs(y) <= 1.01; });
}

Grid disc(Rng&, int w, int h) {
    // A little over 1 so that the edges do not shrink to single cells: in a 7 x 7 box (1, 1/3)
    // gives 1.11 and is in, (1, 2/3) gives 1.44 and is out.
    return fillBy(w, h, [](double x, double y) { return x * x + y * y <= 1.15; });
}

Grid plus(Rng& rng, int w, int h) {
    // Arm half-width of 0.2, 0.3 or 0.4. In a box 9 wide the columns are 0.25 apart, so 0.2 gives
    // an arm one cell thick and 0.3 gives three.
    const double arm = 0.2 + 0.1 * rng.below(3);
    return fillBy(
        w, h, [arm](double x, double y) { return std::fabs(x) <= arm + 0.01 || std::fabs(y) <= arm + 0.01; });
}

Grid cross(Rng&, int w, int h) {
    // A band around both diagonals. In a 7 x 7 box neighbouring cells differ by 0.33, so the band
    // is wide enough to join along cell sides, which connected() requires.
    return fillBy(w, h, [](double x, double y) { return std::fabs(std::fabs(x) - std::fabs(y)) <= 0.45; });
}

Grid heart(Rng&, int w, int h) {
    return fillBy(w, h, [](double x, double y) {
        // Y is negated because rows grow downwards while the heart curve below has its lobes at
        // positive Y. The factors and the shift fit the curve into the box.
        const double X = x * 1.25, Y = -y * 1.3 + 0.25;
        const double a = X * X + Y * Y - 1.0;
        return a * a * a - X * X * Y * Y * Y <= 0.0;
    });
}

Grid pyramid(Rng&, int w, int h) {
    // The half-width runs from 0.05 in the top row, a tip of one cell at odd widths, to 1.05 in
    // the bottom row, the full width.
    return fillBy(w, h, [](double x, double y) { return std::fabs(x) <= (y + 1.0) / 2.0 + 0.05; });
}

Grid arrow(Rng&, int w, int h) {
    return fillBy(w, h, [](double x, double y) {
        // The head widens from the tip to the full width at the middle row; the shaft below keeps
        // a half-width of 0.38.
        if (y <= 0.0) {
            return std::fabs(x) <= (y + 1.0) + 0.05;
        }
        return std::fabs(x) <= 0.38;
    });
}

Grid hourglass(Rng&, int w, int h) {
    return fillBy(w, h, [](double x, double y) { return std::fabs(x) <= std::fabs(y) + 0.3; });
}

Grid house(Rng&, int w, int h) {
    return fillBy(w, h, [](double x, double y) {
        // The roof widens from the tip to the full width at y = -0.2, so it overhangs the walls,
        // which stop at 0.8.
        if (y < -0.2) {
            return std::fabs(x) <= (y + 1.0) / 0.8 + 0.05;
        }
        return std::fabs(x) <= 0.8;
    });
}

Grid ring(Rng& rng, int w, int h) {
    Grid g = fillBy(w, h, [](double, double) { return 1; });
    // The thickness of 2 is drawn only for boxes of at least 7 x 7; smaller ones skip that draw
    // and use 1, which leaves a hole even at the minimum side of 4.
    const int m = w >= 7 && h >= 7 && rng.chance(50) ? 2 : 1;
    const int hole = rng.chance(60) ? 2 : 0;  // the hole is a fixed picture or left out
    for (int r = m; r < h - m; ++r) {
        for (int c = m; c < w - m; ++c) {
            g[r][c] = hole;
        }
    }
    return g;
}

Grid letterT(Rng&, int w, int h) {
    return fillBy(w, h, [](double x, double y) { return y <= -0.45 || std::fabs(x) <= 0.3; });
}

Grid letterU(Rng&, int w, int h) {
    return fillBy(w, h, [](double x, double y) { return y >= 0.45 || std::fabs(x) >= 0.45; });
}

Grid letterH(Rng&, int w, int h) {
    // The bar needs a row with |y| up to 0.25. Four rows lie at -1, -0.33, 0.33 and 1, so no bar
    // appears, the two posts stay apart and tryLevel() drops the figure as unconnected.
    return fillBy(w, h, [](double x, double y) { return std::fabs(y) <= 0.25 || std::fabs(x) >= 0.55; });
}

Grid stairs(Rng&, int w, int h) {
    return fillBy(w, h, [](double x, double y) { return x <= y + 0.3; });
}

Grid wave(Rng&, int w, int h) {
    return fillBy(w, h, [](double x, double y) {
        // One full sine period across the width; the band reaches 0.55 above and below it.
        const double mid = 0.45 * std::sin(x * 3.14159);
        return std::fabs(y - mid) <= 0.55;
    });
}

// Random growth mirrored left to right (and top to bottom when `both`).
Grid mirroredBlob(Rng& rng, int w, int h, bool both) {
    Grid g = emptyGrid(w, h);
    // Only the left half, or the upper left quarter, is grown; for odd sizes it includes the
    // middle line. The target is 55 to 84 percent of that part: 7 x 7 with one mirror gives 4 * 7
    // = 28 cells, so at least 15.
    const int halfW = (w + 1) / 2, halfH = both ? (h + 1) / 2 : h;
    const int want = std::max(2, halfW * halfH * (55 + rng.below(30)) / 100);
    // Growth starts in the innermost corner of that part, next to the mirror lines, so the
    // reflected copies join up into one connected figure.
    std::vector<std::pair<int, int>> cells{{halfH - 1, halfW - 1}};
    g[halfH - 1][halfW - 1] = 1;
    int guard = 0;
    // Attempts that hit the border or a filled cell also count towards the guard, so the loop ends
    // even if the target is not reached and the blob is then smaller.
    while (static_cast<int>(cells.size()) < want && guard++ < 5000) {
        auto [r, c] = cells[rng.below(static_cast<int>(cells.size()))];
        const int d = rng.below(4);
        const int rr = r + (d == 0 ? -1 : d == 1 ? 1 : 0);
        const int cc = c + (d == 2 ? -1 : d == 3 ? 1 : 0);
        if (rr < 0 || cc < 0 || rr >= halfH || cc >= halfW || g[rr][cc] != 0) {
            continue;
        }
        g[rr][cc] = 1;
        cells.push_back({rr, cc});
    }
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            // Copying in place works because the grown part maps onto itself: the cells read here
            // are never changed by the loop.
            const int sr = both && r >= halfH ? h - 1 - r : r;
            const int sc = c >= halfW ? w - 1 - c : c;
            g[r][c] = g[sr][sc];
        }
    }
    return g;
}

// The name ends up in the level's name in the JSON, and tryLevel() compares it with "ring", so
// renaming that entry changes behaviour.
struct Kind {
    const char* name;
    Silhouette make;
    int minSide;  // smallest box that still shows the figure
};

const std::vector<Kind>& kinds() {
    // tryLevel() picks an entry by random index, so adding, removing or reordering entries changes
    // the levels of a given seed.
    static const std::vector<Kind> all = {
        {"rectangle", rectangle, 1},
        {"diamond", diamond, 5},
        {"disc", disc, 5},
        {"plus", plus, 5},
        {"cross", cross, 5},
        {"heart", heart, 7},
        {"pyramid", pyramid, 3},
        {"arrow", arrow, 5},
        {"hourglass", hourglass, 5},
        {"house", house, 5},
        {"ring", ring, 4},
        {"T", letterT, 3},
        {"U", letterU, 3},
        {"H", letterH, 3},
        {"stairs", stairs, 3},
        {"wave", wave, 6},
        {"blob", [](Rng& r, int w, int h) { return mirroredBlob(r, w, h, false); }, 3},
        {"flower", [](Rng& r, int w, int h) { return mirroredBlob(r, w, h, true); }, 5},
    };
    return all;
}

// ---- partition into pieces ----

struct Partitioner {
    const std::vector<Shape>& shapes;
    std::vector<int> usable;  // shape ids with an allowed size
    Grid open;                // 1 = to cover
    int w, h;
    int minSize, maxSize;
    Rng& rng;
    // Calls of run() in the whole search, not the depth; it limits the time spent on a figure that
    // is hard to cut.
    long long nodes = 0;
    long long nodeLimit = 20000;
    // Shape id and position of each piece laid so far, in the order they were laid. After a
    // successful run() it is the solution.
    std::vector<std::pair<int, Placement>> chosen;

    // Tests whether the separate regions of uncovered cells can still be filled by exactly
    // piecesLeft pieces. A piece cannot span two regions, so the fewest and the most pieces each
    // region can take are added up. With sizes 3 to 5, a region of 7 cells needs at least 2 and at
    // most 2 pieces.
    bool componentsFit(const Grid& covered, int piecesLeft) const {
        std::vector<std::vector<bool>> seen(h, std::vector<bool>(w, false));
        int lo = 0, hi = 0;
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                if (open[r][c] != 1 || covered[r][c] || seen[r][c]) {
                    continue;
                }
                int size = 0;
                std::vector<std::pair<int, int>> todo{{r, c}};
                seen[r][c] = true;
                while (!todo.empty()) {
                    auto [y, x] = todo.back();
                    todo.pop_back();
                    ++size;
                    const int dy[4] = {-1, 1, 0, 0}, dx[4] = {0, 0, -1, 1};
                    for (int d = 0; d < 4; ++d) {
                        const int yy = y + dy[d], xx = x + dx[d];
                        if (yy >= 0 && xx >= 0 && yy < h && xx < w && open[yy][xx] == 1 && !covered[yy][xx] &&
                            !seen[yy][xx]) {
                            seen[yy][xx] = true;
                            todo.push_back({yy, xx});
                        }
                    }
                }
                // Not even the smallest piece fits into this region, so the whole branch is dead.
                if (size < minSize) {
                    return false;
                }
                lo += (size + maxSize - 1) / maxSize;
                hi += size / minSize;
            }
        }
        return lo <= piecesLeft && piecesLeft <= hi;
    }

    // Lays one piece and recurses. On success covered and chosen keep the solution; on failure
    // both are back as they were on entry. False can also mean that the node limit was reached, so
    // it does not prove that no partition exists.
    bool run(Grid& covered, int cellsLeft, int piecesLeft) {
        if (++nodes > nodeLimit) {
            return false;
        }
        if (cellsLeft == 0) {
            return piecesLeft == 0;
        }
        // The plain cell counts are compared first because they cost almost nothing; the flood
        // fill runs only when they pass.
        if (piecesLeft == 0 || cellsLeft < piecesLeft * minSize || cellsLeft > piecesLeft * maxSize ||
            !componentsFit(covered, piecesLeft)) {
            return false;
        }
        // The first free cell in reading order has to be covered by some piece, so trying only
        // this cell loses no solution and avoids finding the same partition in several orders.
        int tr = -1, tc = -1;
        for (int r = 0; r < h && tr < 0; ++r) {
            for (int c = 0; c < w; ++c) {
                if (open[r][c] == 1 && !covered[r][c]) {
                    tr = r;
                    tc = c;
                    break;
                }
            }
        }
        // the target is the first free cell, so it must be the shape's reference (top-left) cell
        std::vector<int> order = usable;
        rng.shuffle(order);
        for (int s : order) {
            bool fits = true;
            for (const Cell& cell : shapes[s]) {
                const int r = tr + cell.row, c = tc + cell.col;
                // The column can also fall off the left edge, since a shape's lower rows may reach
                // left of its reference cell. Fixed cells hold 2 and are refused by the test for
                // 1.
                if (r < 0 || c < 0 || r >= h || c >= w || open[r][c] != 1 || covered[r][c]) {
                    fits = false;
                    break;
                }
            }
            if (!fits) {
                continue;
            }
            for (const Cell& cell : shapes[s]) {
                covered[tr + cell.row][tc + cell.col] = 1;
            }
            // The placement is stored as x, y, the reverse of the row, column order used in the
            // grids.
            chosen.push_back({s, {tc, tr}});
            if (run(covered, cellsLeft - static_cast<int>(shapes[s].size()), piecesLeft - 1)) {
                return true;
            }
            chosen.pop_back();
            for (const Cell& cell : shapes[s]) {
                covered[tr + cell.row][tc + cell.col] = 0;
            }
            // Tested after the piece is taken back, so the limit unwinds the recursion without
            // trying the other shapes.
            if (nodes > nodeLimit) {
                return false;
            }
        }
        return false;
    }
};

// Box sizes that suit the piece count: small figures first, 9 x 9 at the end.
std::pair<int, int> boxFor(Rng& rng, int pieces, const Tier& t, bool fixedCells) {
    // Aims at the average piece size: 5 pieces of 3 to 5 cells make 20 cells, or 26 with the extra
    // third for fixed ones. Dividing by 0.72 allows for the empty corners of a figure: 20 / 0.72
    // is about 27.8, so the side is 5, give or take 1.
    const int cells = pieces * (t.minSize + t.maxSize) / 2;
    const int area = fixedCells ? cells * 4 / 3 : cells;
    const double side = std::sqrt(area / 0.72);
    int w = std::clamp(static_cast<int>(std::lround(side)) + rng.range(-1, 1), 2, 9);
    int h = std::clamp(static_cast<int>(std::lround(area / 0.72 / w)) + rng.range(-1, 1), 2, 9);
    return {w, h};
}

// Places the figure in the middle of a 9, 10 or 11 grid, keeping a frame margin when it can.
Grid centred(const Grid& fig) {
    const int fh = static_cast<int>(fig.size()), fw = static_cast<int>(fig[0].size());
    // The grid side has the same parity as the figure's, so the margins are equal on both sides. A
    // width of 6 goes into 10 with 2 free columns each side, 7 into 9 with 1, and 9 into 11 with
    // 1.
    auto side = [](int n) { return n % 2 == 1 ? (n <= 7 ? 9 : 11) : (n <= 8 ? 10 : n); };
    const int W = side(fw), H = side(fh);
    Grid g = emptyGrid(W, H);
    const int ox = (W - fw) / 2, oy = (H - fh) / 2;
    for (int r = 0; r < fh; ++r) {
        for (int c = 0; c < fw; ++c) {
            g[r + oy][c + ox] = fig[r][c];
        }
    }
    return g;
}

bool mirrorSymmetric(const Grid& g) {
    const int w = static_cast<int>(g[0].size());
    for (const auto& row : g) {
        for (int c = 0; c < w; ++c) {
            // Compares only filled against empty, so an open cell opposite a fixed one still
            // counts as symmetric.
            if ((row[c] != 0) != (row[w - 1 - c] != 0)) {
                return false;
            }
        }
    }
    return true;
}

// Marks `count` figure cells as fixed: in mirror pairs on a symmetric figure (a cell on the
// axis only to even out an odd count), anywhere on the others.
void addFixedCells(Rng& rng, Grid& g, int count) {
    const int h = static_cast<int>(g.size()), w = static_cast<int>(g[0].size());
    const bool symmetric = mirrorSymmetric(g);
    std::vector<std::pair<int, int>> candidates;
    for (int r = 0; r < h; ++r) {
        // On a symmetric figure only the left half and the axis are listed, since each cell there
        // brings its mirror partner with it.
        for (int c = 0; c < (symmetric ? (w + 1) / 2 : w); ++c) {
            if (g[r][c] == 1) {
                candidates.push_back({r, c});
            }
        }
    }
    rng.shuffle(candidates);
    for (auto [r, c] : candidates) {
        if (count <= 0) {
            break;
        }
        const int mc = w - 1 - c;
        if (!symmetric) {
            g[r][c] = 2;
            count -= 1;
        } else if (mc != c && count >= 2 && g[r][mc] == 1) {
            g[r][c] = 2;
            g[r][mc] = 2;
            count -= 2;
        } else if (mc == c && count % 2 == 1) {
            g[r][c] = 2;
            count -= 1;
        }
    }
}

int openCells(const Grid& g) {
    int n = 0;
    for (const auto& row : g) {
        for (int v : row) {
            n += v == 1;
        }
    }
    return n;
}

struct Candidate {
    Level level;
    bool ok = false;
};

// Makes one attempt at a level; ok stays false when any step fails, and the caller simply tries
// again with the stream further on. Uniqueness of the solution is not checked here.
Candidate tryLevel(Rng& rng, const std::vector<Shape>& shapes, int pieces, const Tier& t) {
    Candidate out;
    const bool fixedCells = t.fixedPercent > 0 && rng.chance(t.fixedPercent);
    const auto& ks = kinds();
    const Kind& kind = ks[rng.below(static_cast<int>(ks.size()))];
    auto [bw, bh] = boxFor(rng, pieces, t, fixedCells);
    // Raising the box to the figure's smallest side can only enlarge it, so the figure may have
    // too many open cells for the piece count; the checks below deal with that.
    bw = std::max(bw, kind.minSide);
    bh = std::max(bh, kind.minSide);
    if (bw > 9 || bh > 9) {
        return out;
    }
    Grid fig = kind.make(rng, bw, bh);
    if (countCells(fig) == 0 || !connected(fig)) {
        return out;
    }
    fig = trimmed(fig);
    const int lo = pieces * t.minSize, hi = pieces * t.maxSize;
    int open = openCells(fig);
    if (open > hi) {
        // Surplus cells may be turned into fixed ones only on levels meant to have them, or on a
        // ring, which can bring fixed cells of its own.
        if (!fixedCells && kind.name != std::string("ring")) {
            return out;
        }
        // Leaves a number of open cells near the upper limit: 6 pieces of 3 to 5 cells allow 18 to
        // 30, so the target is 24 to 30.
        const int target = rng.range(std::max(lo, hi - pieces), hi);
        addFixedCells(rng, fig, open - target);
        open = openCells(fig);
    } else if (fixedCells && open - 2 >= lo) {
        // Between 1 and 4 fixed cells, and no more than keeps open at or above lo: with open 20
        // and lo 18 it is 1 or 2.
        addFixedCells(rng, fig, rng.range(1, std::min(4, open - lo)));
        open = openCells(fig);
    }
    if (open < lo || open > hi) {
        return out;
    }
    Grid grid = centred(fig);
    Figure figure{static_cast<int>(grid[0].size()), static_cast<int>(grid.size()), grid};

    Partitioner part{shapes, {}, grid, figure.width, figure.height, t.minSize, t.maxSize, rng, 0, 20000, {}};
    for (int s = 0; s < static_cast<int>(shapes.size()); ++s) {
        const int n = static_cast<int>(shapes[s].size());
        if (n >= t.minSize && n <= t.maxSize) {
            part.usable.push_back(s);
        }
    }
    Grid covered = emptyGrid(figure.width, figure.height);
    if (!part.run(covered, open, pieces)) {
        return out;
    }
    auto chosen = part.chosen;
    // The search lays pieces in reading order of the figure; shuffled, their order does not give
    // the solution away. Shape and position move as one pair.
    rng.shuffle(chosen);
    out.level.figure = figure;
    out.level.figureKind = kind.name;
    // pieces[k] and solution[k] belong together, and arrangeTray() keeps them so.
    for (const auto& [s, at] : chosen) {
        out.level.pieces.push_back(s);
        out.level.solution.push_back(at);
    }
    out.ok = true;
    return out;
}

// The tray image of the splice scene ("enginegame/ui/tray_splice.png"); the slots scale with it.
constexpr float kTrayImageWidth = 700.f;
constexpr float kTrayImageHeight = 320.f;

SpliceShapeCells trayCells(const Shape& shape) {
    SpliceShapeCells cells;
    for (const Cell& c : shape) cells.push_back({c.row, c.col});
    return cells;
}

// Orders the pieces (with their solution) so that no two come too close in the tray; false
// when no order does.
bool arrangeTray(Rng& rng, const std::vector<Shape>& shapes, Level& level) {
    // Slot k takes piece k, so changing the order of the pieces is the only way to keep them
    // apart. The dealt order is kept, without further draws, when it already fits.
    const int n = static_cast<int>(level.pieces.size());
    const auto slots = spliceTraySlots(n, {0.f, 0.f}, kTrayImageWidth, kTrayImageHeight);
    std::vector<SpliceShapeCells> asDealt;
    for (int p : level.pieces) asDealt.push_back(trayCells(shapes[p]));
    if (!spliceTrayOverlap(asDealt, slots, kSplicePitch)) {
        return true;
    }
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    rng.shuffle(order);
    std::vector<int> chosen;
    std::vector<bool> used(n, false);
    std::vector<SpliceShapeCells> placed;
    long long steps = 0;
    // Backtracking over the slots in turn: placed holds the shapes in the first slots and chosen
    // their indices. After 100000 steps in total the remaining pieces are skipped, so false can
    // also mean that the search gave up.
    std::function<bool()> fill = [&]() {
        if (static_cast<int>(chosen.size()) == n) return true;
        for (int i : order) {
            if (used[i] || ++steps > 100000) continue;
            placed.push_back(trayCells(shapes[level.pieces[i]]));
            // Only the slots filled so far are passed, so both lists have the same length and a
            // clash is found as soon as it arises.
            const std::vector<SplicePoint> upTo(slots.begin(),
                                                slots.begin() + static_cast<long>(placed.size()));
            if (!spliceTrayOverlap(placed, upTo, kSplicePitch)) {
                used[i] = true;
                chosen.push_back(i);
                if (fill()) return true;
                chosen.pop_back();
                used[i] = false;
            }
            placed.pop_back();
        }
        return false;
    };
    if (!fill()) return false;
    // Built in a copy because the assignments below still read the old order from level.
    Level arranged = level;
    for (int k = 0; k < n; ++k) {
        arranged.pieces[k] = level.pieces[chosen[k]];
        arranged.solution[k] = level.solution[chosen[k]];
    }
    level = arranged;
    return true;
}

std::string joinInts(const std::vector<int>& v, const char* sep) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) {
        s += (i ? sep : "") + std::to_string(v[i]);
    }
    return s;
}

}  // namespace

// Expects an index from 0. The spans add up to 400: indices 0 to 29 have 2 pieces, 30 to 69 have
// 3, and from 360 on it is 10, also past the end of the table.
int piecesForLevel(int index) {
    // levels per piece count, from 2 pieces to 10
    static const int span[9] = {30, 40, 45, 50, 50, 50, 50, 45, 40};
    int start = 0;
    for (int k = 0; k < 9; ++k) {
        if (index < start + span[k]) {
            return k + 2;
        }
        start += span[k];
    }
    return 10;
}

namespace {

// A figure (without its empty border) and the multiset of its pieces.
std::string puzzleKey(const Level& level) {
    // Trimmed and sorted so that the same figure with the same pieces gives one key, wherever it
    // lies in the grid and however its pieces are ordered.
    const Grid figure = trimmed(level.figure.cells);
    std::vector<int> pieces = level.pieces;
    std::sort(pieces.begin(), pieces.end());
    std::string key = joinInts(pieces, "_") + "|";
    for (const auto& row : figure) key += joinInts(row, "") + "/";
    return key;
}

}  // namespace

std::vector<Level> generateLevels(const std::vector<Shape>& shapes, uint32_t seed, int count) {
    std::vector<Level> out;
    std::set<std::string> puzzles;  // every level a puzzle of its own
    for (int i = 0; i < count; ++i) {
        // each level has its own stream, so changing one level leaves the others alone
        Rng rng(seed + 7919u * static_cast<uint32_t>(i));
        const int pieces = piecesForLevel(i);
        const Tier t = tierFor(pieces);
        Level level;
        // If no attempt passes, the default Level is stored, so out has count entries and entry i
        // belongs to level index i.
        for (int guard = 0; guard < 20000; ++guard) {
            Candidate c = tryLevel(rng, shapes, pieces, t);
            // Known puzzles are dropped before the costlier solver runs. The set spans the levels
            // of this call, so a puzzle used earlier sends a later level on to its next attempt.
            if (!c.ok || puzzles.count(puzzleKey(c.level)) > 0) {
                continue;
            }
            c.level.solutionCount = solve(c.level.figure, shapes, c.level.pieces, 2).solutions;
            // The tray is arranged last, only for puzzles with one solution. It reorders the
            // pieces but leaves the key unchanged, because the key sorts them.
            if (c.level.solutionCount != 1 || !arrangeTray(rng, shapes, c.level)) {
                continue;
            }
            level = c.level;
            puzzles.insert(puzzleKey(level));
            break;
        }
        out.push_back(level);
    }
    return out;
}

// Writes one object per level, numbered from 1 in its name. SelectBlockStartXY lists x,y pairs in
// the same order as the ids in SelectModes_, so the two have to be read side by side.
std::string levelsJson(const std::vector<Level>& levels) {
    rapidjson::StringBuffer text;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(text);
    w.SetIndent(' ', 1);
    w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    auto string = [&](const char* key, const std::string& value) {
        w.Key(key);
        w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    };
    auto integer = [&](const char* key, int value) {
        w.Key(key);
        w.Int(value);
    };
    w.StartArray();
    for (size_t i = 0; i < levels.size(); ++i) {
        const Level& l = levels[i];
        std::vector<int> all = l.pieces;
        // unique() removes only neighbouring duplicates, so the ids are sorted first: pieces 7, 3,
        // 7 give "7_3_7" in SelectModes_ and "3_7" in AllModes_.
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        std::string solution, rows;
        for (size_t p = 0; p < l.solution.size(); ++p) {
            solution +=
                (p ? "_" : "") + std::to_string(l.solution[p].x) + "," + std::to_string(l.solution[p].y);
        }
        int fixedCount = 0, openCount = 0;
        for (int r = 0; r < l.figure.height; ++r) {
            // Rows are separated by commas, cells by nothing, which works because each cell value
            // is a single digit.
            rows += r ? "," : "";
            for (int c = 0; c < l.figure.width; ++c) {
                rows += std::to_string(l.figure.cells[r][c]);
                fixedCount += l.figure.cells[r][c] == 2;
                openCount += l.figure.cells[r][c] == 1;
            }
        }
        w.StartObject();
        string("Name_", "level_" + std::to_string(i + 1) + "_" + l.figureKind);
        integer("Width_", l.figure.width);
        integer("Height_", l.figure.height);
        string("SelectModes_", joinInts(l.pieces, "_"));
        string("AllModes_", joinInts(all, "_"));
        string("blockStartXY", "");
        string("SelectBlockStartXY", solution);
        integer("FillNumber", openCount);
        w.Key("IsFillBox");
        w.Bool(fixedCount > 0);
        string("DataString", rows);
        // column by column, each from the top row down
        w.Key("DataArray_");
        w.StartArray();
        // The loops are swapped compared with DataString above, so the outer index here is the
        // column.
        for (int c = 0; c < l.figure.width; ++c) {
            w.StartArray();
            for (int r = 0; r < l.figure.height; ++r) {
                w.Int(l.figure.cells[r][c]);
            }
            w.EndArray();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    return std::string(text.GetString(), text.GetSize()) + "\n";
}

}  // namespace levels
