// Full-screen pictures: the four background stages, logos, splash, words and home cards.
#include <cstdio>

#include "ctx.h"
#include "icons.h"

namespace art {

namespace {

// Colours are 0xRRGGBB without alpha. The top and bottom pair forms the vertical gradient, and the
// glow pair tints the two large light spots and the bokeh.
struct Stage {
    int top, bottom, glowA, glowB;
};

// Four moods that brighten as the score climbs: night, dusk, aurora, sunrise.
const Stage kStages[4] = {
    {0x0f1640, 0x27205e, 0x2f5fd0, 0x6b3fc0},
    {0x1b1248, 0x4a1e6a, 0x8a3fd0, 0xd04f9a},
    {0x0b2a4a, 0x1d5a6a, 0x2fd0a0, 0x3f8ad0},
    {0x3a1a4a, 0xa04a3a, 0xf0a040, 0xf06a6a},
};

// Paints one 720 by 1280 stage from back to front: gradient, two glows, lattice, bokeh, twinkles.
// k indexes kStages unchecked, so it must be 0 to 3. The random seed depends only on k, so
// repeated calls with the same k give the same picture.
Image background(int k) {
    const int W = 720, H = 1280;
    const Stage& s = kStages[k];
    Image img(W, H);
    // A constant distance of -1 counts as inside everywhere, so the gradient covers the whole
    // canvas without needing a shape.
    img.fill([](float, float) { return -1.f; }, vertical(0, rgb(s.top), H, rgb(s.bottom)));
    // The last argument is the circle's bounding box cut to the canvas: 140 + 420 = 560 and 260 +
    // 420 = 680. Move it along with the circle, or the glow and its box no longer agree.
    img.fill(circle(140, 260, 420), radial(140, 260, 420, rgb(s.glowA, 0.45f), rgb(s.glowA, 0.f)), 2.f,
             {0, 0, 560, 680});
    img.fill(circle(620, 980, 480), radial(620, 980, 480, rgb(s.glowB, 0.40f), rgb(s.glowB, 0.f)), 2.f,
             {140, 500, 720, 1280});
    // Faint diamond lattice.
    for (int y = -1; y < 22; ++y)
        for (int x = -1; x < 13; ++x) {
            // Odd rows shift by half of the 64 pixel step, which staggers the diamonds. Row -1
            // shifts too, since -1 % 2 is -1 and therefore true. Starting at -1 and running past
            // the canvas keeps the pattern going to the edges.
            float cx = x * 64.f + ((y % 2) ? 32.f : 0.f), cy = y * 64.f;
            img.fill(polygon({{cx, cy - 10}, {cx + 10, cy}, {cx, cy + 10}, {cx - 10, cy}}),
                     rgb(0xffffff, 0.035f), 1.f, {int(cx) - 12, int(cy) - 12, int(cx) + 12, int(cy) + 12});
        }
    // Bokeh.
    Rng rng(1000 + k);
    // Each pass draws from rng in a fixed order. Adding, removing or reordering a draw changes
    // every later circle and also the twinkles, which continue the same sequence.
    for (int i = 0; i < 34; ++i) {
        float x = rng.range(0, W), y = rng.range(0, H), r = rng.range(6, 46), a = rng.range(0.04f, 0.14f);
        Color col = rng.uniform() < 0.5f ? rgb(s.glowA) : lighten(rgb(s.glowB), 0.4f);
        img.fill(circle(x, y, r), radial(x, y, r, withAlpha(lighten(col, 0.5f), a), withAlpha(col, a * 0.6f)),
                 3.f, {int(x - r - 4), int(y - r - 4), int(x + r + 4), int(y + r + 4)});
    }
    // Small twinkles.
    for (int i = 0; i < 40; ++i) {
        // Limiting y to 80% of the height keeps twinkle centres above row 1024.
        float x = rng.range(0, W), y = rng.range(0, H * 0.8f), r = rng.range(2, 6);
        img.fill(polygon(starPoints(x, y, r, r * 0.25f, 4, 0)), rgb(0xffffff, rng.range(0.3f, 0.8f)), 1.f,
                 {int(x - r - 2), int(y - r - 2), int(x + r + 2), int(y + r + 2)});
    }
    return img;
}

// Small square jewel without a facet mark. Margins, radius, bevel and gloss are fractions of size,
// so it works at the different sizes used here: at 52 the margin is 2.6 and the corner radius
// 10.4. Only the shadow softness stays at 3 pixels.
Image tinyJewel(int id, int size) {
    Image img(size, size);
    Color base = jewelColor(id);
    float m = size * 0.05f, r = size * 0.2f;
    Sdf body = roundRect(m, m, size - m, size - m, r);
    img.fill(offset(body, 0, size * 0.04f), rgb(0x000000, 0.35f), 3.f);
    bevelFill(img, body, vertical(m, lighten(base, 0.2f), size - m, darken(base, 0.1f)), size * 0.16f, 0.75f);
    img.fill(roundRect(size * 0.16f, size * 0.1f, size * 0.84f, size * 0.42f, size * 0.14f),
             vertical(size * 0.1f, rgb(0xffffff, 0.45f), size * 0.42f, rgb(0xffffff, 0.f)));
    return img;
}

// Title art: a tumble of jewels above the game's name.
Image logoTitle(Ctx& c) {
    Image img(640, 360);
    // Each number is a jewel id for tinyJewel, and 0 leaves the place empty.
    const int pattern[4][6] = {
        {0, 0, 2, 0, 0, 0}, {0, 1, 2, 2, 0, 4}, {3, 1, 1, 5, 4, 4}, {3, 3, 6, 5, 5, 6}};
    int cs = 52;
    // Six columns of 52 pixels centred on x = 320 start at 164. Four rows from y = 10 end at 218,
    // so the title image placed at 205 overlaps the last row and must be drawn after it.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            if (pattern[y][x]) img.draw(tinyJewel(pattern[y][x], cs), 320 - 3 * cs + x * cs, 10 + y * cs);
    Image title = wordArt(c, "POLYBLOCK", 92, rgb(0xfff3a8), rgb(0xf5a623), rgb(0x5a1f0a));
    img.draw(title, 320 - title.width() / 2, 205);
    TextStyle st;
    st.size = 30;
    st.top = rgb(0xd8e4ff);
    st.bottom = rgb(0xa8b8f0);
    st.shadow = rgb(0x000000, 0.4f);
    st.shadowDy = 2;
    Image sub = c.text("JEWEL  BLOCK  PUZZLE", st);
    img.draw(sub, 320 - sub.width() / 2, 318);
    return img;
}

// Builds a card from back to front, deriving the edge, outline and icon colours from bottom, so a
// caller picks just two colours. The body ends at row 214 of 230 to leave room below for the side
// edge and the shadow.
Image homeCard(Ctx& c, const std::string& title, Color top, Color bottom, const std::string& icon, int jewelA,
               int jewelB) {
    Image img(600, 230);
    Sdf body = roundRect(8, 6, 592, 214, 36);
    img.fill(offset(body, 0, 10), rgb(0x000000, 0.35f), 12.f);
    // A darker copy moved down 7 pixels shows only as a strip under the body, which gives the card
    // its thickness. It has to be painted before the body.
    img.fill(offset(body, 0, 7), darken(bottom, 0.4f));
    img.fill(body, vertical(6, top, 214, bottom));
    // The gloss is the body shrunk by 5 pixels and cut off at row 90, so it follows the rounded
    // top corners but ends in a straight line.
    img.fill(intersect(grow(body, -5.f), roundRect(0, 0, 600, 90, 0)),
             vertical(6, rgb(0xffffff, 0.32f), 90, rgb(0xffffff, 0.03f)));
    img.fill(subtract(grow(body, 0.5f), grow(body, -2.5f)), withAlpha(darken(bottom, 0.35f), 0.9f));
    // Decorative jewels and the play disc on the right.
    img.draw(tinyJewel(jewelA, 44), 30, 34);
    img.draw(tinyJewel(jewelB, 44), 74, 34);
    img.draw(tinyJewel(jewelA, 44), 30, 78);
    img.fill(circle(512, 108, 56), rgb(0xffffff, 0.92f));
    img.fill(ring(512, 108, 56, 2.5f), withAlpha(darken(bottom, 0.3f), 0.9f));
    img.fill(iconShape(icon, 516, 108, 64), darken(bottom, 0.05f));
    Image t = wordArt(c, title, 64, rgb(0xffffff), rgb(0xfff0d0), withAlpha(darken(bottom, 0.5f), 0.95f));
    // The title is centred on the whole card, not on the space beside the disc. The disc begins at
    // x = 512 - 56 = 456, so a title image wider than 312 pixels would run into it.
    img.draw(t, 300 - t.width() / 2, 26);
    return img;
}

// Sixteen wedges of 11.25 degrees alternate with equal gaps. Their points lie 460 pixels out,
// beyond the corner distance of about 453, so the wedge ends fall outside the canvas. The gradient
// reaches zero alpha at 320, the distance to the nearest side, so the square border does not cut
// the light off visibly.
Image rays() {
    Image img(640, 640);
    for (int i = 0; i < 16; ++i) {
        float a0 = i * 2 * kPi / 16, a1 = a0 + kPi / 16;
        img.fill(polygon({{320, 320},
                          {320 + 460 * std::cos(a0), 320 + 460 * std::sin(a0)},
                          {320 + 460 * std::cos(a1), 320 + 460 * std::sin(a1)}}),
                 radial(320, 320, 320, rgb(0xfff0b0, 0.35f), rgb(0xfff0b0, 0.f)), 2.f);
    }
    return img;
}

}  // namespace

void makeScreens(Ctx& c) {
    char name[96];
    for (int k = 0; k < 4; ++k) {
        std::snprintf(name, sizeof name, "enginegame/bg/bg_stage_%d.jpg", k);
        c.saveJpg(name, background(k), 88);
    }
    // The title is drawn once and used twice: saved alone as a transparent picture and laid over
    // the splash background below.
    Image title = logoTitle(c);
    c.save("enginegame/LOGO_2.png", title);
    {  // Loading background for the stretched logo screen: the middle rows stretch.
        Image bg = background(0).scaled(360, 640);
        c.save("enginegame/LOGO.png", bg);
    }
    {
        Image splash = background(0);
        splash.draw(title, 360 - title.width() / 2, 300);
        c.saveJpg("enginegame/LOGO.jpg", splash, 88);
    }
    {
        TextStyle st;
        st.size = 22;
        st.top = rgb(0xc8d0f0, 0.9f);
        st.bottom = rgb(0xc8d0f0, 0.9f);
        Image t = c.text("Take a short break after every hour of play.", st);
        // The plate takes its width from the rendered text plus 20 pixels on each side, so
        // changing the sentence or its size needs no other edit. The text is centred on row 23,
        // half of the 46 pixel height.
        Image w(t.width() + 40, 46);
        w.fill(roundRect(1, 1, w.width() - 1.f, 45, 22), rgb(0x0c0f2a, 0.45f));
        w.draw(t, 20, 23 - t.height() / 2);
        c.save("enginegame/warning.png", w);
    }
    // Words set in the game's title style.
    struct Word {
        const char* file;
        const char* text;
        int size;
    };
    // The first entry becomes the file name and the second is the lettering, so the same word can
    // appear twice at different sizes under different names.
    const Word gold[] = {
        {"word_best", "BEST", 34},           {"word_score", "SCORE", 34},
        {"word_level", "LEVEL", 34},         {"word_steps", "STEPS", 30},
        {"word_paused", "PAUSED", 60},       {"word_continue", "CONTINUE?", 58},
        {"word_update", "NEW VERSION!", 52}, {"word_pass", "LEVEL COMPLETE!", 42},
        {"word_gameover", "GAME OVER", 64},  {"word_rate", "ENJOYING THE GAME?", 30},
        {"word_best_big", "BEST", 44},       {"word_score_big", "SCORE", 50},
        {"word_quests", "QUESTS", 40},
    };
    for (const Word& w : gold)
        c.save(std::string("enginegame/ui/") + w.file + ".png",
               wordArt(c, w.text, w.size, rgb(0xfff3a8), rgb(0xf5a623), rgb(0x4a1c08)));
    const Word plain[] = {
        {"text_rate_sub", "Tap a star to tell us how we are doing", 23},
        {"text_update_sub", "A fresh version is waiting in the store.", 23},
        {"text_revive_sub", "Watch a short video to keep playing", 25},
        {"text_teach", "Fill a whole row or column to clear it!", 26},
        {"text_teach_spin", "Press Spin, turn the piece, place it!", 26},
        {"text_teach_drag", "Drag the piece into the gap", 30},
        {"text_quest", "Collect diamonds to unlock special pieces", 22},
    };
    // These longer sentences use plain text with a light gradient and a small shadow, where the
    // words above go through wordArt.
    for (const Word& w : plain) {
        TextStyle st;
        st.size = w.size;
        st.top = rgb(0xf0f3ff);
        st.bottom = rgb(0xc8d0f0);
        st.shadow = rgb(0x000000, 0.4f);
        st.shadowDy = 2;
        c.save(std::string("enginegame/ui/") + w.file + ".png", c.text(w.text, st));
    }
    c.save("enginegame/ui/home_classic.png",
           homeCard(c, "CLASSIC", rgb(0x7be36b), rgb(0x1f9a48), "play", 1, 2));
    c.save("enginegame/ui/home_puzzle.png",
           homeCard(c, "PUZZLE", rgb(0x6cc8ff), rgb(0x3a4fd8), "play", 4, 6));
    c.save("enginegame/ui/rays.png", rays());
    {  // Soft spotlight behind the splice figure (no hard edge: big figures may pass it).
        Image s(720, 720);
        s.fill(roundRect(10, 10, 710, 710, 60), rgb(0x141843, 0.55f), 40.f);
        c.save("enginegame/ui/splice_panel.png", s);
    }
    {
        Image t(700, 320);
        Sdf body = roundRect(6, 6, 694, 314, 40);
        t.fill(body, vertical(6, rgb(0x1a1f4d, 0.55f), 314, rgb(0x101336, 0.35f)));
        // Subtracting the shrunken body leaves a 2 pixel border wholly inside the shape, so the
        // outline does not widen the tray.
        t.fill(subtract(body, grow(body, -2.f)), rgb(0x6a72d0, 0.45f));
        c.save("enginegame/ui/tray_splice.png", t);
    }
    {  // Result screen cards: the round's score and the best score.
        Image card = panel(560, 270, 36, rgb(0x2e3580, 0.96f), rgb(0x1d2160, 0.96f), rgb(0x8a92f0));
        c.save("enginegame/ui/win_card.png", card);
        Image best(420, 120);
        Sdf body = roundRect(6, 10, 414, 110, 44);
        best.fill(offset(body, 0, 4), rgb(0x000000, 0.3f), 8.f);
        best.fill(body, vertical(10, rgb(0x2b3170, 0.95f), 110, rgb(0x1b1f4f, 0.95f)));
        best.fill(subtract(body, grow(body, -3.f)), rgb(0xffd34a, 0.9f));
        drawIcon(best, "crown", 58, 60, 48, rgb(0xffd34a));
        Image w = wordArt(c, "BEST", 34, rgb(0xfff3a8), rgb(0xf5a623), rgb(0x4a1c08));
        best.draw(w, 150 - w.width() / 2, 60 - w.height() / 2);
        c.save("enginegame/ui/win_best_card.png", best);
    }
    {  // A row of jewels decorating the pause dialog.
        Image d(420, 80);
        // The step of 68 is a 56 pixel jewel plus a 12 pixel gap. The sixth starts at 352 and ends
        // at 408, leaving the same 12 pixel margin on the right of the 420 pixel strip.
        for (int i = 0; i < 6; ++i) d.draw(tinyJewel(i + 1, 56), 12 + i * 68, 12);
        c.save("enginegame/ui/pause_deco.png", d);
    }
    {  // Quest strip on the quest pause dialog.
        Image q(540, 130);
        Sdf body = roundRect(4, 4, 536, 126, 26);
        q.fill(body, vertical(4, rgb(0x3a2f7a, 0.95f), 126, rgb(0x2a2260, 0.95f)));
        q.fill(subtract(body, grow(body, -2.5f)), rgb(0xc592ff, 0.8f));
        // i * 2 + 1 picks jewels 1, 3 and 5. Starting at row 38, a 54 pixel jewel ends at 92,
        // which centres it in the 130 pixel strip.
        for (int i = 0; i < 3; ++i) q.draw(tinyJewel(i * 2 + 1, 54), 26 + i * 62, 38);
        c.save("enginegame/ui/quest_strip.png", q);
    }
}

}  // namespace art
