// The mesh starts as the outline of the texels that can show, grown by a little slack, traced
// along texel edges. Its corners are then dropped one at a time, the one changing the least
// area first: a corner may go when the triangle it leaves out holds none of the texels that
// must be covered, or when the triangle it takes in stays within the slack, and no other corner
// lies in that triangle (so outlines never cross). What is left is cut into triangles by
// clipping ears. All of it on whole texel corners, so every test is exact.

#include "engine/render/CoverMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <queue>

namespace engine {

namespace {
// The outline starts this many texels out from what must be covered; taking in area, it may
// reach this many more.
constexpr int kStartSlack = 1;
constexpr int kReachSlack = 2;
// Beyond these the outline is too complex to be worth a mesh (ear clipping grows as the square).
constexpr size_t kMaxRingPoints = 800;
constexpr size_t kMaxPoints = 4000;
constexpr int kGridCell = 16;

using Point = CoverMesh::Point;

long long cross(Point a, Point b, Point c) {
    return static_cast<long long>(b.x - a.x) * (c.y - b.y) - static_cast<long long>(b.y - a.y) * (c.x - b.x);
}

struct Mask {
    int w = 0, h = 0;
    std::vector<uint8_t> bits;
    Mask(int width, int height) : w(width), h(height), bits(static_cast<size_t>(width) * height, 0) {}
    bool get(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h && bits[static_cast<size_t>(y) * w + x] != 0;
    }
    void set(int x, int y, bool on) { bits[static_cast<size_t>(y) * w + x] = on ? 1 : 0; }
};

// o[i] |= in[i] for n bytes, eight at a time.
void orInto(uint8_t* o, const uint8_t* in, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t a, b;
        std::memcpy(&a, o + i, 8);
        std::memcpy(&b, in + i, 8);
        a |= b;
        std::memcpy(o + i, &a, 8);
    }
    for (; i < n; ++i) o[i] |= in[i];
}

// Set where any cell within r (either way, along both axes) is set.
Mask dilate(const Mask& m, int r) {
    Mask rows(m.w, m.h), out(m.w, m.h);
    const size_t w = static_cast<size_t>(m.w);
    for (int y = 0; y < m.h; ++y) {
        const uint8_t* in = &m.bits[y * w];
        uint8_t* o = &rows.bits[y * w];
        for (int d = -r; d <= r; ++d) {
            const int from = std::max(0, -d), to = std::min(m.w, m.w - d);
            if (from < to) orInto(o + from, in + from + d, static_cast<size_t>(to - from));
        }
    }
    for (int y = 0; y < m.h; ++y)
        for (int from = std::max(0, y - r); from <= std::min(m.h - 1, y + r); ++from)
            orInto(&out.bits[y * w], &rows.bits[from * w], w);
    return out;
}

Mask crop(const Mask& m, int x0, int y0, int w, int h) {
    Mask out(w, h);
    for (int y = 0; y < h; ++y)
        std::copy_n(&m.bits[static_cast<size_t>(y + y0) * m.w + x0], w,
                    &out.bits[static_cast<size_t>(y) * w]);
    return out;
}

// Fills the clear cells inside an outline that runs the other way round (a hole's), from the
// clear cell beside its first edge.
void fillHole(Mask& m, const std::vector<Point>& hole) {
    const Point p = hole[0], q = hole[1];
    // the clear side of an edge, as the outlines are traced
    const Point seed = q.x < p.x   ? Point{p.x - 1, p.y - 1}
                       : q.x > p.x ? Point{p.x, p.y}
                       : q.y > p.y ? Point{p.x - 1, p.y}
                                   : Point{p.x, p.y - 1};
    std::vector<Point> stack;
    auto reach = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= m.w || y >= m.h || m.bits[static_cast<size_t>(y) * m.w + x]) return;
        m.bits[static_cast<size_t>(y) * m.w + x] = 1;
        stack.push_back({x, y});
    };
    reach(seed.x, seed.y);
    while (!stack.empty()) {
        const Point c = stack.back();
        stack.pop_back();
        reach(c.x - 1, c.y), reach(c.x + 1, c.y), reach(c.x, c.y - 1), reach(c.x, c.y + 1);
    }
}

