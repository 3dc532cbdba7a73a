/*
 * Turns lines, circles and polygons into coloured triangles and keeps them in the node's own
 * coordinates until clear(). The shapes end in addFan or addTriangle, which append to one shared
 * vertex list and one index list. draw() then transforms and tints a copy of the vertices and
 * passes it on with the indices in a single drawTriangles call, so moving the node needs no
 * rebuilding of its shapes.
 */
#include "engine/render/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/render/GLRenderer.h"
#include "render/QuadMath.h"

namespace engine {

using namespace render_detail;

namespace {
constexpr float kPi = 3.14159265358979f;
// One batch holds 16-bit indices; a draw node stops growing before that.
constexpr size_t kMaxVertices = 65000;

// Clamps before scaling so the result fits a byte, and adds 0.5 to round to nearest: 0.5 gives
// 127.5 + 0.5 = 128.
uint8_t byte(float f) { return static_cast<uint8_t>(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

DrawNode* DrawNode::create() {
    auto* n = new DrawNode();
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

// Returns the new vertex's index. There is no limit check here: callers test kMaxVertices first,
// which also keeps the index within 16 bits.
uint16_t DrawNode::addVertex(const Vec2& p, const Color4F& c) {
    V2F_C4B_T2F v;
    v.x = p.x, v.y = p.y;
    v.r = byte(c.r), v.g = byte(c.g), v.b = byte(c.b), v.a = byte(c.a);
    // The middle of the one-pixel white texture that draw() passes along.
    v.u = 0.5f, v.v = 0.5f;
    vertices_.push_back(v);
    return static_cast<uint16_t>(vertices_.size() - 1);
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    // A triangle that does not fit is dropped whole, so no index ever refers to a vertex that was
    // not stored.
    if (vertices_.size() + 3 > kMaxVertices) return;
    indices_.push_back(addVertex(a, color));
    indices_.push_back(addVertex(b, color));
    indices_.push_back(addVertex(c, color));
}

// Joins the first point to each following pair, so n points give n - 2 triangles: four points give
// 0,1,2 and 0,2,3. This fills the outline exactly when it is convex. Fewer than three points, or
// more than there is room for, add nothing.
void DrawNode::addFan(const std::vector<Vec2>& points, const Color4F& color) {
    if (points.size() < 3 || vertices_.size() + points.size() > kMaxVertices) return;
    const uint16_t first = addVertex(points[0], color);
    for (size_t i = 1; i < points.size(); ++i) addVertex(points[i], color);
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        indices_.push_back(first);
        indices_.push_back(static_cast<uint16_t>(first + i));
        indices_.push_back(static_cast<uint16_t>(first + i + 1));
    }
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY, const Color4F& color) {
    // Two points enclose no area, so three is the least; the upper bound caps the vertices one
    // circle can take.
    segments = std::clamp(segments, 3u, 1024u);
    std::vector<Vec2> pts;
    pts.reserve(segments);
    const float step = 2 * kPi / static_cast<float>(segments);
    for (unsigned int i = 0; i < segments; ++i) {
        const float a = angle + step * static_cast<float>(i);
        // The scale applies along the axes after the start angle, so angle moves the points around
        // the ellipse and does not tilt it.
        pts.emplace_back(center.x + radius * std::cos(a) * scaleX, center.y + radius * std::sin(a) * scaleY);
    }
    addFan(pts, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.f, 1.f, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, const Color4F& color) {
    segments = std::clamp(segments, 3u, 1024u);
    const float step = 2 * kPi / static_cast<float>(segments);
    Vec2 prev(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle));
    // Runs to segments inclusive, so the last line ends a full turn on, back at the start point.
    // Each line costs four vertices: 32 segments take 128.
    for (unsigned int i = 1; i <= segments; ++i) {
        const float a = angle + step * static_cast<float>(i);
        Vec2 p(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
        drawLine(prev, p, color);
        prev = p;
    }
    if (drawLineToCenter) drawLine(center, Vec2(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)), color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addFan({origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)}, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 a = origin, b(destination.x, origin.y), c = destination, d(origin.x, destination.y);
    drawLine(a, b, color);
    drawLine(b, c, color);
    drawLine(c, d, color);
    drawLine(d, a, color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    drawSolidCircle(position, radius, 0, 32, color);
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!vertices || count < 3) return;
    // The fill goes in before the border, so the border is painted over it.
    if (fillColor.a > 0) addFan(std::vector<Vec2>(vertices, vertices + count), fillColor);
    if (borderWidth > 0 && borderColor.a > 0) {
        // The modulo closes the outline: with four points, the last side joins point 3 to point 0.
        // drawSegment takes a radius, hence half the width.
        for (int i = 0; i < count; ++i) drawSegment(vertices[i], vertices[(i + 1) % count], borderWidth / 2, borderColor);
    }
}

void DrawNode::drawSolidPoly(const Vec2* vertices, unsigned int count, const Color4F& color) {
    drawPolygon(vertices, static_cast<int>(count), color, 0, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Vec2 d = to - from;
    const float len = d.length();
    if (len <= 0 || radius <= 0) return;
    // The normal of the segment, as long as the radius. From (0,0) to (10,0) with radius 2 it is
    // (0,2), giving corners (0,2), (0,-2), (10,-2) and (10,2).
    const Vec2 n(-d.y / len * radius, d.x / len * radius);
    addFan({from + n, from - n, to - n, to + n}, color);
    // Round ends, as a thick pen would leave.
    drawSolidCircle(from, radius, 0, 12, color);
    drawSolidCircle(to, radius, 0, 12, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    Vec2 d = to - from;
    const float len = d.length();
    // Guards the division below; a line of no length draws nothing.
    if (len <= 0) return;
    // Half a unit to either side makes the line one unit wide in node coordinates, so it scales
    // with the node.
    const Vec2 n(-d.y / len * 0.5f, d.x / len * 0.5f);
    addFan({from + n, from - n, to - n, to + n}, color);
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    addTriangle(a, b, c, color);
}

void DrawNode::clear() {
    vertices_.clear();
    indices_.clear();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& t) {
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl || indices_.empty()) return;
    const Color4B node = displayedColor(*this);
    // world_ is scratch space that keeps its capacity between frames. It matches vertices_ entry
    // for entry, so indices_ can be used unchanged.
    world_.resize(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const V2F_C4B_T2F& v = vertices_[i];
        world_[i] = vertex(t, v.x, v.y, v.u, v.v, tint(Color4B(v.r, v.g, v.b, v.a), node));
    }
    gl->drawTriangles(gl->whiteTexture(), blend_, world_.data(), world_.size(), indices_.data(), indices_.size());
}

}  // namespace engine
