// Board cells: empty slot, six jewels (each with its own facet mark so colour is never the only
// cue), hint, diamond jewels, flying diamonds, dimmed cell and the grey game-over overlay.
#include <cstdio>

#include "../common/frames.h"
#include "ctx.h"

namespace art {

namespace {

constexpr int kCell = 64;

Sdf markShape(int id, float cx, float cy, float s) {
    switch (id) {
        case 1:
            return circle(cx, cy, s * 0.40f);
        case 2:
            return grow(polygon({{cx, cy - s * 0.50f},
                                 {cx + s * 0.50f, cy + s * 0.38f},
                                 {cx - s * 0.50f, cy + s * 0.38f}}),
                        -0.5f);
        case 3:
            return polygon(
                {{cx, cy - s * 0.52f}, {cx + s * 0.42f, cy}, {cx, cy + s * 0.52f}, {cx - s * 0.42f, cy}});
        case 4:
            return roundRect(cx - s * 0.36f, cy - s * 0.36f, cx + s * 0.36f, cy + s * 0.36f, s * 0.08f);
        case 5:
            return unite(
                roundRect(cx - s * 0.48f, cy - s * 0.15f, cx + s * 0.48f, cy + s * 0.15f, s * 0.06f),
                roundRect(cx - s * 0.15f, cy - s * 0.48f, cx + s * 0.15f, cy + s * 0.48f, s * 0.06f));
        default:
            return polygon(starPoints(cx, cy + s * 0.04f, s * 0.54f, s * 0.23f, 5));
    }
}

void embossMark(Image& img, int id, float cx, float cy, float s, Color base) {
    Sdf m = markShape(id, cx, cy, s);
    img.fill(offset(m, 0, 1.4f), withAlpha(darken(base, 0.55f), 0.55f), 1.5f);
    img.fill(m, vertical(cy - s / 2, withAlpha(lighten(base, 0.75f), 0.95f), cy + s / 2,
                         withAlpha(lighten(base, 0.35f), 0.9f)));
}

// The rounded stone every coloured cell is built on.
Image stone(Color base) {
    Image img(kCell, kCell);
    Sdf body = roundRect(3, 3, 61, 61, 12);
    img.fill(offset(body, 0, 2), withAlpha(rgb(0x000000), 0.35f), 4.f);
    bevelFill(img, body, vertical(3, lighten(base, 0.18f), 61, darken(base, 0.12f)), 10.f, 0.75f);
    // Table facet: a slightly lighter inner square.
    Sdf table = roundRect(13, 13, 51, 51, 7);
    img.fill(table, vertical(13, withAlpha(lighten(base, 0.22f), 0.55f), 51, withAlpha(base, 0.0f)));
    // Gloss on the upper half.
    img.fill(roundRect(10, 7, 54, 27, 9), vertical(7, rgb(0xffffff, 0.45f), 27, rgb(0xffffff, 0.0f)));
    // Thin dark edge keeps cells apart on any background.
    img.fill(subtract(grow(body, 0.6f), grow(body, -0.8f)), withAlpha(darken(base, 0.5f), 0.7f));
    return img;
}

void gem(Image& img, float cx, float cy, float w, Color tint, bool glow) {
    float h = w * 0.78f;
    float top = cy - h * 0.42f, girdle = cy - h * 0.08f, bottom = cy + h * 0.58f;
    if (glow)
        img.fill(circle(cx, cy, w * 0.62f),
                 radial(cx, cy, w * 0.62f, withAlpha(lighten(tint, 0.6f), 0.7f), withAlpha(tint, 0.f)), 2.f);
    std::vector<Pt> crown = {
        {cx - w * 0.28f, top}, {cx + w * 0.28f, top}, {cx + w * 0.5f, girdle}, {cx - w * 0.5f, girdle}};
    std::vector<Pt> pav = {{cx - w * 0.5f, girdle}, {cx + w * 0.5f, girdle}, {cx, bottom}};
    Sdf all = unite(polygon(crown), polygon(pav));
    img.fill(offset(all, 0, 1.5f), withAlpha(darken(tint, 0.6f), 0.5f), 2.f);
    img.fill(polygon(crown), vertical(top, lighten(tint, 0.92f), girdle, lighten(tint, 0.6f)));
    img.fill(polygon(pav), linear(cx - w * 0.5f, girdle, lighten(tint, 0.75f), cx + w * 0.4f, bottom,
                                  lighten(tint, 0.15f)));
    // Facet lines.
    Color line = withAlpha(darken(tint, 0.25f), 0.55f);
    float lw = std::max(0.6f, w * 0.025f);
    img.fill(segment(cx - w * 0.5f, girdle, cx + w * 0.5f, girdle, lw), line);
    img.fill(segment(cx - w * 0.28f, top, cx - w * 0.12f, girdle, lw), line);
    img.fill(segment(cx + w * 0.28f, top, cx + w * 0.12f, girdle, lw), line);
    img.fill(segment(cx - w * 0.12f, girdle, cx, bottom, lw), line);
    img.fill(segment(cx + w * 0.12f, girdle, cx, bottom, lw), line);
    img.fill(subtract(grow(all, 0.5f), grow(all, -0.7f)), withAlpha(darken(tint, 0.55f), 0.8f));
    // Sparkle.
    float sx = cx + w * 0.34f, sy = top - h * 0.05f, sr = w * 0.2f;
    img.fill(polygon(starPoints(sx, sy, sr, sr * 0.18f, 4, 0)), rgb(0xffffff, 0.95f));
}

}  // namespace

Color jewelColor(int id) {
    static const int hex[7] = {0x000000, 0xe8553a, 0xf4b41a, 0x2bb673, 0x3aa8ee, 0x5563d8, 0xd352a8};
    return rgb(hex[(id >= 1 && id <= 6) ? id : 0]);
}

Image jewel(int id) {
    Color base = jewelColor(id);
    Image img = stone(base);
    embossMark(img, id, 32, 33, 25, base);
    return img;
}

Image emptyCell() {
    Image img(kCell, kCell);
    Sdf body = roundRect(3, 3, 61, 61, 11);
    img.fill(body, vertical(3, rgb(0x0c0f2a, 0.55f), 61, rgb(0x1a1f4a, 0.45f)));
    // Inner shadow along the top edge: the slot is sunk into the board.
    img.fill(subtract(body, offset(body, 0, 3)), rgb(0x05061a, 0.35f), 2.f);
    img.fill(subtract(grow(body, 0.5f), grow(body, -0.7f)), rgb(0x5a63b8, 0.35f));
    return img;
}

void makeJewels(Ctx& c) {
    char name[96];
    c.save("enginegame/cells/baoshi_0.png", emptyCell());
    for (int id = 1; id <= 6; ++id) {
        std::snprintf(name, sizeof name, "enginegame/cells/baoshi_%d.png", id);
        c.save(name, jewel(id));
    }
    {  // 7: hint, an empty slot that glows where the last move fits.
        Image img = emptyCell();
        Sdf body = roundRect(3, 3, 61, 61, 11);
        img.fill(body, rgb(0xfff2b0, 0.28f));
        img.fill(subtract(grow(body, 0.f), grow(body, -4.f)), rgb(0xffe070, 0.95f), 1.5f);
        img.fill(subtract(grow(body, -4.f), grow(body, -9.f)), rgb(0xffe070, 0.35f), 4.f);
        c.save("enginegame/cells/baoshi_7.png", img);
    }
    for (int id = 1; id <= 6; ++id) {  // 8..13: diamond jewels; a small mark keeps the colour readable.
        Color base = jewelColor(id);
        Image img = stone(base);
        gem(img, 31, 30, 34, lighten(base, 0.25f), false);
        embossMark(img, id, 49, 50, 10, base);
        std::snprintf(name, sizeof name, "enginegame/cells/baoshi_%d.png", id + 7);
        c.save(name, img);
    }
    for (int id = 1; id <= 6; ++id) {  // 14..19: the diamond flying to the spin button.
        Color base = jewelColor(id);
        Image img(kCell, kCell);
        gem(img, 32, 30, 46, lighten(base, 0.1f), true);
        std::snprintf(name, sizeof name, "enginegame/cells/baoshi_%d.png", id + 13);
        c.save(name, img);
    }
    {  // 20: a dimmed piece cell (no place for it on the board).
        Image img = stone(rgb(0x6b7088));
        img.map([](Color k) { return withAlpha(k, k.a * 0.85f); });
        c.save("enginegame/cells/baoshi_20.png", img);
    }
    {  // Grey overlay laid over occupied cells at game over.
        Image img(kCell, kCell);
        img.fill(roundRect(2, 2, 62, 62, 12), rgb(0x2a2e3e, 0.78f));
        c.save("enginegame/cells/block_grey.png", img);
    }
    {  // Disabled quest item backdrop.
        Image img(96, 96);
        img.fill(roundRect(4, 4, 92, 92, 18), vertical(4, rgb(0x5b6079, 0.9f), 92, rgb(0x3b3f55, 0.9f)));
        img.fill(subtract(roundRect(4, 4, 92, 92, 18), roundRect(7, 7, 89, 89, 15)), rgb(0x9aa0bd, 0.6f));
        c.save("enginegame/cells/quest_item_disabled_bg.png", img);
    }
    c.save("enginegame/cells/none.png", Image(4, 4));
}

// Splice board: open cell, fixed cell and frame tiles for every neighbour case.
namespace {

constexpr int kTile = 67;

using frames::FrameCase;
using frames::has;
using frames::kFrames;

Image frameTile(const FrameCase& f) {
    Image img(kTile, kTile);
    const float t = 10.f, r = 5.f, W = kTile;
    std::vector<Sdf> parts;
    // A band along each side that touches the figure, reaching a little past the tile so
    // neighbouring tiles join without seams.
    if (has(f.ortho, "N")) parts.push_back(roundRect(-r, -r, W + r, t, r));
    if (has(f.ortho, "S")) parts.push_back(roundRect(-r, W - t, W + r, W + r, r));
    if (has(f.ortho, "E")) parts.push_back(roundRect(W - t, -r, W + r, W + r, r));
    if (has(f.ortho, "W")) parts.push_back(roundRect(-r, -r, t, W + r, r));
    // A figure corner poking in diagonally: a quarter ring rounds the frame around it.
    if (has(f.diag, "ne")) parts.push_back(intersect(circle(W, 0, t), roundRect(0, -1, W + 1, W, 0)));
    if (has(f.diag, "se")) parts.push_back(intersect(circle(W, W, t), roundRect(0, 0, W + 1, W + 1, 0)));
    if (has(f.diag, "sw")) parts.push_back(intersect(circle(0, W, t), roundRect(-1, 0, W, W + 1, 0)));
    if (has(f.diag, "nw")) parts.push_back(intersect(circle(0, 0, t), roundRect(-1, -1, W, W, 0)));
    Sdf shape = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) shape = unite(shape, parts[i]);
    Sdf inTile = intersect(shape, roundRect(0, 0, W, W, 0));
    img.fill(inTile, linear(0, 0, rgb(0xffe6a0), W, W, rgb(0xe3a43c)));
    // Darker outer edge line gives the frame a crisp outline.
    img.fill(intersect(subtract(grow(inTile, 0.5f), grow(inTile, -1.6f)), roundRect(0, 0, W, W, 0)),
             rgb(0xa8661c, 0.9f));
    return img;
}

}  // namespace

