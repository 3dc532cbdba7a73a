#pragma once
// Text laid out as glyph quads of the glyph atlas: lines broken at '\n' and, inside a box width,
// between words; each line aligned in the box; an optional outline under the glyphs. Positions
// are whole pixels, as SDL2_ttf places a line's glyphs, so a label looks as a picture of its
// text rendered whole would.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/FontFace.h"
#include "engine/render/GlyphAtlas.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TextStyle {
    float fontSize = 24;
    // Box of the text in pixels; 0 means "as wide / as tall as the text".
    int boxWidth = 0;
    int boxHeight = 0;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    uint8_t color[4] = {255, 255, 255, 255};
    int outlineSize = 0;
    uint8_t outlineColor[4] = {0, 0, 0, 255};
};

// One glyph to draw: a rectangle of the text (pixels from its bottom-left, y up) and where it
// lies on its atlas page (texture coordinates, v down).
struct GlyphQuad {
    int page = 0;
    bool outline = false;
    float x = 0, y = 0, width = 0, height = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class TextLayout {
public:
    // Lays `text` out in `fill` (and `outline`, a face of the same font with the style's outline
    // width, or nullptr); quads in drawing order, outline first. Keeps its buffers from one
    // call to the next, so a text that changes every frame does not allocate.
    void build(const std::string& text, const TextStyle& style, const FontFace& fill, const FontFace* outline,
               GlyphAtlas& atlas);

    // The text's size, or the box's where set; zero for empty text without a box.
    Size size() const { return size_; }
    const std::vector<GlyphQuad>& quads() const { return quads_; }
    // The atlas generation the quads were made in.
    unsigned generation() const { return generation_; }

    // Width of a line as SDL2_ttf measures it: from the leftmost ink or pen to the rightmost.
    static int lineWidth(const FontFace& face, GlyphAtlas& atlas, const char32_t* text, size_t count);
    // UTF-8 to characters; a malformed byte reads as U+FFFD.
    static void decode(const std::string& text, std::vector<char32_t>& out);

private:
    struct Line {
        size_t begin, end;
    };
    void breakLines(const FontFace& face, GlyphAtlas& atlas, int maxWidth);
    void placeLine(const FontFace& face, GlyphAtlas& atlas, const Line& line, int left, int top,
                   bool outline);
    bool layOut(const TextStyle& style, const FontFace& fill, const FontFace* outline, GlyphAtlas& atlas);

    std::vector<char32_t> chars_;
    std::vector<Line> lines_;
    std::vector<GlyphQuad> quads_;
    Size size_;
    unsigned generation_ = 0;
};

}  // namespace engine
