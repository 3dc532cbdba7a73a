/*
 * Draws text into an RGBA image with SDL_ttf, with optional wrapping, alignment and outline.
 * render opens the fonts, breaks the text into lines, sizes the canvas from the box or the text,
 * and blends each line onto it, outline before fill. Open fonts stay in one shared map for later
 * calls until closeFonts or the end of the process.
 */
#include "engine/render/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>
#include "engine/Log.h"

namespace engine {

namespace {

using FontKey = std::tuple<std::string, int, int>;

// Open fonts, closed when the process ends so their memory is not left behind.
struct OpenFonts {
    std::map<FontKey, TTF_Font*> byKey;
    ~OpenFonts() {
        // Fonts are closed before TTF_Quit, since they must not be closed once the library has
        // shut down.
        for (auto& [key, font] : byKey) TTF_CloseFont(font);
        if (TTF_WasInit()) TTF_Quit();
    }
};

std::map<FontKey, TTF_Font*>& fonts() {
    static OpenFonts open;
    return open.byKey;
}

TTF_Font* openFont(const std::string& file, int size, int outline) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("text: TTF_Init failed: %s", TTF_GetError());
        return nullptr;
    }
    // The outline is a setting of the font object itself, so the plain and the outlined form of
    // one file and size need separate entries.
    FontKey key{file, size, outline};
    auto it = fonts().find(key);
    if (it != fonts().end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) {
        log("text: cannot open font %s: %s", file.c_str(), TTF_GetError());
        return nullptr;
    }
    TTF_SetFontOutline(font, outline);
    fonts()[key] = font;
    return font;
}

