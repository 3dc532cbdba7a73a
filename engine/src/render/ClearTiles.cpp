/*
 * Scans an image's alpha in square tiles and marks those that could show nothing when drawn.
 * findClearTiles sizes the grid, then has refreshClearTiles fill it over the whole image. After
 * pixels change, refreshClearTiles can be called alone with a smaller rectangle.
 */
#include "render/ClearTiles.h"

#include <algorithm>

namespace engine::render_detail {

namespace {
bool tileIsClear(const Image& image, int column, int row) {
    // Column 1 reads x from 7 to 16: its own 8 to 15 and one more each side, kept inside the
    // image.
    const int x0 = std::max(column * kClearTileSize - 1, 0), y0 = std::max(row * kClearTileSize - 1, 0);
    const int x1 = std::min((column + 1) * kClearTileSize + 1, image.width);
    const int y1 = std::min((row + 1) * kClearTileSize + 1, image.height);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* p = image.pixel(x0, y);
        for (int x = x0; x < x1; ++x, p += 4)
            if (p[3] != 0) return false;
    }
    return true;
}
}  // namespace

Texture2D::ClearTiles findClearTiles(const Image& image) {
    Texture2D::ClearTiles tiles;
    if (image.empty()) return tiles;
    tiles.tileSize = kClearTileSize;
    tiles.pixelsWide = image.width;
    tiles.pixelsHigh = image.height;
    // Rounded up, so 20 pixels make 3 columns, the last one partial.
    tiles.columns = (image.width + kClearTileSize - 1) / kClearTileSize;
    tiles.rows = (image.height + kClearTileSize - 1) / kClearTileSize;
    tiles.clear.assign(static_cast<size_t>(tiles.columns) * tiles.rows, 0);
    refreshClearTiles(tiles, image, {0, 0, image.width, image.height});
    return tiles;
}

void refreshClearTiles(Texture2D::ClearTiles& tiles, const Image& image, const PixelRect& changed) {
    if (tiles.tileSize <= 0 || changed.empty()) return;
    // a tile reads a pixel beyond its edge, so the tiles next to the change may change too
    const int c0 = std::max((changed.x - 1) / tiles.tileSize, 0);
    const int r0 = std::max((changed.y - 1) / tiles.tileSize, 0);
    // A change covering x 8 to 15 gives c0 = 7 / 8 = 0 and c1 = 16 / 8 = 2.
    const int c1 = std::min((changed.x + changed.w) / tiles.tileSize, tiles.columns - 1);
    const int r1 = std::min((changed.y + changed.h) / tiles.tileSize, tiles.rows - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            tiles.clear[static_cast<size_t>(r) * tiles.columns + c] = tileIsClear(image, c, r) ? 1 : 0;
}

}  // namespace engine::render_detail
