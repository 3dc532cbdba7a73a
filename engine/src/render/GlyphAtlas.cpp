/*
 * Keeps rasterized glyphs on a few shared texture pages, so that text needs few texture changes. A
 * request goes from glyph() to find() and, on a miss, through insert() to place() and
 * placeOnPage(), which choose the page and the spot on a shelf. When no page has room, everything
 * is dropped and generation_ moves on, which tells holders of old coordinates to ask again.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

GlyphAtlas::GlyphAtlas(int pageSize, int maxPages)
    : pageSize_(std::max(8, pageSize)), maxPages_(std::max(1, maxPages)) {}

GlyphAtlas& GlyphAtlas::shared() {
    // never destroyed: its pages must not outlive the texture bookkeeping at exit
    static GlyphAtlas* atlas = new GlyphAtlas();
    return *atlas;
}

Texture2D* GlyphAtlas::page(int index) const {
    return index >= 0 && index < pageCount() ? pages_[static_cast<size_t>(index)].texture.get() : nullptr;
}

const AtlasGlyph* GlyphAtlas::find(uint64_t key) const {
    auto it = glyphs_.find(key);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// The result points into glyphs_, so it dies at the next clear(), which a later call for another
// glyph can trigger.
const AtlasGlyph* GlyphAtlas::glyph(const FontFace& face, char32_t ch) {
    const uint64_t key = keyOf(face, ch);
    if (const AtlasGlyph* known = find(key)) return known;
    return insert(key, face.rasterize(ch), face.advance(ch));
}

void GlyphAtlas::clear() {
    pages_.clear();
    glyphs_.clear();
    ++generation_;
}

// The lowest shelf that is tall enough without wasting more than a third of itself, else a new
// shelf under the last.
bool GlyphAtlas::placeOnPage(Page& page, int width, int height, int& x, int& y) {
    Shelf* best = nullptr;
    for (Shelf& s : page.shelves) {
        // For a glyph 12 high, shelves from 12 to 18 high qualify (12 + 4 + 2), provided the width
        // still fits.
        if (s.height < height || s.height > height + height / 3 + 2 || s.x + width > pageSize_) continue;
        if (!best || s.height < best->height) best = &s;
    }
    if (!best) {
        if (page.nextShelfY + height > pageSize_ || width > pageSize_) return false;
        page.shelves.push_back({page.nextShelfY, height, 0});
        page.nextShelfY += height;
        best = &page.shelves.back();
    }
    x = best->x;
    y = best->y;
    best->x += width;
    return true;
}

bool GlyphAtlas::place(int width, int height, int& page, int& x, int& y) {
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (placeOnPage(pages_[i], width, height, x, y)) {
            page = static_cast<int>(i);
            return true;
        }
    }
    if (static_cast<int>(pages_.size()) >= maxPages_) return false;
    Image blank;
    blank.width = blank.height = pageSize_;
    // white everywhere, so that filtering towards a clear pixel never darkens the ink
    blank.pixels.assign(static_cast<size_t>(pageSize_) * pageSize_ * 4, 255);
    for (size_t i = 3; i < blank.pixels.size(); i += 4) blank.pixels[i] = 0;
    Page fresh;
    fresh.texture = Texture2D::createWithImage(std::move(blank));
    if (!fresh.texture) return false;
    fresh.texture->setPath("glyphs:" + std::to_string(pages_.size()));
    pages_.push_back(std::move(fresh));
    page = static_cast<int>(pages_.size()) - 1;
    return placeOnPage(pages_.back(), width, height, x, y);
}

const AtlasGlyph* GlyphAtlas::insert(uint64_t key, const GlyphInk& ink, int advance) {
    AtlasGlyph g;
    g.advance = advance;
    // A glyph without ink is stored with its advance alone and takes no room on a page.
    if (!ink.image.empty()) {
        g.width = ink.image.width + 2 * kMargin;
        g.height = ink.image.height + 2 * kMargin;
        // Checked before place(), since otherwise a glyph that can never fit would cost all the
        // pages.
        if (g.width > pageSize_ || g.height > pageSize_) {
            log("glyph atlas: a glyph of %dx%d does not fit a page of %d", g.width, g.height, pageSize_);
            return nullptr;
        }
        if (!place(g.width, g.height, g.page, g.x, g.y)) {
            log("glyph atlas: %d pages full, starting again", maxPages_);
            // All earlier glyphs go at once; the new generation makes labels lay out again.
            clear();
            if (!place(g.width, g.height, g.page, g.x, g.y)) return nullptr;
        }
        // The cell is larger than the ink by kMargin on each side, so its origin moves out by as
        // much and the ink stays where it was.
        g.left = ink.left - kMargin;
        g.top = ink.top - kMargin;
        pages_[static_cast<size_t>(g.page)].texture->updatePixels(g.x + kMargin, g.y + kMargin, ink.image);
    }
    return &(glyphs_[key] = g);
}

}  // namespace engine
