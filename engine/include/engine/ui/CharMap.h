#pragma once
// Glyph lookup of a char-map image: a grid of equal cells, read left to right and then top to
// bottom, cell 0 holding the start character.

#include <optional>

namespace engine {

struct CharMapCell {
    int x = 0;  // pixels from the image's left edge
    int y = 0;  // pixels from the image's top edge
};

// The cell of character c, or nothing when the image has no such cell.
inline std::optional<CharMapCell> charMapCell(unsigned char c, unsigned char startChar, int itemWidth,
                                              int itemHeight, int imageWidth, int imageHeight) {
    if (itemWidth <= 0 || itemHeight <= 0 || c < startChar) return std::nullopt;
    int columns = imageWidth / itemWidth;
    int rows = imageHeight / itemHeight;
    int index = c - startChar;
    if (columns <= 0 || index >= columns * rows) return std::nullopt;
    return CharMapCell{(index % columns) * itemWidth, (index / columns) * itemHeight};
}

}  // namespace engine
