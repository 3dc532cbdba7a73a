#pragma once
// Where a picture is fully opaque: the renderer drops what such a part of a quad hides.

#include "engine/render/Image.h"

namespace engine::render_detail {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// The largest rectangle of fully opaque pixels within `part` of the image (pixels from the
// top-left), shrunk by a pixel on each side so that linear filtering at its border still reads
// only opaque pixels. Empty when there is none of a useful size.
PixelRect largestOpaqueRect(const Image& image, const PixelRect& part);

}  // namespace engine::render_detail
