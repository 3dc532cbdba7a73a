/*
 * Opens fonts through SDL_ttf, keeps them in a cache shared by the whole process, and reports
 * their line spacing, advances, kerning and single-glyph pixels. Control starts at get, which
 * starts SDL_ttf on demand, shares one face per path, size and outline, and settles whether that
 * face applies kerning. The const queries then read the open TTF_Font, and rasterize trims a
 * rendered glyph to its inked box and gives the offsets for placing it.
 */
#include "engine/render/FontFace.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>

#include "engine/Log.h"

namespace engine {

namespace {

using FaceKey = std::tuple<std::string, int, int>;

// Open faces, closed when the process ends so their memory is not left behind.
struct OpenFaces {
    std::map<FaceKey, std::unique_ptr<FontFace>> byKey;
    int lastId = 0;
    ~OpenFaces() {
        // The faces have to go first: FontFace's destructor calls TTF_CloseFont, and the map
        // itself would otherwise be destroyed after this body, when TTF_Quit has already run.
        byKey.clear();
        if (TTF_WasInit()) TTF_Quit();
    }
};

OpenFaces& faces() {
    static OpenFaces open;
    return open;
}

TTF_Font* ttf(void* font) {
    return static_cast<TTF_Font*>(font);
}

}  // namespace

// The cache owns the returned face, so callers must not delete it. Null means SDL_ttf or the font
// could not be opened; a failure is not stored, so the next call tries again.
FontFace* FontFace::get(const std::string& path, int pixelSize, int outline) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("text: TTF_Init failed: %s", TTF_GetError());
        return nullptr;
    }
    FaceKey key{path, pixelSize, outline};
    auto it = faces().byKey.find(key);
    if (it != faces().byKey.end()) return it->second.get();
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        log("text: cannot open font %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    TTF_SetFontOutline(font, outline);
    auto* face = new FontFace(font, outline, ++faces().lastId);
    // kerning() depends on this flag, so it is settled before a caller gets the face.
    face->kerns_ = face->lineUsesKerning();
    faces().byKey[key].reset(face);
    return face;
}

FontFace::~FontFace() {
    TTF_CloseFont(ttf(font_));
}

int FontFace::lineSkip() const {
    return TTF_FontLineSkip(ttf(font_));
}

int FontFace::advance(char32_t ch) const {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(ttf(font_), ch, &minX, &maxX, &minY, &maxY, &advance) != 0) return 0;
    return advance;
}

int FontFace::kerning(char32_t previous, char32_t ch) const {
    return kerns_ ? TTF_GetFontKerningSizeGlyphs32(ttf(font_), previous, ch) : 0;
}

// Whether a kerned pair measures as wide as its advances with the kerning or without it.
bool FontFace::lineUsesKerning() const {
    static const char* const kPairs[] = {"AV", "To", "LT", "Wa", "Yo", "AT"};
    for (const char* pair : kPairs) {
        const char32_t a = static_cast<unsigned char>(pair[0]), b = static_cast<unsigned char>(pair[1]);
        const int k = TTF_GetFontKerningSizeGlyphs32(ttf(font_), a, b);
        // The first pair with a non-zero kern decides; a font that has none for these pairs ends
        // in false.
        if (k == 0) continue;
        int minA = 0, maxA = 0, minB = 0, maxB = 0, advA = 0, advB = 0, y0 = 0, y1 = 0;
        if (TTF_GlyphMetrics32(ttf(font_), a, &minA, &maxA, &y0, &y1, &advA) != 0 ||
            TTF_GlyphMetrics32(ttf(font_), b, &minB, &maxB, &y0, &y1, &advB) != 0)
            return false;
        auto width = [&](int kern) {
            const int left = std::min({0, minA, advA + kern + minB});
            const int right = std::max({advA + kern + advB, maxA, advA + kern + maxB});
            return right - left;
        };
        int measured = 0, h = 0;
        if (TTF_SizeUTF8(ttf(font_), pair, &measured, &h) != 0) return false;
        // With two advances of 10, ink inside them and a kern of -2, width(k) is 18 and width(0)
        // is 20. A measured 18 gives 0 < 2, so true; a measured 20 gives false, as does a tie.
        return std::abs(measured - width(k)) < std::abs(measured - width(0));
    }
    return false;
}

GlyphInk FontFace::rasterize(char32_t ch) const {
    GlyphInk ink;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(ttf(font_), ch, &minX, &maxX, &minY, &maxY, &advance) != 0) return ink;
    SDL_Surface* line = TTF_RenderGlyph32_Blended(ttf(font_), ch, SDL_Color{255, 255, 255, 255});
    if (!line) return ink;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(line);
    if (!s) return ink;
    SDL_LockSurface(s);
    // On a little-endian machine ABGR8888 lies in memory as R, G, B, A, so alpha is byte 3. Rows
    // are stepped by pitch because they may be padded.
    auto alphaAt = [s](int x, int y) {
        return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
    };
    // The bounds start inside out, so a glyph without ink leaves r below l and the result stays
    // empty.
    int l = s->w, r = -1, t = s->h, b = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alphaAt(x, y)) l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
    if (r >= l) {
        ink.image.width = r - l + 1;
        ink.image.height = b - t + 1;
        ink.image.pixels.assign(static_cast<size_t>(ink.image.width) * ink.image.height * 4, 255);
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x)
                ink.image.pixels[(static_cast<size_t>(y - t) * ink.image.width + (x - l)) * 4 + 3] =
                    alphaAt(x, y);
        // A glyph reaching left of its pen starts the lone line that far to the right.
        const int lineStart = minX < 0 ? -minX : 0;
        // With minX at -2 and ink from column 0, lineStart is 2 and left becomes -2.
        ink.left = l - lineStart;
        ink.top = t;
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return ink;
}

}  // namespace engine
