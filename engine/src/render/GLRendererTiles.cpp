// Drawing a large picture with transparent parts as only its mesh, or the tiles of it, that can
// show something: the rasteriser then skips the rest, which blending would have left unchanged.

#include <algorithm>
#include <cmath>

#include "engine/render/GLRenderer.h"
#include "engine/render/Texture2D.h"
#include "render/GLInclude.h"

namespace engine {

namespace {
// Only quads this large (in screens) are split, and only when that saves this share of them.
constexpr double kSplitWorthScreens = 0.02;
constexpr double kSplitWorthShare = 0.15;
// More parts than this cost more vertices than they save.
constexpr size_t kMaxParts = 400;

struct TileRect {
    int c0, r0, c1, r1;  // tiles [c0, c1) x [r0, r1)
};

// The visible tiles of a range as few rectangles: runs of each row, a run joining the rectangle
// above it when that has the same columns.
std::vector<TileRect> visibleRects(const Texture2D::ClearTiles& tiles, int c0, int r0, int c1, int r1) {
    std::vector<TileRect> done, open, next;
    for (int r = r0; r < r1; ++r) {
        next.clear();
        for (int c = c0; c < c1;) {
            if (tiles.isClear(c, r)) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < c1 && !tiles.isClear(c, r)) ++c;
            auto above = std::find_if(open.begin(), open.end(),
                                      [&](const TileRect& o) { return o.c0 == start && o.c1 == c; });
            if (above != open.end()) {
                above->r1 = r + 1;
                next.push_back(*above);
                above->c0 = above->c1;  // taken
            } else {
                next.push_back({start, r, c, r + 1});
            }
        }
        for (const TileRect& o : open)
            if (o.c0 < o.c1) done.push_back(o);
        open.swap(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    return done;
}

// The texels [x0, x1) x [y0, y1) as whole texels; false when the bounds are not whole.
bool wholeTexels(float x0, float y0, float x1, float y1, int* texel) {
    const float bounds[4] = {x0, y0, x1, y1};
    for (int i = 0; i < 4; ++i) {
        texel[i] = static_cast<int>(std::lround(bounds[i]));
        if (std::abs(bounds[i] - static_cast<float>(texel[i])) > 1e-3f) return false;
    }
    return true;
}

V2F_C4B_T2F lerpCorner(const V2F_C4B_T2F* q, float s, float t) {
    V2F_C4B_T2F p = q[0];
    p.x = q[0].x + s * (q[1].x - q[0].x) + t * (q[2].x - q[0].x);
    p.y = q[0].y + s * (q[1].y - q[0].y) + t * (q[2].y - q[0].y);
    p.u = q[0].u + s * (q[1].u - q[0].u) + t * (q[2].u - q[0].u);
    p.v = q[0].v + s * (q[1].v - q[0].v) + t * (q[2].v - q[0].v);
    return p;
}
}  // namespace

// A quad (any rotation or flip) whose texture coordinates run along its sides, of one colour,
// blended so that a texel of zero alpha leaves the target as it is.
bool GLRenderer::drawVisibleTiles(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* q) {
    if (splittingTiles_ || writingStencil_ || blend.src != GL_SRC_ALPHA ||
        (blend.dst != GL_ONE_MINUS_SRC_ALPHA && blend.dst != GL_ONE))
        return false;
    const Texture2D::ClearTiles* tiles = Texture2D::clearTilesOfName(texture);
    if (!tiles || tiles->tileSize <= 0) return false;
    for (int i = 1; i < 4; ++i)
        if (q[i].r != q[0].r || q[i].g != q[0].g || q[i].b != q[0].b || q[i].a != q[0].a) return false;
    // a parallelogram: the fourth corner where the other three put it
    const float ex = q[1].x + q[2].x - q[0].x - q[3].x, ey = q[1].y + q[2].y - q[0].y - q[3].y;
    const float size = std::abs(q[1].x - q[0].x) + std::abs(q[2].y - q[0].y) + std::abs(q[1].y - q[0].y) +
                       std::abs(q[2].x - q[0].x);
    if (std::abs(ex) + std::abs(ey) > 1e-4f * size) return false;
    const double area = std::abs(static_cast<double>(q[1].x - q[0].x) * (q[2].y - q[0].y) -
                                 static_cast<double>(q[1].y - q[0].y) * (q[2].x - q[0].x));
    if (area < kSplitWorthScreens * worldRect_[2] * worldRect_[3]) return false;
    // u along one side and v along the other (a rotated frame has them the other way round)
    const bool straight = q[0].v == q[1].v && q[2].v == q[3].v && q[0].u == q[2].u && q[1].u == q[3].u;
    const bool turned = q[0].u == q[1].u && q[2].u == q[3].u && q[0].v == q[2].v && q[1].v == q[3].v;
    if (straight == turned) return false;                           // neither, or of no size
    const float uS = straight ? q[1].u - q[0].u : q[2].u - q[0].u;  // u's change along its side
    const float vS = straight ? q[2].v - q[0].v : q[1].v - q[0].v;
    if (uS == 0 || vS == 0) return false;

    const Texture2D::ClearTiles& t = *tiles;
    const float texW = static_cast<float>(t.pixelsWide), texH = static_cast<float>(t.pixelsHigh);
    const float u0 = std::min(q[0].u, q[0].u + uS), u1 = std::max(q[0].u, q[0].u + uS);
    const float v0 = std::min(q[0].v, q[0].v + vS), v1 = std::max(q[0].v, q[0].v + vS);
    const float ts = static_cast<float>(t.tileSize);
    const int c0 = std::clamp(static_cast<int>(std::floor(u0 * texW / ts)), 0, t.columns);
    const int c1 = std::clamp(static_cast<int>(std::ceil(u1 * texW / ts)), 0, t.columns);
    const int r0 = std::clamp(static_cast<int>(std::floor(v0 * texH / ts)), 0, t.rows);
    const int r1 = std::clamp(static_cast<int>(std::ceil(v1 * texH / ts)), 0, t.rows);
    if (c0 >= c1 || r0 >= r1) return false;
    const std::vector<TileRect> rects = visibleRects(t, c0, r0, c1, r1);

    // Texture coordinates back to the quad's own (s along q0->q1, t along q0->q2); a corner two
    // parts share is found from the same texture coordinates, so it is the same vertex in both.
    auto along = [](float x, float x0, float span) { return std::clamp((x - x0) / span, 0.f, 1.f); };
    auto uAt = [&](int c) { return std::clamp(c * ts / texW, u0, u1); };
    auto vAt = [&](int r) { return std::clamp(r * ts / texH, v0, v1); };
    auto pointAt = [&](float u, float v) {
        const float a = along(u, q[0].u, uS), b = along(v, q[0].v, vS);
        const float s = straight ? a : b, tt = straight ? b : a;
        if ((s == 0 || s == 1) && (tt == 0 || tt == 1)) return q[(s == 1 ? 1 : 0) + (tt == 1 ? 2 : 0)];
        return lerpCorner(q, s, tt);
    };
    auto point = [&](int c, int r) { return pointAt(uAt(c), vAt(r)); };
    double kept = 0;
    for (const TileRect& r : rects) {
        const float a0 = along(uAt(r.c0), q[0].u, uS), a1 = along(uAt(r.c1), q[0].u, uS);
        const float b0 = along(vAt(r.r0), q[0].v, vS), b1 = along(vAt(r.r1), q[0].v, vS);
        kept += static_cast<double>(std::abs(a1 - a0)) * std::abs(b1 - b0);
    }
    if (rects.size() > kMaxParts) kept = 1;

    // The picture's own mesh, where the quad shows whole texels and the mesh fills no more.
    // Made at most one a frame, so that a screen full of new pictures does not stall: until
    // then its tiles stand in.
    const std::optional<CoverMesh>* known = nullptr;
    if (int texel[4]; wholeTexels(texW * u0, texH * v0, texW * u1, texH * v1, texel)) {
        const int w = texel[2] - texel[0], h = texel[3] - texel[1];
        known = Texture2D::knownCoverMeshOfName(texture, texel[0], texel[1], w, h);
        if (!known && meshMadeInFrame_ != frames_) {
            known = Texture2D::makeCoverMeshOfName(texture, texel[0], texel[1], w, h);
            meshMadeInFrame_ = frames_;
        }
    }
    if (const CoverMesh* mesh = known && *known ? &**known : nullptr) {
        const double share = static_cast<double>(mesh->doubleArea) / 2 /
                             (static_cast<double>(texW * (u1 - u0)) * (texH * (v1 - v0)));
        if (share > 1.0 - kSplitWorthShare) return false;
        if (share <= kept) {
            std::vector<V2F_C4B_T2F> corners;
            corners.reserve(mesh->points.size());
            for (const CoverMesh::Point& p : mesh->points)
                corners.push_back(pointAt(static_cast<float>(p.x) / texW, static_cast<float>(p.y) / texH));
            splittingTiles_ = true;
            drawTriangles(texture, blend, corners.data(), corners.size(), mesh->triangles.data(),
                          mesh->triangles.size());
            splittingTiles_ = false;
            return true;
        }
    }
    if (kept > 1.0 - kSplitWorthShare) return false;

    // A corner of one part on the side of another is a vertex of that side too: edges that meet
    // there then meet exactly, with no pixel drawn twice or left out along them. On sides along
    // the world's axes such a corner lies on the side exactly: the parts stay plain quads there.
    const bool alongAxes = (q[1].x == q[0].x || q[2].x == q[0].x) && (q[1].y == q[0].y || q[2].y == q[0].y);
    const int columns = c1 - c0 + 1;
    std::vector<uint8_t> isCorner(static_cast<size_t>(columns) * (r1 - r0 + 1), 0);
    auto cornerAt = [&](int c, int r) -> uint8_t& {
        return isCorner[static_cast<size_t>(r - r0) * columns + (c - c0)];
    };
    if (!alongAxes)
        for (const TileRect& r : rects)
            cornerAt(r.c0, r.r0) = cornerAt(r.c1, r.r0) = cornerAt(r.c0, r.r1) = cornerAt(r.c1, r.r1) = 1;
    static const uint16_t kQuad[6] = {0, 1, 2, 2, 1, 3};
    std::vector<V2F_C4B_T2F> ring;
    std::vector<uint16_t> fan;
    splittingTiles_ = true;
    for (const TileRect& r : rects) {
        ring.clear();
        for (int c = r.c0; c < r.c1; ++c)
            if (c == r.c0 || cornerAt(c, r.r0)) ring.push_back(point(c, r.r0));
        for (int w = r.r0; w < r.r1; ++w)
            if (w == r.r0 || cornerAt(r.c1, w)) ring.push_back(point(r.c1, w));
        for (int c = r.c1; c > r.c0; --c)
            if (c == r.c1 || cornerAt(c, r.r1)) ring.push_back(point(c, r.r1));
        for (int w = r.r1; w > r.r0; --w)
            if (w == r.r1 || cornerAt(r.c0, w)) ring.push_back(point(r.c0, w));
        if (ring.size() == 4) {
            // a plain quad, with its corners in the order of the whole one's
            const bool sByColumn = straight;
            const bool sGrows = (sByColumn ? uS : vS) > 0, tGrows = (sByColumn ? vS : uS) > 0;
            auto at = [&](bool sHigh, bool tHigh) {
                const bool high1 = sHigh == sGrows, high2 = tHigh == tGrows;  // towards c1 / r1
                const int c = sByColumn ? (high1 ? r.c1 : r.c0) : (high2 ? r.c1 : r.c0);
                const int w = sByColumn ? (high2 ? r.r1 : r.r0) : (high1 ? r.r1 : r.r0);
                return point(c, w);
            };
            const V2F_C4B_T2F sub[4] = {at(false, false), at(true, false), at(false, true), at(true, true)};
            drawTriangles(texture, blend, sub, 4, kQuad, 6);
            continue;
        }
        // a fan around the part's middle
        const V2F_C4B_T2F low = point(r.c0, r.r0), high = point(r.c1, r.r1);
        V2F_C4B_T2F middle = low;
        middle.x = (low.x + high.x) / 2, middle.y = (low.y + high.y) / 2;
        middle.u = (low.u + high.u) / 2, middle.v = (low.v + high.v) / 2;
        fan.clear();
        const auto n = static_cast<uint16_t>(ring.size());
        for (uint16_t k = 0; k < n; ++k) fan.insert(fan.end(), {n, k, static_cast<uint16_t>((k + 1) % n)});
        ring.push_back(middle);
        drawTriangles(texture, blend, ring.data(), ring.size(), fan.data(), fan.size());
    }
    splittingTiles_ = false;
    return true;
}

}  // namespace engine
