#pragma once
// One TrueType font at one pixel size and outline width, opened through SDL2_ttf once and kept
// for the whole process: line metrics, each glyph's advance, kerning and coverage picture.

#include <cstdint>
#include <string>

#include "engine/render/Image.h"

namespace engine {

// A glyph's coverage: white pixels whose alpha is the ink, cut to the ink's bounds, and where
// its top-left lies from the pen at the top of the line.
struct GlyphInk {
    Image image;  // empty for a glyph without ink (a space)
    int left = 0;
    int top = 0;
};

class FontFace {
public:
    // The face for a .ttf path, size in pixels and outline width; nullptr (with a log line) when
    // the file cannot be opened as a font.
    static FontFace* get(const std::string& path, int pixelSize, int outline = 0);

    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    // Distinct for every open face, never reused.
    int id() const { return id_; }
    int outline() const { return outline_; }
    int lineSkip() const;
    // Where the pen moves after `ch`, and by how much the pair (previous, ch) moves it more:
    // nothing when SDL2_ttf does not kern this font as it lays a line out (shaping, as with
    // HarfBuzz, may leave the font's kerning pairs unused).
    int advance(char32_t ch) const;
    int kerning(char32_t previous, char32_t ch) const;
    // The glyph rasterised as SDL2_ttf renders it alone in a line.
    GlyphInk rasterize(char32_t ch) const;

private:
    FontFace(void* font, int outline, int id) : font_(font), outline_(outline), id_(id) {}
    bool lineUsesKerning() const;
    void* font_;  // TTF_Font
    int outline_;
    int id_;
    bool kerns_ = false;
};

}  // namespace engine
