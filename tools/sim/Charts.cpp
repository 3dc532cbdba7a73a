/*
 * Paints a grouped bar chart into an RGBA buffer in memory and saves it as a PNG. writeBarChart
 * scales the bars to the largest value, then draws title, grid, bars, axis and legend through
 * Canvas. Later shapes cover earlier ones, so the order matters: bars hide the grid lines and the
 * axis lies over their feet. The return value depends on the PNG write alone; without a usable
 * font the shapes are still drawn.
 */
#include "Charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/text.h"
#include "engine/render/Image.h"

namespace sim {

namespace {

constexpr int kWidth = 1200, kHeight = 700;
constexpr int kLeft = 110, kRight = 30, kTop = 70, kBottom = 110;

struct Canvas {
    std::vector<uint8_t> rgba = std::vector<uint8_t>(size_t(kWidth) * kHeight * 4, 255);
    void rect(int x0, int y0, int x1, int y1, uint32_t rgb) {
        // Clamping keeps the pixel index inside the buffer, and a rectangle fully outside shrinks
        // to nothing. x1 and y1 are exclusive.
        x0 = std::clamp(x0, 0, kWidth), x1 = std::clamp(x1, 0, kWidth);
        y0 = std::clamp(y0, 0, kHeight), y1 = std::clamp(y1, 0, kHeight);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint8_t* p = &rgba[(size_t(y) * kWidth + x) * 4];
                p[0] = (rgb >> 16) & 255, p[1] = (rgb >> 8) & 255, p[2] = rgb & 255, p[3] = 255;
            }
    }
    // Text with its left edge at x (or centred on x), its top at y.
    void text(raster::Fonts* fonts, const std::string& s, int size, int x, int y, bool centred,
              uint32_t rgb) {
        if (!fonts || s.empty()) return;
        const raster::Image m = fonts->mask(s, size, 0);
        if (centred) x -= m.width() / 2;
        for (int j = 0; j < m.height(); ++j)
            for (int i = 0; i < m.width(); ++i) {
                const int px = x + i, py = y + j;
                if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
                // The mask's alpha is the weight of the text colour: black at 0.5 over white gives
                // 127.5, rounded to 128.
                const float a = m.at(i, j)[3];
                uint8_t* p = &rgba[(size_t(py) * kWidth + px) * 4];
                const int c[3] = {int((rgb >> 16) & 255), int((rgb >> 8) & 255), int(rgb & 255)};
                for (int k = 0; k < 3; ++k)
                    p[k] = static_cast<uint8_t>(std::lround(c[k] * a + p[k] * (1 - a)));
            }
    }
};

constexpr uint32_t kColours[] = {0x3b6fb6, 0xe07b39, 0x4a9a4a, 0x9a4a9a};

// Picks the format by size: 1234567 gives 1.2M, 12345 gives 12k, 9999 stays 9999 and 0.256 becomes
// 0.26.
std::string shortNumber(double v) {
    char buf[32];
    if (std::fabs(v) >= 1e6)
        std::snprintf(buf, sizeof buf, "%.1fM", v / 1e6);
    else if (std::fabs(v) >= 1e4)
        std::snprintf(buf, sizeof buf, "%.0fk", v / 1e3);
    else if (std::fabs(v) >= 100 || v == std::floor(v))
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

}  // namespace

bool writeBarChart(const std::string& path, const BarChart& chart, const std::string& font) {
    Canvas c;
    raster::Fonts fonts(font);
    raster::Fonts* f = fonts.ok() ? &fonts : nullptr;
    double top = 0;
    for (const Series& s : chart.series)
        for (double v : s.values) top = std::max(top, v);
    // Bar heights are divided by top, so a chart without positive values gets a scale of 1.
    if (top <= 0) top = 1;
    const int plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    const int baseY = kTop + plotH;

    c.text(f, chart.title, 26, kWidth / 2, 18, true, 0x202020);
    for (int k = 0; k <= 4; ++k) {  // grid lines with their values
        // The plot is 520 high with its base at 590, so k = 1 gives 590 - 130 = 460 and k = 4
        // gives 70, the top margin.
        const int y = baseY - plotH * k / 4;
        c.rect(kLeft, y, kLeft + plotW, y + 1, 0xdddddd);
        c.text(f, shortNumber(top * k / 4), 16, kLeft - 60, y - 10, false, 0x505050);
    }
    c.text(f, chart.yLabel, 16, 12, kTop - 40, false, 0x505050);

    const int groups = std::max<int>(1, static_cast<int>(chart.categories.size()));
    const double groupW = static_cast<double>(plotW) / groups;
    const int nSeries = std::max<int>(1, static_cast<int>(chart.series.size()));
    // Bars share 80% of a group, with 10% left free on each side. Ten groups of two series give
    // groups 106 wide and bars of 42.4.
    const double barW = std::max(1.0, groupW * 0.8 / nSeries);
    // Thins out crowded labels: with 45 groups, only every second one gets its text.
    const int labelEvery = std::max(1, groups / 20);
    for (int g = 0; g < groups; ++g) {
        const double gx = kLeft + g * groupW + groupW * 0.1;
        for (int s = 0; s < static_cast<int>(chart.series.size()); ++s) {
            const auto& vals = chart.series[s].values;
            // A series shorter than the category list gets bars of height 0 for the rest.
            const double v = g < static_cast<int>(vals.size()) ? vals[g] : 0;
            const int h = static_cast<int>(std::lround(plotH * v / top));
            const int x0 = static_cast<int>(gx + s * barW);
            c.rect(x0, baseY - h, static_cast<int>(x0 + std::max(1.0, barW - 1)), baseY, kColours[s % 4]);
        }
        if (g % labelEvery == 0 && g < static_cast<int>(chart.categories.size()))
            c.text(f, chart.categories[g], 14, static_cast<int>(kLeft + (g + 0.5) * groupW), baseY + 8, true,
                   0x404040);
    }
    c.rect(kLeft, baseY, kLeft + plotW, baseY + 2, 0x404040);
    int lx = kLeft;
    for (int s = 0; s < static_cast<int>(chart.series.size()); ++s) {  // legend
        c.rect(lx, kHeight - 40, lx + 24, kHeight - 22, kColours[s % 4]);
        c.text(f, chart.series[s].name, 16, lx + 32, kHeight - 43, false, 0x202020);
        // Text width is estimated at 12 pixels per byte of the name, so a six-letter name moves
        // the next entry on by 152.
        lx += 40 + 12 * static_cast<int>(chart.series[s].name.size()) + 40;
    }
    if (!engine::writePng(path, kWidth, kHeight, c.rgba)) {
        std::fprintf(stderr, "polyblock-sim: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace sim
