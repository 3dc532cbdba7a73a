/*
 * Draws part of a sprite's picture according to a percentage, either as a bar or as a pie slice.
 * visibleOutline() computes the visible polygon in content coordinates, and draw() gives each
 * point its texture coordinate and splits the polygon into triangles. The two must agree on point
 * order: four corners in a ring for a bar, the centre first for a slice. The sprite supplies size,
 * texture, colour, flips and blending, while placement comes from this node's transform.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GLRenderer.h"
#include "render/QuadMath.h"

namespace engine {

using namespace render_detail;

namespace {
constexpr float kTwoPi = 6.28318530717958f;

// Clockwise angle from straight up of direction (dx, dy), in [0, 2 pi).
float clockwiseFromTop(float dx, float dy) {
    // Passing dx before dy swaps the usual axes, so zero points up and angles grow clockwise: (1,
    // 0) gives a quarter turn, (-1, 0) three quarters.
    float a = std::atan2(dx, dy);
    if (a < 0) a += kTwoPi;
    return a;
}

// Where the ray from `c` along `dir` leaves the rectangle [0, w] x [0, h].
Vec2 exitPoint(const Vec2& c, const Vec2& dir, float w, float h) {
    // The nearest side the ray faces wins. Components near zero are skipped to avoid dividing by
    // them, and if none remains the result is `c` itself.
    float t = 1e30f;
    if (dir.x > 1e-6f) t = std::min(t, (w - c.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, -c.x / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (h - c.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, -c.y / dir.y);
    if (t > 1e29f) t = 0;
    return Vec2(std::clamp(c.x + dir.x * t, 0.f, w), std::clamp(c.y + dir.y * t, 0.f, h));
}
}  // namespace

// A null sprite is accepted: the size becomes zero and draw() does nothing until setSprite()
// supplies one.
ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    p->setSprite(sprite);
    p->autorelease();
    return p;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // The size is copied here, so a later resize of the sprite is not followed until this is
    // called again.
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.f, 100.f); }

std::vector<Vec2> ProgressTimer::visibleOutline() const {
    std::vector<Vec2> out;
    const Size s = getContentSize();
    if (percentage_ <= 0 || s.width <= 0 || s.height <= 0) return out;
    const float w = s.width, h = s.height;
    if (type_ == Type::BAR) {
        const float alpha = percentage_ / 100.f;
        const Vec2 rate(std::clamp(barChangeRate_.x, 0.f, 1.f), std::clamp(barChangeRate_.y, 0.f, 1.f));
        // Half the bar's extent as a fraction of the picture. An axis with rate 0 is always full:
        // rate (1, 0) at 40% gives (0.2, 0.5).
        const Vec2 half((1 - rate.x) * 0.5f + alpha * rate.x * 0.5f, (1 - rate.y) * 0.5f + alpha * rate.y * 0.5f);
        Vec2 mid(std::clamp(midpoint_.x, 0.f, 1.f), std::clamp(midpoint_.y, 0.f, 1.f));
        // With the midpoint at 0 and half 0.2 the span is -0.2 to 0.2; the slide below makes it 0
        // to 0.4, so the bar grows from that edge.
        Vec2 lo = mid - half, hi = mid + half;
        // Keep the bar inside the picture, sliding it away from the edge it would cross.
        if (lo.x < 0) hi.x -= lo.x, lo.x = 0;
        if (hi.x > 1) lo.x -= hi.x - 1, hi.x = 1;
        if (lo.y < 0) hi.y -= lo.y, lo.y = 0;
        if (hi.y > 1) lo.y -= hi.y - 1, hi.y = 1;
        lo.x = std::max(lo.x, 0.f), lo.y = std::max(lo.y, 0.f);
        out = {Vec2(lo.x * w, lo.y * h), Vec2(hi.x * w, lo.y * h), Vec2(hi.x * w, hi.y * h), Vec2(lo.x * w, hi.y * h)};
        return out;
    }
    // Radial: measure angles clockwise, mirroring x for the reverse direction, and mirror back.
    const float sign = reverse_ ? -1.f : 1.f;
    const Vec2 c(std::clamp(midpoint_.x, 0.f, 1.f) * w, std::clamp(midpoint_.y, 0.f, 1.f) * h);
    const float sweep = kTwoPi * percentage_ / 100.f;
    out.push_back(c);
    // The slice starts straight up from the centre; this point stays at out[1] and is reused to
    // close a full circle.
    out.push_back(exitPoint(c, Vec2(0, 1), w, h));
    struct Corner {
        float angle;
        Vec2 p;
    };
    std::vector<Corner> corners;
    for (const Vec2& p : {Vec2(w, h), Vec2(w, 0), Vec2(0, 0), Vec2(0, h)}) {
        // Only the measured angle is mirrored; the corner stored is the real one.
        const float a = clockwiseFromTop(sign * (p.x - c.x), p.y - c.y);
        // A corner at angle 0 is already the start point. On a square with a central midpoint, 50%
        // keeps the corners at 45 and 135 degrees.
        if (a > 0 && a < sweep) corners.push_back({a, p});
    }
    std::sort(corners.begin(), corners.end(), [](const Corner& x, const Corner& y) { return x.angle < y.angle; });
    for (const Corner& k : corners) out.push_back(k.p);
    if (percentage_ >= 100.f) {
        // Reuses the start point exactly, since the sine and cosine of a rounded full turn could
        // leave a thin gap.
        out.push_back(out[1]);
    } else {
        out.push_back(exitPoint(c, Vec2(sign * std::sin(sweep), std::cos(sweep)), w, h));
    }
    return out;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& t) {
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl || !sprite_ || !sprite_->getTexture()) return;
    const std::vector<Vec2> outline = visibleOutline();
    if (outline.size() < 3) return;
    Texture2D* texture = sprite_->getTexture();
    const unsigned int name = texture->getName();
    if (!name) return;
    const Size s = getContentSize();
    UvQuad uv = frameUvs(static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()),
                         sprite_->getTextureRect(), sprite_->isTextureRectRotated());
    const Color3B sc = sprite_->getColor();
    const Color4B own = displayedColor(*this);
    // Multiplies the sprite's own colour and opacity by this node's displayed ones, so fading the
    // timer or its parents fades the picture.
    const Color4B color = tint(Color4B(sc, sprite_->getOpacity()), own);
    std::vector<V2F_C4B_T2F> verts;
    verts.reserve(outline.size());
    for (const Vec2& p : outline) {
        float u = 0, v = 0;
        // The size cannot be zero here, because visibleOutline() would have returned no points.
        const float fx = p.x / s.width, fy = p.y / s.height;
        uvAt(uv, sprite_->isFlippedX() ? 1 - fx : fx, sprite_->isFlippedY() ? 1 - fy : fy, u, v);
        verts.push_back(vertex(t, p.x, p.y, u, v, color));
    }
    std::vector<uint16_t> idx;
    if (type_ == Type::BAR) {
        idx = {0, 1, 2, 0, 2, 3};
    } else {
        // A fan around the centre: five points give 0-1-2, 0-2-3 and 0-3-4.
        for (size_t i = 1; i + 1 < verts.size(); ++i) {
            idx.push_back(0);
            idx.push_back(static_cast<uint16_t>(i));
            idx.push_back(static_cast<uint16_t>(i + 1));
        }
    }
    gl->drawTriangles(name, sprite_->getBlendFunc(), verts.data(), verts.size(), idx.data(), idx.size());
}

}  // namespace engine