void makeSpliceTiles(Ctx& c) {
    {  // 8: open cell waiting for a piece.
        Image img(66, 66);
        Sdf body = roundRect(2, 2, 64, 64, 10);
        img.fill(body, vertical(2, rgb(0xfff7e6, 0.30f), 64, rgb(0xffe2b0, 0.20f)));
        img.fill(subtract(grow(body, 0.5f), grow(body, -1.5f)), rgb(0xfff3d6, 0.55f));
        img.fill(subtract(body, offset(body, 0, 3)), rgb(0x000000, 0.18f), 2.f);
        c.save("enginegame/cells/block_8.png", img);
    }
    {  // 9: fixed cell, part of the picture but never covered.
        Image img(66, 66);
        Sdf body = roundRect(2, 2, 64, 64, 10);
        bevelFill(img, body, vertical(2, rgb(0x9aa3c7), 64, rgb(0x5d6690)), 8.f, 0.6f);
        for (int i = 0; i < 4; ++i) {
            float p = 14 + i * 13;
            img.fill(intersect(segment(p - 14, 52, p + 14, 14, 1.2f), roundRect(10, 10, 56, 56, 6)),
                     rgb(0x49527a, 0.55f));
        }
        c.save("enginegame/cells/block_9.png", img);
    }
    char name[96];
    for (const FrameCase& f : kFrames) {
        std::snprintf(name, sizeof name, "enginegame/cells/block_%d.png", f.code + 7);
        c.save(name, frameTile(f));
    }
}

}  // namespace art