// Joins texels that touch only at a corner, so that every outline is a simple polygon.
bool joinCorners(Mask& m) {
    bool changed = false;
    for (int y = 0; y + 1 < m.h; ++y) {
        uint8_t* top = &m.bits[static_cast<size_t>(y) * m.w];
        uint8_t* bottom = top + m.w;
        for (int x = 0; x + 1 < m.w; ++x) {
            if (x + 9 <= m.w) {  // eight corners at once, most often none of them a pinch
                uint64_t a, b, c, d;
                std::memcpy(&a, top + x, 8), std::memcpy(&b, top + x + 1, 8);
                std::memcpy(&c, bottom + x, 8), std::memcpy(&d, bottom + x + 1, 8);
                if ((~(a ^ d) & ~(b ^ c) & (a ^ b) & 0x0101010101010101ull) == 0) {
                    x += 7;
                    continue;
                }
            }
            const bool a = top[x], b = top[x + 1], c = bottom[x], d = bottom[x + 1];
            if (a == d && b == c && a != b) {
                (a ? top[x + 1] : top[x]) = 1;
                changed = true;
            }
        }
    }
    return changed;
}

// The outlines of the set cells along cell edges, with the set cells on one side: each a loop of
// its corners, every point where it turns.
std::vector<std::vector<Point>> traceOutlines(const Mask& mask) {
    Mask m(mask.w + 2, mask.h + 2);  // a clear cell all round: no test of the bounds below
    for (int y = 0; y < mask.h; ++y)
        std::copy_n(&mask.bits[static_cast<size_t>(y) * mask.w], mask.w,
                    &m.bits[static_cast<size_t>(y + 1) * m.w + 1]);
    auto set = [&](int x, int y) { return m.bits[static_cast<size_t>(y + 1) * m.w + x + 1] != 0; };
    const int pw = mask.w + 1;
    enum : uint8_t { kNone, kLeft, kRight, kUp, kDown };
    std::vector<uint8_t> out(static_cast<size_t>(pw) * (mask.h + 1), kNone);
    auto at = [&](int x, int y) -> uint8_t& { return out[static_cast<size_t>(y) * pw + x]; };
    auto eight = [&](int x, int y) {  // the cells (x .. x + 7, y)
        uint64_t v;
        std::memcpy(&v, &m.bits[static_cast<size_t>(y + 1) * m.w + x + 1], 8);
        return v;
    };
    constexpr uint64_t kAllSet = 0x0101010101010101ull;
    for (int y = 0; y < mask.h; ++y) {
        for (int x = 0; x < mask.w; ++x) {
            // eight cells at once where none is set, or all are and so are the cells around them
            if (x + 9 <= mask.w) {
                const uint64_t row = eight(x, y);
                if (row == 0 || (row == kAllSet && eight(x, y - 1) == kAllSet && eight(x, y + 1) == kAllSet &&
                                 set(x - 1, y) && set(x + 8, y))) {
                    x += 7;
                    continue;
                }
            }
            if (!set(x, y)) continue;
            if (!set(x, y - 1)) at(x + 1, y) = kLeft;
            if (!set(x, y + 1)) at(x, y + 1) = kRight;
            if (!set(x - 1, y)) at(x, y) = kDown;
            if (!set(x + 1, y)) at(x + 1, y + 1) = kUp;
        }
    }
    std::vector<std::vector<Point>> loops;
    for (int sy = 0; sy <= mask.h; ++sy) {
        for (int sx = 0; sx <= mask.w; ++sx) {
            if (uint64_t none = 0; sx + 8 <= pw && std::memcmp(&at(sx, sy), &none, 8) == 0) {
                sx += 7;
                continue;
            }
            if (at(sx, sy) == kNone) continue;
            std::vector<Point> walk;
            int x = sx, y = sy;
            uint8_t last = kNone;
            while (at(x, y) != kNone) {
                const uint8_t d = at(x, y);
                if (d != last) walk.push_back({x, y});
                last = d;
                at(x, y) = kNone;
                x += d == kLeft ? -1 : d == kRight ? 1 : 0;
                y += d == kUp ? -1 : d == kDown ? 1 : 0;
            }
            // the start is a corner only if the walk turns there
            if (walk.size() > 1 && cross(walk.back(), walk.front(), walk[1]) == 0) walk.erase(walk.begin());
            loops.push_back(std::move(walk));
        }
    }
    return loops;
}

