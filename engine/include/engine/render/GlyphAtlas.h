#pragma once
// Glyphs rasterised once into shared pages, so that labels draw as quads of a few textures and
// batch with each other. A glyph is kept by its face and character; a page takes glyphs on
// shelves of similar height. When every page is full the atlas starts again empty, and its
// generation tells the labels that laid out from it to lay out again.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/RefPtr.h"
#include "engine/render/FontFace.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct AtlasGlyph {
    int page = -1;  // -1: no ink, nothing to draw
    // The slot on its page in pixels from the top-left: the ink with a clear pixel around it.
    int x = 0, y = 0, width = 0, height = 0;
    // The slot's top-left from the pen at the line's top, and the pen's move.
    int left = 0, top = 0;
    int advance = 0;
};

class GlyphAtlas {
public:
    // Clear pixels around each glyph's ink in its slot, so that filtering at its edge fades out
    // as it did around a picture of the whole text.
    static constexpr int kMargin = 1;

    explicit GlyphAtlas(int pageSize = 1024, int maxPages = 4);
    // The atlas every label draws from.
    static GlyphAtlas& shared();

    // The glyph, rasterised and packed on first use; nullptr only for a glyph larger than a
    // page. May start the atlas again (see generation()).
    const AtlasGlyph* glyph(const FontFace& face, char32_t ch);
    // Packs a glyph's ink under `key`; what glyph() does with what the face rasterises.
    const AtlasGlyph* insert(uint64_t key, const GlyphInk& ink, int advance);
    const AtlasGlyph* find(uint64_t key) const;
    static uint64_t keyOf(const FontFace& face, char32_t ch) {
        return (static_cast<uint64_t>(face.id()) << 32) | static_cast<uint32_t>(ch);
    }

    int pageSize() const { return pageSize_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    Texture2D* page(int index) const;
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }
    // Bumped each time the atlas starts again; what was laid out before is stale.
    unsigned generation() const { return generation_; }
    // Drops every glyph and page (a new generation).
    void clear();

private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        RefPtr<Texture2D> texture;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
    };
    bool place(int width, int height, int& page, int& x, int& y);
    bool placeOnPage(Page& page, int width, int height, int& x, int& y);

    int pageSize_;
    int maxPages_;
    std::vector<Page> pages_;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    unsigned generation_ = 0;
};

}  // namespace engine
