#pragma once
// Text to pixels through SDL2_ttf: lines broken at '\n' and, inside a box width, between words;
// each line aligned in the box; an optional outline drawn under the glyphs.

#include <cstdint>
#include <string>

#include "engine/render/Image.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TextStyle {
    std::string fontFile;  // a .ttf path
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

class TextRasterizer {
public:
    // False (and an empty image) when the font cannot be opened. Empty text gives an empty image
    // of the box size.
    static bool render(const std::string& text, const TextStyle& style, Image& out);
    // Drops the open fonts (they are kept per file, size and outline).
    static void closeFonts();
};

}  // namespace engine
