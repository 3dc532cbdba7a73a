#pragma once
// Where a picture is fully transparent, tile by tile: the renderer draws a large quad of it as
// only the tiles that can show something.

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "render/OpaqueArea.h"

namespace engine::render_detail {

// Tiles of this many pixels a side: fine enough to follow a picture's shape, coarse enough that
// a quad breaks into few parts.
constexpr int kClearTileSize = 8;

// Marks the tiles of the whole image whose pixels, and those a pixel around them (read by
// linear filtering at the tile's border), all have zero alpha.
Texture2D::ClearTiles findClearTiles(const Image& image);
// Finds the marks again for the tiles that `changed` (pixels from the top-left) touches.
void refreshClearTiles(Texture2D::ClearTiles& tiles, const Image& image, const PixelRect& changed);

}  // namespace engine::render_detail
