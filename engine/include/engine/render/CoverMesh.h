#pragma once
// A few triangles over the part of a picture that can show something: every texel of non-zero
// alpha and the texels linear filtering reads beside it, and little else. The renderer draws a
// large, mostly clear picture as this mesh instead of its whole quad, so the rasteriser neither
// fills the clear rest nor sets up a triangle for each small piece of it.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

struct CoverMesh {
    // Corners between texels, counted from the image's top-left.
    struct Point {
        int x, y;
    };
    std::vector<Point> points;
    // Three indices into points for each triangle; triangles meet only at shared points and edges.
    std::vector<uint16_t> triangles;
    long long doubleArea = 0;  // twice the area covered, in texels

    bool empty() const { return triangles.empty(); }
};

// The mesh over the rectangle (x, y, w, h) of the image (texels from the top-left), inside it.
// It covers every point there where a linear-filtered sample can have non-zero alpha, also
// from texels just outside the rectangle, and stays within a few texels of them. nullopt when
// the outline is too complex for a mesh of this kind (the caller then draws it some other way).
std::optional<CoverMesh> buildCoverMesh(const Image& image, int x, int y, int w, int h);

}  // namespace engine
