// Text for the generated pictures: glyph coverage from the shipped font through SDL2_ttf, then
// styled by the rasteriser (gradient fill, outline, drop shadow).
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <map>
#include <string>

#include "raster.h"

namespace raster {

// Turns strings into styled pictures in two stages: glyph coverage first, then layers of colour.
// Fonts opens a size on its first request and keeps the handle until its destructor runs; its mask
// renders the text as white pixels carrying the coverage. styledText pads that mask, grows it with
// dilate when an outline is wanted, then blends shadow, outline and gradient fill in that order,
// because each later layer has to lie over the earlier ones.
class Fonts {
public:
    explicit Fonts(std::string path) : path_(std::move(path)) {
        if (!TTF_WasInit()) TTF_Init();
    }
    ~Fonts() {
        for (auto& [k, f] : open_) TTF_CloseFont(f);
    }
    TTF_Font* get(int size) {
        auto it = open_.find(size);
        if (it != open_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(path_.c_str(), size);
        if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        // A failed open is stored as null as well, so that size is not tried again and later calls
        // get the same null.
        open_[size] = f;
        return f;
    }
    bool ok() { return get(20) != nullptr; }

    // Coverage of the text as a white image with `pad` empty pixels around it.
    Image mask(const std::string& text, int size, int pad) {
        TTF_Font* f = get(size);
        Image out;
        // With no font or no text the caller still gets an image with a size, a square of 2 * pad
        // + 1 pixels.
        if (!f || text.empty()) return Image(2 * pad + 1, 2 * pad + 1);
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
        if (!s) return Image(2 * pad + 1, 2 * pad + 1);
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        out = Image(c->w + 2 * pad, c->h + 2 * pad);
        SDL_LockSurface(c);
        for (int y = 0; y < c->h; ++y) {
            // Rows lie pitch bytes apart, which can be more than 4 * w, so the step is made in
            // bytes before the cast to pixels.
            const uint32_t* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(c->pixels) + y * c->pitch);
            for (int x = 0; x < c->w; ++x) {
                float a = (row[x] >> 24) / 255.f;
                float* p = out.at(x + pad, y + pad);
                p[0] = p[1] = p[2] = p[3] = a;
            }
        }
        SDL_UnlockSurface(c);
        SDL_FreeSurface(c);
        return out;
    }

private:
    std::string path_;
    std::map<int, TTF_Font*> open_;
};

// Alpha of `m` grown by radius r (a round pen), for outlines and glows.
inline std::vector<float> dilate(const Image& m, float r) {
    int w = m.width(), h = m.height(), ir = int(std::ceil(r));
    std::vector<float> out(size_t(w) * h, 0.f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0;
            for (int j = -ir; j <= ir && best < 1; ++j)
                for (int i = -ir; i <= ir; ++i) {
                    int sx = x + i, sy = y + j;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    float a = m.at(sx, sy)[3];
                    // The factor k is at most 1, so a pixel no stronger than best cannot raise it
                    // and the distance need not be computed.
                    if (a <= best) continue;
                    float d = std::hypot(float(i), float(j));
                    // The extra half pixel gives the pen a soft rim: with r = 4, a distance of 3
                    // counts fully, 4 counts half and 5 not at all.
                    float k = clamp01(r + 0.5f - d);
                    best = std::max(best, a * k);
                }
            out[size_t(y) * w + x] = best;
        }
    return out;
}

struct TextStyle {
    int size = 40;
    Color top = rgb(0xffffff), bottom = rgb(0xffffff);
    Color outline = rgb(0x000000, 0.f);
    float outlineWidth = 0;
    Color shadow = rgb(0x000000, 0.f);
    float shadowDy = 0;
};

// Styled text image (tight box plus the outline/shadow margin).
inline Image styledText(Fonts& fonts, const std::string& text, const TextStyle& st) {
    // The margin must hold outline and shadow together, or they would be cut at the edge: 8.8 and
    // 6.16 round up to 15, plus 2 gives 17.
    int pad = int(std::ceil(st.outlineWidth + std::fabs(st.shadowDy))) + 2;
    Image m = fonts.mask(text, st.size, pad);
    int w = m.width(), h = m.height();
    Image out(w, h);
    std::vector<float> grown = st.outlineWidth > 0 ? dilate(m, st.outlineWidth) : std::vector<float>();
    int sd = int(std::lround(st.shadowDy));
    if (st.shadow.a > 0)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sy = y - sd;
                if (sy < 0 || sy >= h) continue;
                float a = grown.empty() ? m.at(x, sy)[3] : grown[size_t(sy) * w + x];
                out.blend(x, y, st.shadow, a);
            }
    if (!grown.empty())
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.blend(x, y, st.outline, grown[size_t(y) * w + x]);
    // Glyph fill: vertical gradient over the glyph box.
    float y0 = pad + st.size * 0.15f, y1 = h - pad - st.size * 0.2f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = m.at(x, y)[3];
            if (a <= 0) continue;
            // With size 40, pad 2 and h 54 the gradient runs from row 8 to row 44, and clamping
            // keeps the rows outside on the end colours. The minimum of 1 avoids a zero or
            // negative divisor on very low images.
            out.blend(x, y, mix(st.top, st.bottom, clamp01((y - y0) / std::max(1.f, y1 - y0))), a);
        }
    return out;
}

}  // namespace raster
