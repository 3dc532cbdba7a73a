// Small anti-aliased rasteriser for the asset generators: shapes are signed distance functions
// (negative inside, in pixels), filled with a paint and composited source-over into a
// premultiplied float RGBA image. Everything is deterministic: no clocks, seeded noise only.
#pragma once

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace raster {

constexpr float kPi = 3.14159265358979f;

struct Color {
    float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied) components in 0..1
};

// Expects 0xRRGGBB; alpha is a separate argument and bits above the lowest 24 are ignored.
// 0xffd24a becomes about (1, 0.82, 0.29).
inline Color rgb(int hex, float a = 1.f) {
    return {((hex >> 16) & 255) / 255.f, ((hex >> 8) & 255) / 255.f, (hex & 255) / 255.f, a};
}
// Alpha is blended along with the colour, and t is not limited to 0..1. lighten and darken pass a
// target with the same alpha, so they leave it unchanged.
inline Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}
inline Color lighten(Color c, float t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
inline Color darken(Color c, float t) {
    return mix(c, {0, 0, 0, c.a}, t);
}
inline Color grey(Color c) {
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {l, l, l, c.a};
}

inline float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// Smooth step from 0 at e0 to 1 at e1, flat at both ends. The two limits must differ, as their
// difference is the divisor.
inline float smooth(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

using Sdf = std::function<float(float, float)>;
using Paint = std::function<Color(float, float)>;

struct Box {
    int x0, y0, x1, y1;  // half-open pixel range
};

// Rows are stored top to bottom with four floats per pixel, already multiplied by alpha. A new
// picture is fully transparent. Colours passed in and out of blend and map are straight, and the
// conversion happens there.
class Image {
public:
    Image() = default;
    Image(int w, int h) : w_(w), h_(h), px_(size_t(w) * h * 4, 0.f) {}
    int width() const { return w_; }
    int height() const { return h_; }
    // There is no bounds check: callers clip first. The size_t cast keeps the index from
    // overflowing int on large pictures.
    float* at(int x, int y) { return &px_[(size_t(y) * w_ + x) * 4]; }
    const float* at(int x, int y) const { return &px_[(size_t(y) * w_ + x) * 4]; }

    // Source-over of a straight colour with extra coverage.
    void blend(int x, int y, Color c, float cov) {
        // The incoming colour is multiplied by its effective alpha here, while the stored one
        // already is. White at 0.5 over opaque black gives 0.5 + 0 * 0.5 = 0.5 per channel and
        // alpha 0.5 + 1 * 0.5 = 1.
        float a = c.a * cov;
        if (a <= 0) return;
        float* p = at(x, y);
        float k = 1 - a;
        p[0] = c.r * a + p[0] * k;
        p[1] = c.g * a + p[1] * k;
        p[2] = c.b * a + p[2] * k;
        p[3] = a + p[3] * k;
    }

    Box clip(Box b) const {
        // A box outside the picture gives an end at or before its start, and the loops over it
        // then do nothing.
        return {std::max(0, b.x0), std::max(0, b.y0), std::min(w_, b.x1), std::min(h_, b.y1)};
    }
    Box all() const { return {0, 0, w_, h_}; }

    // feather: width of the soft edge in pixels (1 = crisp anti-aliasing, larger = glow/shadow).
    void fill(const Sdf& sdf, const Paint& paint, float feather = 1.f, Box box = {0, 0, 1 << 20, 1 << 20}) {
        // The default box is larger than any picture drawn here and is cut down to the real size,
        // so leaving it out means the whole picture.
        box = clip(box);
        float half = feather * 0.5f;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                // Shapes and paints are evaluated at pixel centres, so a shape edge at a whole
                // number falls exactly between two pixels and stays sharp.
                float fx = x + 0.5f, fy = y + 0.5f;
                float d = sdf(fx, fy);
                if (d >= half) continue;
                // Both forms give half coverage on the edge itself. With feather 1, d = 0.25 gives
                // 0.25. With feather 10 the fade runs from 5 px inside to 5 px outside, and d =
                // 2.5 gives 1 - 0.84 = 0.16.
                float cov = feather <= 1.f ? clamp01(0.5f - d) : 1.f - smooth(-half, half, d);
                if (cov > 0) blend(x, y, paint(fx, fy), cov);
            }
    }
    void fill(const Sdf& sdf, Color c, float feather = 1.f, Box box = {0, 0, 1 << 20, 1 << 20}) {
        fill(
            sdf, [c](float, float) { return c; }, feather, box);
    }

    // Composite another image at an offset with opacity.
    void draw(const Image& src, int ox, int oy, float opacity = 1.f) {
        for (int y = 0; y < src.h_; ++y)
            for (int x = 0; x < src.w_; ++x) {
                int tx = x + ox, ty = y + oy;
                // Offsets may be negative or run past the edge; pixels that fall outside are
                // dropped one by one.
                if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
                const float* s = src.at(x, y);
                float a = s[3] * opacity;
                if (a <= 0) continue;
                float* p = at(tx, ty);
                float k = 1 - a;
                // Source channels already contain their alpha, so opacity scales all four alike
                // and the colour is not multiplied by alpha again.
                p[0] = s[0] * opacity + p[0] * k;
                p[1] = s[1] * opacity + p[1] * k;
                p[2] = s[2] * opacity + p[2] * k;
                p[3] = a + p[3] * k;
            }
    }

    // Sample with bilinear filtering (premultiplied), used to scale pictures.
    void sample(float x, float y, float out[4]) const {
        // Shifts from positions where pixel centres lie at .5 to whole-number indices. x = 1.25
        // becomes 0.75, which takes 25% of pixel 0 and 75% of pixel 1.
        x -= 0.5f;
        y -= 0.5f;
        int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        float fx = x - x0, fy = y - y0;
        for (int c = 0; c < 4; ++c) out[c] = 0;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                // Positions past the border repeat the edge pixel, so scaled pictures do not fade
                // out at their sides. The picture must not be empty.
                int sx = std::clamp(x0 + i, 0, w_ - 1), sy = std::clamp(y0 + j, 0, h_ - 1);
                float wgt = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
                const float* p = at(sx, sy);
                for (int c = 0; c < 4; ++c) out[c] += p[c] * wgt;
            }
    }
    Image scaled(int nw, int nh) const {
        Image out(nw, nh);
        // Source pixels per target pixel; nw and nh must be above zero. Halving gives 2 and so 2 x
        // 2 samples per pixel, while enlarging gives a value below 1 and a single bilinear sample.
        float sx = float(w_) / nw, sy = float(h_) / nh;
        // Box-average when shrinking so small versions stay crisp and alias-free.
        int fx = std::max(1, int(std::ceil(sx))), fy = std::max(1, int(std::ceil(sy)));
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                float acc[4] = {0, 0, 0, 0};
                for (int j = 0; j < fy; ++j)
                    for (int i = 0; i < fx; ++i) {
                        float s[4];
                        // Sub-samples are spread evenly over the target pixel's area in the
                        // source. When 100 px shrink to 50, pixel 0 samples at 0.5 and 1.5, the
                        // exact centres of source pixels 0 and 1.
                        sample((x + (i + 0.5f) / fx) * sx, (y + (j + 0.5f) / fy) * sy, s);
                        for (int c = 0; c < 4; ++c) acc[c] += s[c];
                    }
                float* p = out.at(x, y);
                // Averaging premultiplied values weights each colour by its alpha, so transparent
                // neighbours leave no dark fringe.
                for (int c = 0; c < 4; ++c) p[c] = acc[c] / (fx * fy);
            }
        return out;
    }

    // Multiply every pixel's colour (keeps alpha): used for greyed and dimmed versions.
    void map(const std::function<Color(Color)>& f) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                float* p = at(x, y);
                // Fully transparent pixels have no colour to recover, and dividing by their alpha
                // would be a division by zero. f is therefore not called for them.
                if (p[3] <= 0) continue;
                Color c{p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
                Color n = f(c);
                // Multiplies by the alpha that f returned, so f may change the opacity too; a
                // function that should keep it has to pass it through.
                p[0] = n.r * n.a;
                p[1] = n.g * n.a;
                p[2] = n.b * n.a;
                p[3] = n.a;
            }
    }

    // 8-bit straight RGBA, rounded.
    std::vector<uint8_t> rgba8() const {
        std::vector<uint8_t> out(size_t(w_) * h_ * 4);
        for (size_t i = 0; i < size_t(w_) * h_; ++i) {
            const float* p = &px_[i * 4];
            float a = clamp01(p[3]);
            uint8_t* o = &out[i * 4];
            if (a <= 0.f) {
                // Avoids dividing by zero and gives all fully transparent pixels the same bytes.
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // Division by alpha brings back the straight colour that PNG stores: 0.25 at alpha 0.5
            // gives 0.5 * 255 = 127.5, rounded to 128.
            for (int c = 0; c < 3; ++c) o[c] = uint8_t(std::lround(clamp01(p[c] / a) * 255.f));
            o[3] = uint8_t(std::lround(a * 255.f));
        }
        return out;
    }

private:
    int w_ = 0, h_ = 0;
    std::vector<float> px_;
};