int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    // An empty or unmeasurable string counts as 0 wide, which breakLines takes as fitting.
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Hard breaks at '\n'; soft breaks between words when a line is wider than `maxWidth`.
std::vector<std::string> breakLines(TTF_Font* font, const std::string& text, int maxWidth) {
    // Always returns at least one line: empty text gives one empty line, and a newline at the end
    // adds another.
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (maxWidth <= 0 || textWidth(font, para) <= maxWidth) {
            lines.push_back(para);
        } else {
            std::string line;
            size_t pos = 0;
            // Words are added while the line still fits. If "aa bb" fits and "aa bb cc" does not,
            // the lines are "aa bb" and "cc". A word wider than the limit gets a line of its own
            // and is not cut.
            while (pos <= para.size()) {
                size_t sp = para.find(' ', pos);
                std::string word = para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
                std::string candidate = line.empty() ? word : line + " " + word;
                if (!line.empty() && textWidth(font, candidate) > maxWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                if (sp == std::string::npos) break;
                pos = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Blends an ARGB surface of one colour's glyphs onto the RGBA canvas at (x, y).
void blit(SDL_Surface* glyphs, Image& canvas, int x, int y) {
    // On a little-endian machine this format lays the bytes out as R, G, B, A, the order the
    // canvas uses.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!s) return;
    SDL_LockSurface(s);
    for (int row = 0; row < s->h; ++row) {
        const int cy = y + row;
        if (cy < 0 || cy >= canvas.height) continue;
        // Rows are stepped by pitch, since a surface may pad them beyond four bytes per pixel.
        const uint8_t* src = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(row) * s->pitch;
        for (int col = 0; col < s->w; ++col) {
            const int cx = x + col;
            if (cx < 0 || cx >= canvas.width) continue;
            const uint8_t* p = src + col * 4;
            uint8_t* d = &canvas.pixels[(static_cast<size_t>(cy) * canvas.width + cx) * 4];
            const float sa = p[3] / 255.f, da = d[3] / 255.f;
            // Source-over blending with colours not multiplied by alpha, hence the division by oa.
            // On an empty canvas pixel da is 0, so the colour stays p[c] and only alpha carries
            // the glyph's coverage. Where both are fully transparent, oa is 0 and the pixel is
            // skipped to avoid dividing by it.
            const float oa = sa + da * (1 - sa);
            if (oa <= 0) continue;
            for (int c = 0; c < 3; ++c) {
                d[c] = static_cast<uint8_t>((p[c] * sa + d[c] * da * (1 - sa)) / oa + 0.5f);
            }
            d[3] = static_cast<uint8_t>(oa * 255.f + 0.5f);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

}  // namespace

bool TextRasterizer::render(const std::string& text, const TextStyle& style, Image& out) {
    out = Image{};
    // Rounds to the nearest whole size, so 11.6 becomes 12, and never goes below 1.
    const int size = std::max(1, static_cast<int>(style.fontSize + 0.5f));
    TTF_Font* font = openFont(style.fontFile, size, 0);
    if (!font) return false;
    TTF_Font* outlineFont = style.outlineSize > 0 ? openFont(style.fontFile, size, style.outlineSize) : nullptr;
    // If the outlined font cannot be opened, the text is drawn without outline and no room is kept
    // for one.
    const int pad = outlineFont ? style.outlineSize : 0;

    // The outline takes its share on both sides: a box of 100 with an outline of 2 wraps at 96. A
    // box width of 0 gives no positive limit, which turns wrapping off.
    const std::vector<std::string> lines = breakLines(font, text, style.boxWidth - 2 * pad);
    const int lineSkip = TTF_FontLineSkip(font);
    int widest = 0;
    for (const auto& l : lines) widest = std::max(widest, textWidth(font, l));
    const int textHeight = lineSkip * static_cast<int>(lines.size());
    const int width = style.boxWidth > 0 ? style.boxWidth : widest + 2 * pad;
    const int height = style.boxHeight > 0 ? style.boxHeight : textHeight + 2 * pad;
    // At least one pixel each way, so empty text still gives a valid transparent image.
    out.width = std::max(width, 1);
    out.height = std::max(height, 1);
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);

    int top = pad;
    // In a box of height 100, three lines of 20 start at (100 - 60) / 2 = 20. Text taller than its
    // box gives a negative top, and blit cuts off what falls outside.
    if (style.vAlign == TextVAlignment::CENTER) top = (out.height - textHeight) / 2;
    if (style.vAlign == TextVAlignment::BOTTOM) top = out.height - textHeight - pad;

    const SDL_Color fg{style.color[0], style.color[1], style.color[2], 255};
    const SDL_Color ol{style.outlineColor[0], style.outlineColor[1], style.outlineColor[2], 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const int w = textWidth(font, lines[i]);
        int left = pad;
        if (style.hAlign == TextHAlignment::CENTER) left = (out.width - w) / 2;
        if (style.hAlign == TextHAlignment::RIGHT) left = out.width - w - pad;
        const int y = top + static_cast<int>(i) * lineSkip;
        if (outlineFont) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(outlineFont, lines[i].c_str(), ol)) {
                // Outlined glyphs extend outlineSize further on each side, so they start that much
                // further up and left to sit centred behind the fill.
                blit(s, out, left - style.outlineSize, y - style.outlineSize);
                SDL_FreeSurface(s);
            }
        }
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, lines[i].c_str(), fg)) {
            blit(s, out, left, y);
            SDL_FreeSurface(s);
        }
    }
    // Colour alpha applies to the whole text, outline included.
    if (style.color[3] != 255) {
        // Glyphs were drawn opaque so that the outline would not show through the fill. Scaling
        // afterwards fades both alike: at alpha 128, a pixel of 255 becomes 128 and one of 100
        // becomes 50.
        for (size_t i = 3; i < out.pixels.size(); i += 4) {
            out.pixels[i] = static_cast<uint8_t>(out.pixels[i] * style.color[3] / 255);
        }
    }
    return true;
}

void TextRasterizer::closeFonts() {
    for (auto& [key, font] : fonts()) TTF_CloseFont(font);
    // Emptying the map keeps the closed fonts from being handed out or closed a second time at
    // exit; the next render opens what it needs again.
    fonts().clear();
}

}  // namespace engine
