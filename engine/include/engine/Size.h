/*
 * Component-wise value arithmetic on a width and height pair; the operators return new values and
 * leave their operands unchanged.
 */
#pragma once
// A width and a height in design points.

#include "engine/Vec2.h"

namespace engine {

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    // Nothing is clamped: {2, 5} minus {3, 1} gives {-1, 4}.
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    // Exact float comparison without tolerance, so rounding can make nearly equal sizes differ.
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Vec2 toVec2() const { return {width, height}; }

    static const Size ZERO;
};

// Defined here because Size is incomplete inside its own body; inline lets several source files
// include it.
inline const Size Size::ZERO{0.0f, 0.0f};

}  // namespace engine