// Visits the cells whose inside a triangle's inside overlaps, row by row; stops when visit says so.
template <class Visit>
bool anyCellUnder(Point a, Point b, Point c, Visit visit) {
    const Point p[3] = {a, b, c};
    const int y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
    for (int y = y0; y < y1; ++y) {
        double lo = 1e30, hi = -1e30;
        for (int i = 0; i < 3; ++i) {
            const Point s = p[i], e = p[(i + 1) % 3];
            if (s.y >= y && s.y <= y + 1) lo = std::min(lo, double(s.x)), hi = std::max(hi, double(s.x));
            if (s.y == e.y) continue;
            for (int row : {y, y + 1}) {
                if (row < std::min(s.y, e.y) || row > std::max(s.y, e.y)) continue;
                const double x = s.x + double(row - s.y) * (e.x - s.x) / (e.y - s.y);
                lo = std::min(lo, x), hi = std::max(hi, x);
            }
        }
        const int first = static_cast<int>(std::floor(lo + 1e-9)),
                  last = static_cast<int>(std::ceil(hi - 1e-9));
        for (int x = first; x < last; ++x)
            if (visit(x, y)) return true;
    }
    return false;
}

bool inClosedTriangle(Point p, Point a, Point b, Point c) {
    if (p.x < std::min({a.x, b.x, c.x}) || p.x > std::max({a.x, b.x, c.x}) ||
        p.y < std::min({a.y, b.y, c.y}) || p.y > std::max({a.y, b.y, c.y}))
        return false;
    const long long d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

// The corners of every outline, linked in loops, with a grid to find those near a triangle.
class Outlines {
public:
    Outlines(const std::vector<std::vector<Point>>& loops, int w, int h)
        : columns_(w / kGridCell + 1),
          rows_(h / kGridCell + 1),
          grid_(static_cast<size_t>(columns_) * rows_) {
        for (const auto& loop : loops) {
            const int first = static_cast<int>(nodes_.size()), n = static_cast<int>(loop.size());
            for (int i = 0; i < n; ++i) {
                const int id = first + i;
                nodes_.push_back(
                    {loop[i], first + (i + n - 1) % n, first + (i + 1) % n, static_cast<int>(sizes_.size())});
                cell(loop[i]).push_back(id);
            }
            sizes_.push_back(n);
        }
    }
    struct Node {
        Point p;
        int prev, next, loop;
        bool alive = true;
        unsigned version = 0;
    };
    std::vector<Node>& nodes() { return nodes_; }
    int loopSize(int node) const { return sizes_[nodes_[node].loop]; }
    // Whether a corner other than the three lies in the closed triangle.
    bool anyCornerIn(int u, int v, int w) {
        const Point a = nodes_[u].p, b = nodes_[v].p, c = nodes_[w].p;
        const int c0 = std::min({a.x, b.x, c.x}) / kGridCell, c1 = std::max({a.x, b.x, c.x}) / kGridCell;
        const int r0 = std::min({a.y, b.y, c.y}) / kGridCell, r1 = std::max({a.y, b.y, c.y}) / kGridCell;
        for (int r = r0; r <= r1; ++r)
            for (int col = c0; col <= c1; ++col)
                for (int id : grid_[static_cast<size_t>(r) * columns_ + col])
                    if (id != u && id != v && id != w && inClosedTriangle(nodes_[id].p, a, b, c)) return true;
        return false;
    }
    void remove(int id) {
        Node& n = nodes_[id];
        n.alive = false;
        nodes_[n.prev].next = n.next;
        nodes_[n.next].prev = n.prev;
        --sizes_[n.loop];
        auto& list = cell(n.p);
        list.erase(std::find(list.begin(), list.end(), id));
    }

private:
    std::vector<int>& cell(Point p) {
        return grid_[static_cast<size_t>(p.y / kGridCell) * columns_ + p.x / kGridCell];
    }
    int columns_, rows_;
    std::vector<std::vector<int>> grid_;
    std::vector<Node> nodes_;
    std::vector<int> sizes_;
};

// Drops corners while that keeps `must` covered and stays within `may`.
void simplify(Outlines& outlines, const Mask& must, const Mask& may, int orientation) {
    auto& nodes = outlines.nodes();
    struct Entry {
        long long area;
        int node;
        unsigned version;
        bool operator>(const Entry& o) const { return area > o.area; }
    };
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    auto push = [&](int id) {
        const auto& n = nodes[id];
        queue.push({std::llabs(cross(nodes[n.prev].p, n.p, nodes[n.next].p)), id, n.version});
    };
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) push(i);
    while (!queue.empty()) {
        const Entry e = queue.top();
        queue.pop();
        const auto& n = nodes[e.node];
        if (!n.alive || n.version != e.version || outlines.loopSize(e.node) <= 3) continue;
        const Point u = nodes[n.prev].p, v = n.p, w = nodes[n.next].p;
        const long long turn = cross(u, v, w) * orientation;
        if (turn > 0 && anyCellUnder(u, v, w, [&](int x, int y) { return must.get(x, y); })) continue;
        if (turn < 0 && anyCellUnder(u, v, w, [&](int x, int y) { return !may.get(x, y); })) continue;
        if (outlines.anyCornerIn(n.prev, e.node, n.next)) continue;
        const int before = n.prev, after = n.next;
        outlines.remove(e.node);
        ++nodes[before].version, ++nodes[after].version;
        push(before), push(after);
    }
}

