#pragma once
// Shapes drawn in the node's space: filled circles, rectangles, dots, polygons and segments.
// Shapes accumulate until clear(); they are drawn with the node's transform and opacity.

#include <cstdint>
#include <vector>

#include "engine/Node.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Vertex.h"

namespace engine {

class DrawNode : public Node {
public:
    static DrawNode* create();
    const char* getTypeName() const override { return "DrawNode"; }

    // `angle` in radians turns the first segment; the circle may be squashed by scaleX / scaleY.
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    const Color4F& color);
    // Corners `origin` and `destination`, opposite each other.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    // A convex polygon, filled, with an optional border of `borderWidth` (0 for none).
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, unsigned int count, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void clear();
    bool isEmpty() const { return indices_.empty(); }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    DrawNode() = default;

private:
    uint16_t addVertex(const Vec2& p, const Color4F& c);
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void addFan(const std::vector<Vec2>& points, const Color4F& color);

    std::vector<V2F_C4B_T2F> vertices_;  // node space
    std::vector<uint16_t> indices_;
    std::vector<V2F_C4B_T2F> world_;     // scratch for drawing
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
