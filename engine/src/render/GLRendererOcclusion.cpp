// What an opaque quad hides: pieces recorded below it that it covers are dropped, and a large
// quad it covers in part keeps only the part around it. Only an axis-aligned quad whose texture
// is known to be opaque there (a fully opaque texture, or an opaque area its picture was found to
// have) hides anything, drawn with full alpha and a blend that writes its colour over what is
// below, outside any clipping.

#include <algorithm>

#include "engine/render/GLRenderer.h"
#include "engine/render/Texture2D.h"
#include "render/GLInclude.h"

namespace engine {

namespace {
// A quad covered in part is cut only when it is this large (in screens): smaller ones cost more
// vertices than they save pixels.
constexpr double kCutWorthScreens = 0.005;
// 16-bit indices, and room for the parts of one quad
constexpr size_t kMaxQuadVertices = 65535;

}  // namespace

// Corners bottom-left, bottom-right, top-left, top-right of an axis-aligned quad whose texture
// coordinates run along its sides, with one colour.
bool GLRenderer::isPlainQuad(const V2F_C4B_T2F* q) {
    auto sameColor = [](const V2F_C4B_T2F& a, const V2F_C4B_T2F& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    return q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[2].x && q[1].x == q[3].x && q[0].x < q[1].x &&
           q[0].y < q[2].y && q[0].u == q[2].u && q[1].u == q[3].u && q[0].v == q[1].v && q[2].v == q[3].v &&
           sameColor(q[0], q[1]) && sameColor(q[0], q[2]) && sameColor(q[0], q[3]);
}

namespace {

// The corner of a plain quad at world (x, y).
V2F_C4B_T2F pointOf(const V2F_C4B_T2F* q, float x, float y) {
    V2F_C4B_T2F p = q[0];
    const float fx = (x - q[0].x) / (q[1].x - q[0].x), fy = (y - q[0].y) / (q[2].y - q[0].y);
    p.x = x, p.y = y;
    p.u = q[0].u + (q[1].u - q[0].u) * fx;
    p.v = q[0].v + (q[2].v - q[0].v) * fy;
    return p;
}
}  // namespace

bool GLRenderer::isQuadIndices(const uint16_t* indices) {
    static const uint16_t kQuad[6] = {0, 1, 2, 2, 1, 3};
    return std::equal(indices, indices + 6, kQuad);
}

// The world rectangle of a quad that is opaque for sure; empty when none is known.
GLRenderer::Area GLRenderer::opaquePartOf(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* q) const {
    const Area none{0, 0, 0, 0};
    if (blend.dst != GL_ONE_MINUS_SRC_ALPHA || (blend.src != GL_SRC_ALPHA && blend.src != GL_ONE))
        return none;
    if (!isPlainQuad(q) || q[0].a != 255) return none;
    const Area whole{q[0].x, q[0].y, q[1].x, q[2].y};
    if (texture == whiteTexture_ || Texture2D::isOpaqueName(texture)) return whole;
    const std::vector<Texture2D::OpaqueArea>* areas = Texture2D::opaqueAreasOfName(texture);
    if (!areas) return none;
    const float u0 = std::min(q[0].u, q[1].u), u1 = std::max(q[0].u, q[1].u);
    const float v0 = std::min(q[0].v, q[2].v), v1 = std::max(q[0].v, q[2].v);
    Area best = none;
    float bestArea = 0;
    for (const Texture2D::OpaqueArea& a : *areas) {
        const float l = std::max(u0, a.u0), r = std::min(u1, a.u1), t = std::max(v0, a.v0),
                    b = std::min(v1, a.v1);
        if (l >= r || t >= b) continue;
        // back from texture coordinates to the world, either way round
        auto xAt = [&](float u) { return q[0].x + (u - q[0].u) / (q[1].u - q[0].u) * (q[1].x - q[0].x); };
        auto yAt = [&](float v) { return q[0].y + (v - q[0].v) / (q[2].v - q[0].v) * (q[2].y - q[0].y); };
        const Area world{std::min(xAt(l), xAt(r)), std::min(yAt(t), yAt(b)), std::max(xAt(l), xAt(r)),
                         std::max(yAt(t), yAt(b))};
        const float area = (world.r - world.l) * (world.t - world.b);
        if (area > bestArea) bestArea = area, best = world;
    }
    return best;
}

// Drops or cuts the pieces below that `cover` hides.
void GLRenderer::hideUnder(const Area& cover) {
    const size_t count = framePieces_.size();
    for (size_t i = 0; i < count; ++i) {
        Piece& p = framePieces_[i];
        if (p.indexCount == 0 || p.stencil || !p.area.overlaps(cover)) continue;
        const bool inside =
            p.area.l >= cover.l && p.area.r <= cover.r && p.area.b >= cover.b && p.area.t <= cover.t;
        if (inside) {
            replaceIndices(i, {});
            fill_ -= p.fill;
            p.fill = 0;
            continue;
        }
        if (!p.plainQuad || p.fill < kCutWorthScreens * worldRect_[2] * worldRect_[3]) continue;
        cutAround(i, cover);
    }
}

// Replaces a plain quad by the parts of it outside `cover` (up to four), each a plain quad of
// its own that a later cover may cut again.
size_t GLRenderer::cutAround(size_t pieceIndex, const Area& cover, bool keepInside) {
    const Piece whole = framePieces_[pieceIndex];
    Batch& batch = batchPool_[static_cast<size_t>(whole.batch)];
    if (batch.vertices.size() + 20 > kMaxQuadVertices) return framePieces_.size();  // no room: it stays whole
    const Color4B add = batch.adds[whole.firstVertex];
    V2F_C4B_T2F q[4];
    std::copy_n(batch.vertices.begin() + static_cast<std::ptrdiff_t>(whole.firstVertex), 4, q);
    const Area& a = whole.area;
    const Area in = a.intersection(cover);
    const Area parts[5] = {{a.l, a.b, a.r, in.b},   {a.l, in.t, a.r, a.t}, {a.l, in.b, in.l, in.t},
                           {in.r, in.b, a.r, in.t}, keepInside ? in : Area{0, 0, 0, 0}};
    static const uint16_t kQuad[6] = {0, 1, 2, 2, 1, 3};
    std::vector<uint16_t> indices;
    std::vector<Piece> made;
    fill_ -= whole.fill;
    for (const Area& part : parts) {
        if (part.r <= part.l || part.t <= part.b) continue;
        const V2F_C4B_T2F corners[4] = {pointOf(q, part.l, part.b), pointOf(q, part.r, part.b),
                                        pointOf(q, part.l, part.t), pointOf(q, part.r, part.t)};
        const size_t base = batch.vertices.size();
        batch.vertices.insert(batch.vertices.end(), corners, corners + 4);
        batch.adds.insert(batch.adds.end(), 4, add);
        for (uint16_t k : kQuad) indices.push_back(static_cast<uint16_t>(base + k));
        const double before = fill_;
        countFill(corners, 4, kQuad, 6);
        made.push_back({whole.batch, base, 4, whole.firstIndex + 6 * made.size(), 6, fill_ - before, part, true, false});
    }
    replaceIndices(pieceIndex, indices);
    framePieces_[pieceIndex].indexCount = 0;  // its parts stand for it now
    framePieces_[pieceIndex].fill = 0;
    framePieces_.insert(framePieces_.end(), made.begin(), made.end());
    return keepInside && !made.empty() && made.back().area.l == in.l && made.back().area.r == in.r &&
                   made.back().area.b == in.b && made.back().area.t == in.t
               ? framePieces_.size() - 1
               : framePieces_.size();
}

// Puts `indices` where a piece's indices were, moving the later pieces of its batch along.
void GLRenderer::replaceIndices(size_t pieceIndex, const std::vector<uint16_t>& indices) {
    Piece& p = framePieces_[pieceIndex];
    Batch& batch = batchPool_[static_cast<size_t>(p.batch)];
    const auto at = batch.indices.begin() + static_cast<std::ptrdiff_t>(p.firstIndex);
    batch.indices.erase(at, at + static_cast<std::ptrdiff_t>(p.indexCount));
    batch.indices.insert(batch.indices.begin() + static_cast<std::ptrdiff_t>(p.firstIndex), indices.begin(),
                         indices.end());
    const long moved = static_cast<long>(indices.size()) - static_cast<long>(p.indexCount);
    for (Piece& other : framePieces_)
        if (other.batch == p.batch && other.firstIndex > p.firstIndex)
            other.firstIndex = static_cast<size_t>(static_cast<long>(other.firstIndex) + moved);
    p.indexCount = indices.size();
}

}  // namespace engine