// ---- shapes (distance in pixels, negative inside) ----

inline Sdf circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
inline Sdf roundRect(float x0, float y0, float x1, float y1, float r) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    // Limits the radius to half the shorter side, so a large value yields a pill instead of a
    // broken shape.
    r = std::min(r, std::min(hw, hh));
    return [=](float x, float y) {
        // Position relative to the centre of the nearest corner's circle, folded into one quadrant
        // by symmetry. Only points beyond that centre on both axes measure to the arc; the rest
        // measure to a straight side. The middle of a 100 x 40 box with radius 10 gives 0 - 10 -
        // 10 = -20.
        float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
        float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
        return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.f) - r;
    };
}
inline Sdf segment(float ax, float ay, float bx, float by, float r) {
    return [=](float x, float y) {
        float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        float len2 = dx * dx + dy * dy;
        // Projects the point onto the line and clamps to its ends, which makes the round caps. A
        // segment of zero length becomes a circle.
        float h = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.f, 1.f) : 0.f;
        return std::hypot(px - dx * h, py - dy * h) - r;
    };
}
struct Pt {
    float x, y;
};
// Combines the distance to the nearest edge with an even-odd crossing test for the sign. The
// outline closes by itself, as j starts at the last vertex, and either winding works.
inline Sdf polygon(std::vector<Pt> v) {
    return [v](float x, float y) {
        float d = 1e9f;
        bool inside = false;
        size_t n = v.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            float wx = x - v[i].x, wy = y - v[i].y;
            float len2 = ex * ex + ey * ey;
            float h = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.f, 1.f) : 0.f;
            d = std::min(d, std::hypot(wx - ex * h, wy - ey * h));
            // The two comparisons differ only when the edge crosses this height, so the division
            // below never has a zero divisor, and a shared vertex is not counted twice.
            if (((v[i].y > y) != (v[j].y > y)) &&
                (x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
                inside = !inside;
        }
        return inside ? -d : d;
    };
}
// Outer and inner radius alternate over 2 * n points, 36 degrees apart for n = 5. The default
// rotation puts the first tip straight up, since y points down.
inline std::vector<Pt> starPoints(float cx, float cy, float ro, float ri, int n, float rot = -kPi / 2) {
    std::vector<Pt> p;
    for (int i = 0; i < 2 * n; ++i) {
        float a = rot + i * kPi / n;
        float r = (i % 2) ? ri : ro;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}
inline std::vector<Pt> regularPoints(float cx, float cy, float r, int n, float rot = -kPi / 2) {
    std::vector<Pt> p;
    for (int i = 0; i < n; ++i)
        p.push_back({cx + r * std::cos(rot + i * 2 * kPi / n), cy + r * std::sin(rot + i * 2 * kPi / n)});
    return p;
}
// Covers the band from r - halfWidth to r + halfWidth, so its full thickness is twice the last
// argument.
inline Sdf ring(float cx, float cy, float r, float halfWidth) {
    return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - halfWidth; };
}
// Arc of a ring between two angles (radians, screen space: y down), with round caps.
inline Sdf arc(float cx, float cy, float r, float halfWidth, float a0, float a1) {
    return [=](float x, float y) {
        float a = std::atan2(y - cy, x - cx);
        float mid = (a0 + a1) / 2, half = (a1 - a0) / 2;
        // Wraps the difference into -pi..pi, so a0 and a1 may lie outside atan2's range. For 0.9
        // pi to 1.75 pi the middle is 1.325 pi; the top, at -0.5 pi, differs by -1.825 pi, which
        // wraps to 0.175 pi and lies within the half span of 0.425 pi.
        float da = std::remainder(a - mid, 2 * kPi);
        if (std::fabs(da) <= half) return std::fabs(std::hypot(x - cx, y - cy) - r) - halfWidth;
        float e0x = cx + r * std::cos(a0), e0y = cy + r * std::sin(a0);
        float e1x = cx + r * std::cos(a1), e1y = cy + r * std::sin(a1);
        return std::min(std::hypot(x - e0x, y - e0y), std::hypot(x - e1x, y - e1y)) - halfWidth;
    };
}
inline Sdf unite(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
// Keeps what is in a but not in b. With a shrunk copy of a as b, this gives a rim of even width.
inline Sdf subtract(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
inline Sdf intersect(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
// Moves the shape by (dx, dy), which means looking up the original at the point moved back by the
// same amount.
inline Sdf offset(Sdf a, float dx, float dy) {
    return [=](float x, float y) { return a(x - dx, y - dy); };
}
// Moves the edge outward by that many pixels, or inward when negative. This relies on the input
// being a real distance.
inline Sdf grow(Sdf a, float by) {
    return [=](float x, float y) { return a(x, y) - by; };
}
inline Sdf rotated(Sdf a, float cx, float cy, float ang) {
    // The point is turned back by the angle instead of turning the shape. A positive angle appears
    // clockwise on screen.
    float c = std::cos(-ang), s = std::sin(-ang);
    return [=](float x, float y) {
        float dx = x - cx, dy = y - cy;
        return a(cx + dx * c - dy * s, cy + dx * s + dy * c);
    };
}

// ---- paints ----

inline Paint linear(float x0, float y0, Color c0, float x1, float y1, Color c1) {
    // Projects the point onto the line from start to end; beyond the ends the end colours
    // continue. The two points must differ, because len2 is the divisor.
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    return [=](float x, float y) { return mix(c0, c1, clamp01(((x - x0) * dx + (y - y0) * dy) / len2)); };
}
inline Paint vertical(float y0, Color c0, float y1, Color c1) {
    return linear(0, y0, c0, 0, y1, c1);
}
inline Paint radial(float cx, float cy, float r, Color c0, Color c1) {
    return [=](float x, float y) { return mix(c0, c1, clamp01(std::hypot(x - cx, y - cy) / r)); };
}

// Bevelled fill: a rim of width `bevel` lit from the upper left, the look of a cut stone edge.
inline void bevelFill(Image& img, const Sdf& sdf, const Paint& base, float bevel, float strength,
                      Box box = {0, 0, 1 << 20, 1 << 20}) {
    box = img.clip(box);
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float d = sdf(fx, fy);
            if (d >= 0.5f) continue;
            // Same crisp edge as fill with feather 1, so other shapes can be laid exactly over a
            // bevelled one.
            float cov = clamp01(0.5f - d);
            Color c = base(fx, fy);
            float depth = -d;
            if (depth < bevel) {
                // Differences across one pixel give the direction in which the distance grows,
                // which is the outward normal. They cost four more shape calls, so they are made
                // only inside the rim.
                float gx = sdf(fx + 0.5f, fy) - sdf(fx - 0.5f, fy);
                float gy = sdf(fx, fy + 0.5f) - sdf(fx, fy - 0.5f);
                float gl = std::hypot(gx, gy);
                // Where the distance is level, such as at a circle's centre, there is no direction
                // to normalise and the base colour stays.
                if (gl > 1e-4f) {
                    gx /= gl;
                    gy /= gl;
                    // Outward normal pointing up-left faces the light.
                    float lit = -(gx * -0.7071f + gy * -0.7071f);
                    float rim = 1.f - smooth(0.f, bevel, depth);
                    // An up-left normal gives lit = -1, so k is positive and the rim is lightened;
                    // a down-right normal darkens it equally, and the other two diagonals stay
                    // unchanged. The effect is strongest at the edge and fades to zero at the
                    // bevel's depth, leaving no inner border.
                    float k = -lit * rim * strength;
                    c = k > 0 ? lighten(c, std::min(k, 0.9f)) : darken(c, std::min(-k, 0.9f));
                }
            }
            img.blend(x, y, c, cov);
        }
}

// ---- deterministic noise ----

struct Rng {
    uint64_t s;
    // Arithmetic wraps modulo 2^64, so a given seed yields the same sequence on each run.
    explicit Rng(uint64_t seed) : s(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // Returns the top 31 bits, because the low bits of such a generator repeat after short
        // periods.
        return uint32_t(s >> 33);
    }
    float uniform() { return next() / 2147483648.f; }  // [0, 1)
    float range(float a, float b) { return a + (b - a) * uniform(); }
};

// ---- PNG output ----

inline bool writePng(const std::string& path, const Image& img) {
    std::vector<uint8_t> px = img.rgba8();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, so the cleanup for a failed write is
    // here. png and info are set before it and not changed in between, which keeps their values
    // valid after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, img.width(), img.height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are handed over top to bottom from the tightly packed buffer, each width * 4 bytes
    // long.
    for (int y = 0; y < img.height(); ++y) png_write_row(png, &px[size_t(y) * img.width() * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

}  // namespace raster
