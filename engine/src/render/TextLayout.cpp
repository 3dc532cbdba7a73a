/*
 * Turns UTF-8 text into positioned quads that point into a glyph atlas. build decodes the text,
 * then layOut breaks it into lines, settles the box size, aligns each line and has placeLine emit
 * the quads. Lines are index ranges into chars_, so they hold only until the next decode. Asking
 * the atlas for a glyph may make it start again, which spoils quads already made; layOut detects
 * this by comparing generations, and build then runs it a second time.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine {

void TextLayout::decode(const std::string& text, std::vector<char32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // The lead byte gives the number of bytes that follow, or -1 for one that cannot start a
        // character. E2 82 AC has two: 2, then 0x82, then 0x20AC.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        char32_t ch = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                ch = (ch << 6) | (s[i + k] & 0x3F);
        }
        if (!ok) {
            // Only one byte is skipped, so decoding picks up at the next possible start: C3 41
            // gives U+FFFD and then "A".
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(ch);
        i += static_cast<size_t>(extra) + 1;
    }
}

// Measures from the leftmost ink or the first pen position to the rightmost ink or the last pen
// position. With ink starting at -2 and an advance of 10 past it, the width is 12.
int TextLayout::lineWidth(const FontFace& face, GlyphAtlas& atlas, const char32_t* text, size_t count) {
    int pen = 0, minX = 0, maxX = 0;
    for (size_t i = 0; i < count; ++i) {
        const AtlasGlyph* g = atlas.glyph(face, text[i]);
        if (!g) continue;
        if (i > 0) pen += face.kerning(text[i - 1], text[i]);
        // A glyph without a page has no ink, but still moves the pen.
        if (g->page >= 0) {
            const int inkLeft = pen + g->left + GlyphAtlas::kMargin;
            minX = std::min(minX, inkLeft);
            // The atlas slot has a margin on both sides, which is not ink.
            maxX = std::max(maxX, inkLeft + g->width - 2 * GlyphAtlas::kMargin);
        }
        pen += g->advance;
        maxX = std::max(maxX, pen);
    }
    return maxX - minX;
}

// Splits at newlines first, then wraps each paragraph that is too wide. Empty text still gives one
// empty line, and a newline at the end adds another. A maxWidth of zero or less turns wrapping
// off.
void TextLayout::breakLines(const FontFace& face, GlyphAtlas& atlas, int maxWidth) {
    lines_.clear();
    const char32_t* text = chars_.data();
    auto width = [&](size_t b, size_t e) { return lineWidth(face, atlas, text + b, e - b); };
    size_t start = 0;
    const size_t n = chars_.size();
    while (true) {
        size_t end = start;
        while (end < n && text[end] != U'\n') ++end;
        if (maxWidth <= 0 || width(start, end) <= maxWidth) {
            lines_.push_back({start, end});
        } else {
            // words between single spaces; a line keeps adding them while it fits
            Line line{start, start};
            for (size_t pos = start;;) {
                size_t space = pos;
                while (space < end && text[space] != U' ') ++space;
                // An empty line takes the next word unmeasured, so a word wider than the limit
                // stays whole on its own line, and leading spaces are dropped.
                if (line.begin == line.end) {
                    line = {pos, space};
                } else if (width(line.begin, space) > maxWidth) {
                    // The space at the break goes to neither line: if "aa bb" fits and "aa bb cc"
                    // does not, the ranges are 0 to 5 and 6 to 8.
                    lines_.push_back(line);
                    line = {pos, space};
                } else {
                    line.end = space;
                }
                if (space >= end) break;
                pos = space + 1;
            }
            lines_.push_back(line);
        }
        if (end >= n) break;
        start = end + 1;
    }
}

void TextLayout::placeLine(const FontFace& face, GlyphAtlas& atlas, const Line& line, int left, int top,
                           bool outline) {
    const char32_t* text = chars_.data() + line.begin;
    const size_t count = line.end - line.begin;
    // the line starts at its leftmost ink when that lies left of the first pen
    int pen = 0, minX = 0;
    // A separate pass, because minX must be known before the first quad is placed. Kerning and
    // advances must be summed as in lineWidth, or alignment drifts from what was measured.
    for (size_t i = 0; i < count; ++i) {
        const AtlasGlyph* g = atlas.glyph(face, text[i]);
        if (!g) continue;
        if (i > 0) pen += face.kerning(text[i - 1], text[i]);
        if (g->page >= 0) minX = std::min(minX, pen + g->left + GlyphAtlas::kMargin);
        pen += g->advance;
    }
    const float boxW = size_.width, boxH = size_.height;
    const float page = static_cast<float>(atlas.pageSize());
    pen = -minX;
    for (size_t i = 0; i < count; ++i) {
        const AtlasGlyph* g = atlas.glyph(face, text[i]);
        if (!g) continue;
        if (i > 0) pen += face.kerning(text[i - 1], text[i]);
        if (g->page >= 0) {
            // the slot in the text's box, cut to the box as a picture of it would be
            float l = static_cast<float>(left + pen + g->left), t = static_cast<float>(top + g->top);
            float r = l + static_cast<float>(g->width), b = t + static_cast<float>(g->height);
            float su = static_cast<float>(g->x), sv = static_cast<float>(g->y);
            const float cl = std::max(l, 0.f), ct = std::max(t, 0.f);
            const float cr = std::min(r, boxW), cb = std::min(b, boxH);
            if (cl < cr && ct < cb) {
                GlyphQuad q;
                q.page = g->page;
                q.outline = outline;
                q.x = cl;
                // Layout counts down from the top, quads count up from the bottom: in a box 40
                // high, a slot ending at 30 gets y 10.
                q.y = boxH - cb;
                q.width = cr - cl;
                q.height = cb - ct;
                // The texture range is cut by as much as the quad. A slot 10 wide at l = -3 with
                // su = 100 shows 7 pixels, from texel 103 to 110.
                q.u0 = (su + cl - l) / page;
                q.v0 = (sv + ct - t) / page;
                q.u1 = (su + cr - l) / page;
                q.v1 = (sv + cb - t) / page;
                quads_.push_back(q);
            }
        }
        pen += g->advance;
    }
}

bool TextLayout::layOut(const TextStyle& style, const FontFace& fill, const FontFace* outline,
                        GlyphAtlas& atlas) {
    // Read before the first glyph is asked for, so a restart during measuring is noticed too.
    const unsigned generation = atlas.generation();
    quads_.clear();
    const int pad = outline ? style.outlineSize : 0;
    // The outline needs room on both sides. Without a box width this is zero or negative, which
    // means no wrapping.
    breakLines(fill, atlas, style.boxWidth - 2 * pad);
    const int lineSkip = fill.lineSkip();
    int widest = 0;
    for (const Line& l : lines_)
        widest = std::max(widest, lineWidth(fill, atlas, chars_.data() + l.begin, l.end - l.begin));
    const int textHeight = lineSkip * static_cast<int>(lines_.size());
    // breakLines gives even empty text one line, so without this case an empty label would get a
    // line's height.
    if (chars_.empty() && style.boxWidth <= 0 && style.boxHeight <= 0) {
        size_ = Size::ZERO;
        generation_ = generation;
        return true;
    }
    const int width = std::max(style.boxWidth > 0 ? style.boxWidth : widest + 2 * pad, 1);
    const int height = std::max(style.boxHeight > 0 ? style.boxHeight : textHeight + 2 * pad, 1);
    size_ = Size(static_cast<float>(width), static_cast<float>(height));
    int top = pad;
    if (style.vAlign == TextVAlignment::CENTER) top = (height - textHeight) / 2;
    if (style.vAlign == TextVAlignment::BOTTOM) top = height - textHeight - pad;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        // Empty lines draw nothing but keep their height, since y is counted from the line's
        // index.
        if (line.begin == line.end) continue;
        const int w = lineWidth(fill, atlas, chars_.data() + line.begin, line.end - line.begin);
        int left = pad;
        if (style.hAlign == TextHAlignment::CENTER) left = (width - w) / 2;
        if (style.hAlign == TextHAlignment::RIGHT) left = width - w - pad;
        const int y = top + static_cast<int>(i) * lineSkip;
        // The outline goes up and left by its size to surround the fill, and comes first in quads_
        // so that the fill follows it.
        if (outline) placeLine(*outline, atlas, line, left - style.outlineSize, y - style.outlineSize, true);
        placeLine(fill, atlas, line, left, y, false);
    }
    // The generation the pass began with is stored, so quads spoiled by a restart do not pass as
    // current.
    generation_ = generation;
    return atlas.generation() == generation;
}

void TextLayout::build(const std::string& text, const TextStyle& style, const FontFace& fill,
                       const FontFace* outline, GlyphAtlas& atlas) {
    decode(text, chars_);
    // the atlas started again part way: once more into the fresh one
    if (!layOut(style, fill, outline, atlas)) layOut(style, fill, outline, atlas);
}

}  // namespace engine
