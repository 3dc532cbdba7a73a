#pragma once
// Helpers shared by the drawing nodes: texture coordinates of a frame's corners, points in
// between, and vertices in world space with the node's displayed colour.

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/render/Vertex.h"

namespace engine::render_detail {

// Texture coordinates at the picture's corners: bottom-left, bottom-right, top-left, top-right.
struct UvQuad {
    float u[4] = {0, 1, 0, 1};
    float v[4] = {1, 1, 0, 0};
};

// `rect` on a texture of size (texW, texH), in pixels from the top-left; a rotated rectangle is
// stored a quarter turn clockwise, taking rect.height x rect.width on the texture.
inline UvQuad frameUvs(float texW, float texH, const Rect& rect, bool rotated) {
    UvQuad q;
    if (texW <= 0 || texH <= 0) return q;
    const float l = rect.origin.x / texW, t = rect.origin.y / texH;
    if (!rotated) {
        const float r = (rect.origin.x + rect.size.width) / texW, b = (rect.origin.y + rect.size.height) / texH;
        q.u[0] = l, q.v[0] = b;
        q.u[1] = r, q.v[1] = b;
        q.u[2] = l, q.v[2] = t;
        q.u[3] = r, q.v[3] = t;
    } else {
        const float r = (rect.origin.x + rect.size.height) / texW, b = (rect.origin.y + rect.size.width) / texH;
        q.u[0] = l, q.v[0] = t;
        q.u[1] = l, q.v[1] = b;
        q.u[2] = r, q.v[2] = t;
        q.u[3] = r, q.v[3] = b;
    }
    return q;
}

// Bilinear between the corners: (fx, fy) = (0, 0) is bottom-left, (1, 1) top-right.
inline void uvAt(const UvQuad& q, float fx, float fy, float& u, float& v) {
    const float bu = q.u[0] + (q.u[1] - q.u[0]) * fx, bv = q.v[0] + (q.v[1] - q.v[0]) * fx;
    const float tu = q.u[2] + (q.u[3] - q.u[2]) * fx, tv = q.v[2] + (q.v[3] - q.v[2]) * fx;
    u = bu + (tu - bu) * fy;
    v = bv + (tv - bv) * fy;
}

inline V2F_C4B_T2F vertex(const AffineTransform& t, float x, float y, float u, float v, const Color4B& c) {
    V2F_C4B_T2F out;
    out.x = t.a * x + t.c * y + t.tx;
    out.y = t.b * x + t.d * y + t.ty;
    out.r = c.r, out.g = c.g, out.b = c.b, out.a = c.a;
    out.u = u, out.v = v;
    return out;
}

// The node's displayed colour and opacity (cascaded) as a vertex colour.
inline Color4B displayedColor(const Node& node) {
    return Color4B(node.getDisplayedColor(), node.getDisplayedOpacity());
}

// A colour scaled by the node's displayed colour and opacity.
inline Color4B tint(const Color4B& c, const Color4B& node) {
    return Color4B(static_cast<uint8_t>(c.r * node.r / 255), static_cast<uint8_t>(c.g * node.g / 255),
                   static_cast<uint8_t>(c.b * node.b / 255), static_cast<uint8_t>(c.a * node.a / 255));
}

}  // namespace engine::render_detail
