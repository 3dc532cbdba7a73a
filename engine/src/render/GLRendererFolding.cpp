// Drawing less over an opaque frame for the same picture: a veil of one colour over the whole
// screen is folded into the colours below it, and a full-screen picture faded in over the
// full-screen picture below is blended with it in the one pass that draws both.

#include <algorithm>

#include "engine/render/GLRenderer.h"
#include "engine/render/Texture2D.h"
#include "render/GLInclude.h"
#include "render/ShaderProgram.h"

namespace engine {

// A quad of one colour that lets what is below show through: black, or from a white texture.
bool GLRenderer::isVeilColour(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* q) const {
    if (blend.src != GL_SRC_ALPHA || blend.dst != GL_ONE_MINUS_SRC_ALPHA) return false;
    for (int i = 1; i < 4; ++i)
        if (q[i].r != q[0].r || q[i].g != q[0].g || q[i].b != q[0].b || q[i].a != q[0].a) return false;
    if (texture == whiteTexture_ || Texture2D::isWhiteName(texture)) return true;
    // A black one hides the texture's colours, but not its alpha: only where every texel it
    // draws is opaque is it one colour at one alpha.
    const bool black = q[0].r == 0 && q[0].g == 0 && q[0].b == 0;
    if (!black) return false;
    V2F_C4B_T2F solid[4];
    std::copy(q, q + 4, solid);
    for (V2F_C4B_T2F& v : solid) v.a = 255;
    const Area whole{std::min(q[0].x, q[3].x), std::min(q[0].y, q[3].y), std::max(q[0].x, q[3].x),
                     std::max(q[0].y, q[3].y)};
    return isPlainQuad(q) ? opaquePartOf(texture, blend, solid).contains(whole) : Texture2D::isOpaqueName(texture);
}

// One that covers the whole screen.
bool GLRenderer::isVeil(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* q) const {
    return isVeilColour(texture, blend, q) && coversWorld(texture, blend, q, q[0].a);
}

namespace {
bool normalBlend(BlendFunc b) { return b.src == GL_SRC_ALPHA && b.dst == GL_ONE_MINUS_SRC_ALPHA; }
bool premultipliedBlend(BlendFunc b) { return b.src == GL_ONE && b.dst == GL_ONE_MINUS_SRC_ALPHA; }
bool additiveBlend(BlendFunc b) { return (b.src == GL_SRC_ALPHA || b.src == GL_ONE) && b.dst == GL_ONE; }
// scaling alone is right for any blend linear in the source colour
bool linearBlend(BlendFunc b) {
    return (b.src == GL_SRC_ALPHA || b.src == GL_ONE || b.src == GL_ZERO) &&
           (b.dst == GL_ONE_MINUS_SRC_ALPHA || b.dst == GL_ONE || b.dst == GL_ZERO);
}
uint8_t scaled(uint8_t c, unsigned keep) { return static_cast<uint8_t>((c * keep + 127) / 255); }
}  // namespace

// A veil of colour c and alpha a over an opaque frame takes every colour x below it to
// x (255 - a) / 255 + c a / 255. That map is affine, and an affine map of the colours commutes
// with normal blending (its weights add up to one), so it can be applied to the colours
// recorded instead of filling the screen again: the vertex colours are scaled, the rest is added
// after texturing. A premultiplied piece carries its colour already weighted by its alpha, so
// the added rest is weighted by that alpha too. With an additive blend only the scale applies
// (the target has the rest).
bool GLRenderer::foldable(const V2F_C4B_T2F& veil) const {
    if (!opaqueBelow_ || veil.a == 0) return false;
    const bool black = veil.r == 0 && veil.g == 0 && veil.b == 0;
    for (int index : draws_) {
        const BlendFunc b = batchPool_[static_cast<size_t>(index)].blend;
        if (black ? !linearBlend(b) : !(normalBlend(b) || premultipliedBlend(b) || additiveBlend(b))) return false;
    }
    return true;
}

// The veil's map applied to the colours of one piece.
void GLRenderer::foldInto(size_t pieceIndex, const V2F_C4B_T2F& veil) {
    const Piece& p = framePieces_[pieceIndex];
    Batch& batch = batchPool_[static_cast<size_t>(p.batch)];
    const unsigned keep = 255u - veil.a;
    const bool weighted = premultipliedBlend(batch.blend);
    const bool adds = normalBlend(batch.blend) || weighted;
    const unsigned add[3] = {adds ? (veil.r * veil.a + 127u) / 255 : 0u, adds ? (veil.g * veil.a + 127u) / 255 : 0u,
                             adds ? (veil.b * veil.a + 127u) / 255 : 0u};
    for (size_t i = p.firstVertex; i < p.firstVertex + p.vertexCount; ++i) {
        V2F_C4B_T2F& v = batch.vertices[i];
        v.r = scaled(v.r, keep), v.g = scaled(v.g, keep), v.b = scaled(v.b, keep);
        Color4B& a = batch.adds[i];
        a.r = static_cast<uint8_t>(std::min(255u, scaled(a.r, keep) + add[0]));
        a.g = static_cast<uint8_t>(std::min(255u, scaled(a.g, keep) + add[1]));
        a.b = static_cast<uint8_t>(std::min(255u, scaled(a.b, keep) + add[2]));
        if (weighted) a.a = 255;
    }
    if (batch.mix.texture)
        for (Color4B& c : batch.mix.color) c.r = scaled(c.r, keep), c.g = scaled(c.g, keep), c.b = scaled(c.b, keep);
}

bool GLRenderer::foldVeil(const V2F_C4B_T2F& veil) {
    const Area world{worldRect_[0], worldRect_[1], worldRect_[0] + worldRect_[2], worldRect_[1] + worldRect_[3]};
    Area lit;
    if (lightBelow(world, &lit)) return foldAroundLight(world, lit, veil);
    if (!foldable(veil)) return false;
    for (size_t i = 0; i < framePieces_.size(); ++i)
        if (!framePieces_[i].stencil) foldInto(i, veil);
    return true;
}

// Light added below (an additive blend) is cut off at white where it sums past it, and the
// darkened parts of a sum cut off are not the darkened sum: over such pieces a veil is drawn.
bool GLRenderer::lightBelow(const Area& area, Area* lit) const {
    bool any = false;
    for (const Piece& p : framePieces_) {
        if (p.indexCount == 0 || p.stencil || !p.area.overlaps(area)) continue;
        if (batchPool_[static_cast<size_t>(p.batch)].blend.dst != GL_ONE) continue;
        const Area in = p.area.intersection(area);
        *lit = any ? lit->unionWith(in) : in;
        any = true;
    }
    return any;
}

// The veil folded into what it covers around the lit rectangle (the bands below, above and to
// either side of it), and drawn itself over that rectangle only.
bool GLRenderer::foldAroundLight(const Area& area, const Area& lit, const V2F_C4B_T2F& veil) {
    const Area bands[4] = {{area.l, area.b, area.r, lit.b},
                           {area.l, lit.t, area.r, area.t},
                           {area.l, lit.b, lit.l, lit.t},
                           {lit.r, lit.b, area.r, lit.t}};
    auto empty = [](const Area& a) { return a.r <= a.l || a.t <= a.b; };
    for (const Area& band : bands)
        if (!empty(band) && !canFoldOver(band, veil)) return false;
    for (const Area& band : bands)
        if (!empty(band)) foldOver(band, veil);
    V2F_C4B_T2F q[4];
    const float xs[4] = {lit.l, lit.r, lit.l, lit.r}, ys[4] = {lit.b, lit.b, lit.t, lit.t};
    for (int i = 0; i < 4; ++i) {
        q[i] = veil;  // black over opaque texels, or a white texture: the same as white in its colour
        q[i].x = xs[i], q[i].y = ys[i];
        q[i].u = static_cast<float>(i & 1), q[i].v = static_cast<float>(i >> 1);
    }
    veilOverLight_ = true;
    drawQuad(whiteTexture_, BlendFunc::ALPHA_NON_PREMULTIPLIED, q);
    veilOverLight_ = false;
    return true;
}

bool GLRenderer::canFoldOver(const Area& area, const V2F_C4B_T2F& veil) const {
    if (!foldable(veil)) return false;
    for (const Piece& p : framePieces_) {
        if (p.indexCount == 0 || p.stencil || !p.area.overlaps(area) || area.contains(p.area)) continue;
        if (!p.plainQuad || batchPool_[static_cast<size_t>(p.batch)].vertices.size() + 20 > 65535) return false;
    }
    return true;
}

// A veil over part of the screen: folded into the pieces inside it, and into the inner part of
// a plain quad it covers in part, which is cut there; a piece it covers in part that cannot be
// cut leaves the veil to be drawn.
bool GLRenderer::foldVeilOver(const Area& area, const V2F_C4B_T2F& veil) {
    Area lit;
    if (lightBelow(area, &lit)) return foldAroundLight(area, lit, veil);
    if (!canFoldOver(area, veil)) return false;
    foldOver(area, veil);
    return true;
}

void GLRenderer::foldOver(const Area& area, const V2F_C4B_T2F& veil) {
    const size_t count = framePieces_.size();
    for (size_t i = 0; i < count; ++i) {
        const Piece& p = framePieces_[i];
        if (p.indexCount == 0 || p.stencil || !p.area.overlaps(area)) continue;
        if (area.contains(p.area)) {
            foldInto(i, veil);
            continue;
        }
        const size_t in = cutAround(i, area, true);
        if (in < framePieces_.size()) foldInto(in, veil);
    }
}

// A quad of an opaque texture faded in (one alpha below 255) exactly over the opaque full-screen
// quad that is so far all of the frame: the two are blended by one program, texel by texel.
bool GLRenderer::mixIntoCover(unsigned int texture, BlendFunc blend, const V2F_C4B_T2F* q) {
    if (!opaqueBelow_ || draws_.size() != 1 || framePieces_.size() != 1) return false;
    if (blend.src != GL_SRC_ALPHA || blend.dst != GL_ONE_MINUS_SRC_ALPHA || !Texture2D::isOpaqueName(texture))
        return false;
    Batch& below = batchPool_[static_cast<size_t>(draws_.front())];
    if (below.mix.texture || below.vertices.size() != 4 || below.program != Program::kTexture ||
        !(below.blend == blend))
        return false;
    for (int i = 0; i < 4; ++i) {
        const V2F_C4B_T2F& b = below.vertices[static_cast<size_t>(i)];
        if (q[i].x != b.x || q[i].y != b.y || q[i].a != q[0].a || b.a != 255) return false;
    }
    if (q[0].a == 0 || q[0].a == 255 || !coversWorld(texture, blend, q, q[0].a)) return false;
    below.mix.texture = texture;
    for (int i = 0; i < 4; ++i) {
        below.mix.u[i] = q[i].u;
        below.mix.v[i] = q[i].v;
        below.mix.color[i] = Color4B(q[i].r, q[i].g, q[i].b, q[i].a);
    }
    below.program = Program::kMix;
    framePieces_.front().plainQuad = false;  // two pictures: never cut
    return true;
}

namespace {
struct MixVertex {
    float u, v;
    Color4B color;
};
}  // namespace

void GLRenderer::bindMix(const Batch& batch) {
    MixVertex corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = {batch.mix.u[i], batch.mix.v[i], batch.mix.color[i]};
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, batch.mix.texture);
    glActiveTexture(GL_TEXTURE0);
    ++textureBinds_;
    glBindBuffer(GL_ARRAY_BUFFER, mixBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
    glEnableVertexAttribArray(render_detail::kAttribTexCoord2);
    glEnableVertexAttribArray(render_detail::kAttribColor2);
    glVertexAttribPointer(render_detail::kAttribTexCoord2, 2, GL_FLOAT, GL_FALSE, sizeof(MixVertex),
                          reinterpret_cast<void*>(offsetof(MixVertex, u)));
    glVertexAttribPointer(render_detail::kAttribColor2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MixVertex),
                          reinterpret_cast<void*>(offsetof(MixVertex, color)));
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
}

void GLRenderer::unbindMix() {
    glDisableVertexAttribArray(render_detail::kAttribTexCoord2);
    glDisableVertexAttribArray(render_detail::kAttribColor2);
}

}  // namespace engine