// Cuts a simple polygon (turning the way `orientation` says) into triangles of its own corners.
bool clipEars(std::vector<int> ring, const std::vector<Point>& points, int orientation,
              std::vector<uint16_t>& triangles) {
    auto emit = [&](int a, int b, int c) {
        triangles.insert(triangles.end(),
                         {static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c)});
    };
    size_t k = 0, misses = 0;
    while (ring.size() > 3) {
        const size_t n = ring.size();
        if (misses == n) return false;  // no ear left: not a simple polygon
        k %= n;
        const int p = ring[(k + n - 1) % n], c = ring[k], q = ring[(k + 1) % n];
        bool ear = cross(points[p], points[c], points[q]) * orientation > 0;
        for (size_t i = 0; i < n && ear; ++i) {
            const int m = ring[i];
            ear = m == p || m == c || m == q || !inClosedTriangle(points[m], points[p], points[c], points[q]);
        }
        if (!ear) {
            ++misses, ++k;
            continue;
        }
        emit(p, c, q);
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
        misses = 0;
    }
    if (cross(points[ring[0]], points[ring[1]], points[ring[2]]) != 0) emit(ring[0], ring[1], ring[2]);
    return true;
}
}  // namespace

std::optional<CoverMesh> buildCoverMesh(const Image& image, int x, int y, int w, int h) {
    if (image.empty() || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > image.width || y + h > image.height)
        return std::nullopt;
    // Alpha above zero, a margin around the rectangle included: the texels there are read by
    // the filtering at its edges.
    const int margin = 1 + kStartSlack + kReachSlack;
    Mask shows(w + 2 * margin, h + 2 * margin);
    const int i0 = std::max(0, margin - x), i1 = std::min(shows.w, image.width - x + margin);
    for (int j = std::max(0, margin - y); j < std::min(shows.h, image.height - y + margin); ++j) {
        const uint8_t* alpha = image.pixel(x - margin + i0, y - margin + j) + 3;
        uint8_t* row = &shows.bits[static_cast<size_t>(j) * shows.w];
        for (int i = i0; i < i1; ++i, alpha += 4) row[i] = *alpha != 0;
    }
    // A sample can show something within a texel of such a texel's middle: covering the texel
    // and its eight neighbours covers that.
    const Mask near = dilate(shows, 1), start = dilate(near, kStartSlack);
    const Mask must = crop(near, margin, margin, w, h);
    Mask area = crop(start, margin, margin, w, h);
    Mask may = crop(dilate(start, kReachSlack), margin, margin, w, h);

    // The outlines, with the holes filled in: one polygon for each part.
    auto doubleArea = [](const std::vector<Point>& loop) {
        long long a = 0;
        for (size_t i = 0; i < loop.size(); ++i) {
            const Point p = loop[i], q = loop[(i + 1) % loop.size()];
            a += static_cast<long long>(p.x) * q.y - static_cast<long long>(q.x) * p.y;
        }
        return a;
    };
    std::vector<std::vector<Point>> loops;
    int orientation = 1;
    for (;;) {
        while (joinCorners(area)) {
        }
        loops = traceOutlines(area);
        if (loops.empty()) return CoverMesh{};
        // the first outline found, from the top-left, is an outer one
        orientation = doubleArea(loops[0]) > 0 ? 1 : -1;
        bool holes = false;
        for (const auto& loop : loops)
            if (doubleArea(loop) * orientation < 0) fillHole(area, loop), holes = true;
        if (!holes) break;
    }
    for (size_t i = 0; i < may.bits.size(); ++i) may.bits[i] |= area.bits[i];
    CoverMesh mesh;

    Outlines outlines(loops, w, h);
    simplify(outlines, must, may, orientation);
    auto& nodes = outlines.nodes();
    std::vector<int> index(nodes.size(), -1);
    std::vector<std::vector<int>> rings;
    for (int start = 0; start < static_cast<int>(nodes.size()); ++start) {
        if (!nodes[start].alive || index[start] >= 0) continue;
        std::vector<int> ring;
        for (int id = start; index[id] < 0; id = nodes[id].next) {
            index[id] = static_cast<int>(mesh.points.size());
            ring.push_back(index[id]);
            mesh.points.push_back({nodes[id].p.x + x, nodes[id].p.y + y});
        }
        if (ring.size() > kMaxRingPoints || mesh.points.size() > kMaxPoints) return std::nullopt;
        rings.push_back(std::move(ring));
    }
    for (auto& ring : rings) {
        // corners on a straight line are left out, or ears along it would not be clipped
        for (bool dropped = true; dropped && ring.size() > 3;) {
            dropped = false;
            for (size_t i = 0; i < ring.size() && ring.size() > 3; ++i) {
                const size_t n = ring.size();
                if (cross(mesh.points[ring[(i + n - 1) % n]], mesh.points[ring[i]],
                          mesh.points[ring[(i + 1) % n]]) == 0) {
                    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                    dropped = true;
                }
            }
        }
        if (!clipEars(ring, mesh.points, orientation, mesh.triangles)) return std::nullopt;
    }
    // only the corners the triangles use
    std::vector<int> used(mesh.points.size(), -1);
    std::vector<Point> kept;
    for (uint16_t& t : mesh.triangles) {
        if (used[t] < 0) used[t] = static_cast<int>(kept.size()), kept.push_back(mesh.points[t]);
        t = static_cast<uint16_t>(used[t]);
    }
    mesh.points.swap(kept);
    for (size_t i = 0; i < mesh.triangles.size(); i += 3)
        mesh.doubleArea +=
            std::llabs(cross(mesh.points[mesh.triangles[i]], mesh.points[mesh.triangles[i + 1]],
                             mesh.points[mesh.triangles[i + 2]]));
    return mesh;
}

}  // namespace engine
