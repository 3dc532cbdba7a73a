/*
 * Fills a rectangle the size of the layer with one colour or with a linear gradient. Both kinds
 * share draw(), which asks cornerColors() for four corner colours, combines each with the node's
 * displayed colour and leaves the blending between corners to the GPU. Without a given size, a
 * layer takes the window size at the moment of creation and does not follow later changes.
 */
#include "engine/render/LayerColor.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/render/GLRenderer.h"
#include "render/QuadMath.h"

namespace engine {

using namespace render_detail;

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColorAndOpacity(color);
    setContentSize(Size(width, height));
    return true;
}

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The colour is split over the node's own colour and opacity, so later calls to setColor() or
// setOpacity() change the fill directly.
void LayerColor::setColorAndOpacity(const Color4B& color) {
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
}

// Corners are ordered lower left, lower right, upper left, upper right, matching the vertices in
// draw(). Four equal whites keep a plain layer uniform.
void LayerColor::cornerColors(Color4B out[4]) const {
    for (int i = 0; i < 4; ++i) out[i] = Color4B(255, 255, 255, 255);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& t) {
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl) return;
    const Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0) return;
    const Color4B node = displayedColor(*this);
    Color4B c[4];
    cornerColors(c);
    V2F_C4B_T2F q[4] = {vertex(t, 0, 0, 0, 0, tint(c[0], node)), vertex(t, s.width, 0, 1, 0, tint(c[1], node)),
                        vertex(t, 0, s.height, 0, 1, tint(c[2], node)),
                        vertex(t, s.width, s.height, 1, 1, tint(c[3], node))};
    // A white texture lets untextured fills use the same quad drawing path as images, with the
    // colour coming from the vertices alone.
    gl->drawQuad(gl->whiteTexture(), blend_, q);
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    // The default direction points down, so the start colour is at the top edge and the end colour
    // at the bottom.
    return create(start, end, Vec2(0, -1));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& along) {
    auto* layer = new LayerGradient();
    const Size win = Director::getInstance()->getWinSize();
    // The node colour is white here because the gradient's colours come from start_ and end_
    // through cornerColors().
    if (!layer->initWithColor(Color4B(255, 255, 255, 255), win.width, win.height)) {
        delete layer;
        return nullptr;
    }
    layer->start_ = start;
    layer->end_ = end;
    layer->along_ = along;
    layer->autorelease();
    return layer;
}

void LayerGradient::cornerColors(Color4B out[4]) const {
    // Each corner's place along the vector, from 0 (start colour) to 1 (end colour): the corner
    // furthest back along it is the start, the one furthest ahead the end.
    const float spread = std::abs(along_.x) + std::abs(along_.y);
    // Dividing by the sum of the absolute parts makes the furthest corners land exactly on -1 and
    // 1 whatever the vector's length. For (1, 1), d is (0.5, 0.5) and the corners give p = -1, 0,
    // 0, 1, so f = 0, 0.5, 0.5, 1. A zero vector has no direction and falls back to pointing down.
    const Vec2 d = spread > 0 ? along_ / spread : Vec2(0, -1);
    const float corner[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        const float p = corner[i][0] * d.x + corner[i][1] * d.y;
        const float f = std::clamp((p + 1) / 2, 0.f, 1.f);
        // Adding 0.5 rounds to the nearest value instead of cutting off: from 0 to 255 at f = 0.5
        // gives 127.5 + 0.5 = 128. The difference b - a is computed as int, so a falling channel
        // works as well.
        auto mix = [f](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * f + 0.5f); };
        out[i] = Color4B(mix(start_.r, end_.r), mix(start_.g, end_.g), mix(start_.b, end_.b), mix(start_.a, end_.a));
    }
}

}  // namespace engine
