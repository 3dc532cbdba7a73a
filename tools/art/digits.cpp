// Char-map images for the number labels: glyphs side by side in equal cells, starting at a
// given character. The score popup's map starts at "/" and draws it as a plus sign.
#include "ctx.h"

namespace art {

namespace {

// One sheet: its output path, the characters in cell order, the cell and text sizes, and the
// colours. A label finds a glyph by its distance from the first character, so the characters must
// be consecutive codes; "/" comes directly before "0" in ASCII.
struct CharMap {
    const char* file;
    const char* chars;
    int cellW, cellH, size;
    Color top, bottom, outline;
};

Image plusGlyph(const CharMap& m) {
    Image g(m.cellW, m.cellH);
    // The arms scale with the text size: at 54, a is 16.2 and t is 4.59, so each bar is 32.4 long
    // and about 9.2 thick.
    float cx = m.cellW / 2.f, cy = m.cellH / 2.f + 1, a = m.size * 0.3f, t = m.size * 0.085f;
    Sdf plus = unite(roundRect(cx - a, cy - t, cx + a, cy + t, t * 0.6f),
                     roundRect(cx - t, cy - a, cx + t, cy + a, t * 0.6f));
    float ow = std::max(2.f, m.size * 0.09f);
    // Drawn from back to front: the shadow, then the widened outline, then the face. Another order
    // would hide the face.
    g.fill(offset(grow(plus, ow), 0, m.size * 0.07f), rgb(0x000000, 0.35f), 2.f);
    g.fill(grow(plus, ow), m.outline);
    g.fill(plus, vertical(cy - a, m.top, cy + a, m.bottom));
    return g;
}

}  // namespace

void makeDigits(Ctx& c) {
    const CharMap maps[] = {
        {"enginegame/num/num_score.png", "0123456789", 46, 62, 50, rgb(0xffffff), rgb(0xcfe0ff),
         rgb(0x1b1f4f)},
        {"enginegame/num/num_gold.png", "0123456789", 70, 92, 78, rgb(0xfff3a8), rgb(0xf5a623),
         rgb(0x4a1c08)},
        {"enginegame/num/num_add.png", "/0123456789", 50, 68, 54, rgb(0xfff8c8), rgb(0xffb52e),
         rgb(0x5a2408)},
        {"enginegame/num/num_small.png", "0123456789", 24, 34, 26, rgb(0xffffff), rgb(0xffffff),
         rgb(0x7a1030)},
        {"enginegame/num/num_level.png", "0123456789", 40, 54, 42, rgb(0xffffff), rgb(0xfff0d0),
         rgb(0x16306a)},
    };
    for (const CharMap& m : maps) {
        int n = int(std::string(m.chars).size());
        Image sheet(m.cellW * n, m.cellH);
        for (int i = 0; i < n; ++i) {
            char ch = m.chars[i];
            Image g;
            if (ch == '/') {
                g = plusGlyph(m);
            } else {
                Image t = wordArt(c, std::string(1, ch), m.size, m.top, m.bottom, m.outline);
                g = Image(m.cellW, m.cellH);
                // Centres the glyph in its cell, so digits of different widths keep the same
                // advance.
                g.draw(t, (m.cellW - t.width()) / 2, (m.cellH - t.height()) / 2);
            }
            // Cell i starts at i * cellW; the eleven cells of 50 in num_add make a sheet 550 wide.
            sheet.draw(g, i * m.cellW, 0);
        }
        c.save(m.file, sheet);
    }
}

}  // namespace art
