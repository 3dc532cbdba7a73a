/*
 * Carries rectangles through 2D affine transforms and builds inverse, rotation and combined ones.
 * A point maps as x' = a*x + c*y + tx and y' = b*x + d*y + ty, the layout that concat() and
 * inverse() both rely on.
 */
#include "engine/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The result is the upright box around the four mapped corners, so it can be larger than the
// turned shape: a unit square rotated by 45 degrees gives a box about 1.41 wide.
Rect AffineTransform::apply(const Rect& r) const {
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    if (det == 0.0f) return IDENTITY;  // a node scaled to zero: nothing maps back onto it
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

AffineTransform AffineTransform::rotation(float radians) {
    float s = std::sin(radians), co = std::cos(radians);
    return {co, s, -s, co, 0, 0};
}

// Order matters. Scaling by 2 and then moving by 10 takes x = 1 to 12; moving first and then
// scaling takes it to 22.
AffineTransform concat(const AffineTransform& first, const AffineTransform& then) {
    const AffineTransform& i = first;
    const AffineTransform& o = then;
    return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,          o.a * i.c + o.c * i.d,
            o.b * i.c + o.d * i.d, o.a * i.tx + o.c * i.ty + o.tx, o.b * i.tx + o.d * i.ty + o.ty};
}

}  // namespace engine
