// Buttons, icons, panels, stars, badges and the tutorial/revive pictures.
#include <cstdio>

#include "ctx.h"
#include "icons.h"

namespace art {

// Layers go on from back to front: blurred shadow, body gradient, edge rim, sheen. The body leaves
// 8 px free below against 4 above because the shadow is moved 5 px down. The sheen's gradient
// reaches zero alpha at the height where its rectangle ends, 4 + 1.2 * radius (56.8 for radius
// 44), so it fades out without a visible lower border.
Image panel(int w, int h, float radius, Color top, Color bottom, Color edge) {
    Image img(w, h);
    Sdf body = roundRect(6, 4, w - 6.f, h - 8.f, radius);
    img.fill(offset(body, 0, 5), rgb(0x000000, 0.35f), 10.f);
    img.fill(body, vertical(4, top, h - 8.f, bottom));
    // Subtracting a copy shrunk by 3 px from the body leaves a 3 px rim that lies wholly inside
    // the edge, so the outline does not make the panel larger.
    img.fill(subtract(body, grow(body, -3.f)), edge);
    // Soft sheen along the top.
    img.fill(intersect(grow(body, -3.f), roundRect(0, 0, float(w), 4 + radius * 1.2f, 0)),
             vertical(4, rgb(0xffffff, 0.10f), 4 + radius * 1.2f, rgb(0xffffff, 0.f)));
    return img;
}

Image wordArt(Ctx& c, const std::string& s, int size, Color top, Color bottom, Color outline) {
    TextStyle st;
    st.size = size;
    st.top = top;
    st.bottom = bottom;
    st.outline = outline;
    // Outline and shadow scale with the letters but are held at 2 px or more, so small words keep
    // both. Size 44 gives 3.96 and 3.08 px; size 20 would give 1.8 and 1.4, and gets 2 for each.
    st.outlineWidth = std::max(2.f, size * 0.09f);
    st.shadow = rgb(0x000000, 0.35f);
    st.shadowDy = std::max(2.f, size * 0.07f);
    return c.text(s, st);
}

// Takes the wanted centre and works back to the top-left corner that draw needs, rounding to whole
// pixels because draw does not resample. A 101 px wide text centred on 210 starts at 159.5, which
// rounds to 160.
static void centreText(Image& dst, const Image& t, float cx, float cy) {
    dst.draw(t, int(std::lround(cx - t.width() / 2.f)), int(std::lround(cy - t.height() / 2.f)));
}

// Paints a pill with a darker copy 6 px lower, which shows beneath the face as the thickness of
// the button. For h = 112 the face covers y 3 to 103 and the copy y 9 to 109. An empty label
// leaves the face blank for callers that lay out their own content, and textSize is then unused.
Image glossyButton(Ctx& c, int w, int h, Color top, Color bottom, const std::string& label, int textSize) {
    Image img(w, h);
    // The face is h - 12 high, so half of that as radius makes both ends full half circles. Change
    // this together with the 3 and h - 9 in the body.
    float r = (h - 12) / 2.f;
    Sdf body = roundRect(4, 3, w - 4.f, h - 9.f, r);
    Sdf base = offset(body, 0, 6);
    img.fill(offset(body, 0, 8), rgb(0x000000, 0.3f), 6.f);
    img.fill(base, darken(bottom, 0.35f));
    img.fill(body, vertical(3, top, h - 9.f, bottom));
    // The gloss covers the upper 45% of the face, kept 4 px inside it. Its gradient ends at alpha
    // 0.05 rather than 0, so a faint edge remains where the reflection stops.
    img.fill(intersect(grow(body, -4.f), roundRect(0, 0, float(w), 3 + (h - 12) * 0.45f, 0)),
             vertical(3, rgb(0xffffff, 0.45f), 3 + (h - 12) * 0.45f, rgb(0xffffff, 0.05f)));
    // This rim straddles the edge, from 0.5 px outside to 2 px inside, and so covers the
    // anti-aliased seam between the face and the darker copy.
    img.fill(subtract(grow(body, 0.5f), grow(body, -2.f)), withAlpha(darken(bottom, 0.3f), 0.8f));
    if (!label.empty()) {
        Image t =
            wordArt(c, label, textSize, rgb(0xffffff), rgb(0xfff3d6), withAlpha(darken(bottom, 0.45f), 0.9f));
        // The centre is that of the face, not of the picture: (3 + h - 9) / 2 equals (h - 6) / 2,
        // which is 53 for h = 112 where the picture's middle is 56.
        centreText(img, t, w / 2.f, (h - 6) / 2.f);
    }
    return img;
}

// The picture is 8 px taller than wide to hold the lower copy and the shadow, so the disc's centre
// is (d / 2, d / 2) and not the middle of the picture. Anything drawn on top must use that centre,
// as iconButton does.
Image roundIconButton(Ctx&, int d, Color top, Color bottom) {
    Image img(d, d + 8);
    float r = d / 2.f - 4;
    float cx = d / 2.f, cy = d / 2.f;
    img.fill(circle(cx, cy + 7, r), rgb(0x000000, 0.3f), 6.f);
    img.fill(circle(cx, cy + 5, r), darken(bottom, 0.35f));
    img.fill(circle(cx, cy, r), vertical(cy - r, top, cy + r, bottom));
    // The gloss is cut a little above the centre while its gradient runs on to the centre itself,
    // so it ends at an alpha of about 0.09 instead of the full fade to 0.05.
    img.fill(intersect(circle(cx, cy, r - 4), roundRect(0, 0, float(d), cy - r * 0.1f, 0)),
             vertical(cy - r, rgb(0xffffff, 0.45f), cy, rgb(0xffffff, 0.05f)));
    img.fill(ring(cx, cy, r - 0.5f, 1.4f), withAlpha(darken(bottom, 0.3f), 0.8f));
    return img;
}

Image starPicture(int size, bool on) {
    Image img(size, size);
    float c = size / 2.f, R = size * 0.47f;
    // The star sits 3% below the middle because a five-pointed star reaches further up from its
    // centre than down. Growing the polygon rounds the sharp tips, since distances outside a
    // corner form circles around it. R leaves room for this: the top tip ends at 0.5 + 0.03 - 0.47
    // - 0.03 = 3% of the size.
    Sdf st = grow(polygon(starPoints(c, c + size * 0.03f, R, R * 0.48f, 5)), size * 0.03f);
    img.fill(offset(st, 0, size * 0.04f), rgb(0x000000, 0.3f), 3.f);
    // Both states share the shape and shadow drawn above, so the lit and unlit pictures of one
    // size can replace each other without a shift. Only the lit one gets the bevel and the
    // highlight spot.
    if (on) {
        bevelFill(img, st, vertical(c - R, rgb(0xfff08a), c + R, rgb(0xf6a316)), size * 0.12f, 0.6f);
        img.fill(subtract(grow(st, 0.5f), grow(st, -1.5f)), rgb(0xb8650c, 0.9f));
        img.fill(circle(c - R * 0.3f, c - R * 0.28f, size * 0.07f), rgb(0xffffff, 0.8f), 2.f);
    } else {
        img.fill(st, vertical(c - R, rgb(0x4a4f7a), c + R, rgb(0x2f3360)));
        img.fill(subtract(grow(st, 0.5f), grow(st, -1.5f)), rgb(0x6e75b0, 0.9f));
    }
    return img;
}

static Image iconButton(Ctx& c, int d, Color top, Color bottom, const std::string& icon) {
    Image img = roundIconButton(c, d, top, bottom);
    drawIcon(img, icon, d / 2.f, d / 2.f, d * 0.5f, rgb(0xffffff));
    return img;
}

static Image propIcon(const std::string& icon, Color top, Color bottom, bool disabled) {
    // Prop icon on a jewel-like disc; the disabled look is desaturated.
    int d = 112;
    Image img(d, d);
    float c = d / 2.f, r = 48;
    img.fill(circle(c, c + 4, r), rgb(0x000000, 0.35f), 6.f);
    bevelFill(img, circle(c, c, r), vertical(c - r, top, c + r, bottom), 9.f, 0.6f);
    img.fill(ring(c, c, r - 0.5f, 1.5f), withAlpha(darken(bottom, 0.4f), 0.9f));
    drawIcon(img, icon, c, c, 58, rgb(0xffffff));
    // Runs after all drawing, so the disc, rim, icon and shadow are greyed together. mix also
    // blends alpha, and the tint is opaque, so the old alpha has to be put back: a shadow pixel at
    // 0.35 would otherwise rise to about 0.58.
    if (disabled) img.map([](Color k) { return withAlpha(mix(grey(k), rgb(0x8088a0), 0.35f), k.a); });
    return img;
}

// The radius stops 2 px short of the picture's edge to leave room for the shadow, which is lowered
// by 1.5 px. The white ring is centred 1 px inside the disc's edge and reaches 0.5 px past it.
static Image badge(int d, Color top, Color bottom) {
    Image img(d, d);
    float c = d / 2.f, r = d / 2.f - 2;
    img.fill(circle(c, c + 1.5f, r), rgb(0x000000, 0.3f), 3.f);
    img.fill(circle(c, c, r), vertical(c - r, top, c + r, bottom));
    img.fill(ring(c, c, r - 1, 1.5f), rgb(0xffffff, 0.9f));
    return img;
}

// A dashed glowing outline around cells of a 2 x 2 box (bits: 1 top-left, 2 top-right,
// 4 bottom-left, 8 bottom-right).
static Image teachBox(int cells) {
    // Cell pitch in pixels. With a 12 px margin on each side for outline and glow, the picture is
    // 2 * 67 + 24 = 158 px square.
    const float p = 67;
    int w = int(2 * p + 24);
    Image img(w, w);
    Sdf shape;
    bool first = true;
    for (int i = 0; i < 4; ++i) {
        // Bit i stands for column i % 2 and row i / 2, so 1 | 4 | 8 picks an L without its
        // top-right cell. At least one of the four low bits must be set, because the fills below
        // call shape and an empty std::function throws when called.
        if (!(cells & (1 << i))) continue;
        float x = 12 + (i % 2) * p, y = 12 + (i / 2) * p;
        // Each cell is widened by 1 px on every side so that neighbours overlap: the left one ends
        // at x = 80 and the right one starts at 78. Without the overlap the union would have a
        // seam, and the outline would run between the cells.
        Sdf cell = roundRect(x - 1, y - 1, x + p + 1, y + p + 1, 6);
        // The first chosen cell replaces the empty function instead of being united with it, since
        // unite would call it.
        shape = first ? cell : unite(shape, cell);
        first = false;
    }
    // A 4 px band outside the merged shape, which leaves the cells themselves uncovered. The glow
    // is the same band widened by 5 px and blurred, laid down before the crisp line.
    Sdf outline = subtract(grow(shape, 4.f), shape);
    img.fill(grow(outline, 5.f), rgb(0xffe27a, 0.35f), 10.f);
    img.fill(outline, rgb(0xfff3b0, 1.f));
    img.fill(shape, rgb(0xffffff, 0.12f));
    return img;
}

static Image hand() {
    // Cartoon pointing hand; the fingertip is at the middle of the top edge.
    Image img(96, 132);
    Color skin = rgb(0xffd24a), shade = rgb(0xe59a1a), line = rgb(0x8a4d0a);
    Sdf finger = roundRect(36, 4, 60, 70, 12);
    Sdf palm = roundRect(20, 52, 84, 118, 20);
    Sdf knuckles = unite(unite(roundRect(58, 50, 78, 84, 10), roundRect(68, 58, 88, 92, 10)),
                         roundRect(14, 64, 36, 96, 10));
    // The parts are merged before the outline is made. Outlining each part by itself would draw
    // brown lines across the hand where finger, palm and knuckles overlap.
    Sdf all = unite(unite(finger, palm), knuckles);
    img.fill(offset(all, 2, 3), rgb(0x000000, 0.3f), 5.f);
    // The silhouette enlarged by 3 px is painted whole and then covered by the skin, which leaves
    // only the outer 3 px visible as a line. The finger starts at y = 4, so the line still fits in
    // the picture.
    img.fill(grow(all, 3.f), line);
    img.fill(all, linear(30, 10, skin, 80, 120, shade));
    // Two short strokes bring back creases between the fingers, which the merged fill has hidden.
    img.fill(segment(60, 68, 60, 76, 1.6f), withAlpha(line, 0.7f));
    img.fill(segment(70, 84, 70, 90, 1.6f), withAlpha(line, 0.7f));
    img.fill(roundRect(40, 10, 47, 40, 3.5f), rgb(0xffffff, 0.55f), 2.f);
    // Cuff.
    Sdf cuff = roundRect(22, 110, 82, 130, 6);
    // The cuff comes last so that it covers the lower end of the palm, which reaches y = 118 while
    // the cuff starts at 110.
    img.fill(grow(cuff, 2.5f), line);
    img.fill(cuff, vertical(110, rgb(0x6cc8ff), 130, rgb(0x2d74e0)));
    return img;
}

// Draws each picture from fixed sizes and hands it to c.save under its path. The blocks do not
// depend on one another; their braces let short names such as b, t and r be used again.
void makeUi(Ctx& c) {
    using namespace pal;
    // ---- main board ----
    {
        Image b(700, 700);
        Sdf body = roundRect(4, 4, 696, 696, 26);
        b.fill(offset(body, 0, 8), rgb(0x000000, 0.4f), 14.f);
        // The body is slightly transparent, so the shadow filled before it also darkens it from
        // beneath. Swapping the two fills would put the shadow on top of the board.
        b.fill(body, vertical(4, rgb(0x1c2152, 0.92f), 696, rgb(0x141843, 0.92f)));
        b.fill(subtract(body, grow(body, -4.f)), vertical(4, rgb(0x7e86e8), 696, rgb(0x3b4290)));
        // A second rim directly inside the first: the bright one takes the outer 4 px, this dark
        // one the next 3, which makes the border look raised.
        b.fill(subtract(grow(body, -4.f), grow(body, -7.f)), rgb(0x0a0d2a, 0.6f));
        c.save("enginegame/ui/board_panel.png", b);
    }
    {
        Image t(700, 220);
        Sdf body = roundRect(6, 6, 694, 214, 40);
        t.fill(body, vertical(6, rgb(0x1a1f4d, 0.55f), 214, rgb(0x101336, 0.35f)));
        t.fill(subtract(body, grow(body, -2.f)), rgb(0x6a72d0, 0.45f));
        c.save("enginegame/ui/tray.png", t);
    }
    {  // Turn marker over a tray slot in spin mode.
        Image m(150, 150);
        // Angles grow clockwise on screen because y points down. The second arc is the first
        // turned by half a circle (each angle plus pi), which leaves two gaps of 0.15 pi, or 27
        // degrees.
        m.fill(arc(75, 75, 64, 4, -kPi * 0.1f, kPi * 0.75f), rgb(0xffe27a, 0.95f));
        m.fill(arc(75, 75, 64, 4, kPi * 0.9f, kPi * 1.75f), rgb(0xffe27a, 0.95f));
        m.fill(polygon({{75 + 64 * std::cos(kPi * 0.75f) - 14, 75 + 64 * std::sin(kPi * 0.75f) - 2},
                        {75 + 64 * std::cos(kPi * 0.75f) + 10, 75 + 64 * std::sin(kPi * 0.75f) + 12},
                        {75 + 64 * std::cos(kPi * 0.82f) - 10, 75 + 64 * std::sin(kPi * 0.82f) + 14}}),
               rgb(0xffe27a));
        // This head is the first one turned by half a circle: the angles gain pi and the offsets
        // change sign. Edit both heads together to keep the marker symmetric.
        m.fill(polygon({{75 + 64 * std::cos(kPi * 1.75f) + 14, 75 + 64 * std::sin(kPi * 1.75f) + 2},
                        {75 + 64 * std::cos(kPi * 1.75f) - 10, 75 + 64 * std::sin(kPi * 1.75f) - 12},
                        {75 + 64 * std::cos(kPi * 1.82f) + 10, 75 + 64 * std::sin(kPi * 1.82f) - 14}}),
               rgb(0xffe27a));
        m.fill(ring(75, 75, 64, 10), rgb(0xffe27a, 0.18f), 8.f);
        c.save("enginegame/ui/turn_marker.png", m);
    }
    // ---- score panel ----
    {
        Image s(250, 96);
        Sdf body = roundRect(4, 14, 246, 88, 30);
        s.fill(offset(body, 0, 3), rgb(0x000000, 0.3f), 6.f);
        s.fill(body, vertical(14, rgb(0x2b3170, 0.95f), 88, rgb(0x1b1f4f, 0.95f)));
        s.fill(subtract(body, grow(body, -2.5f)), rgb(0x7e86e8, 0.9f));
        c.save("enginegame/ui/score_bg.png", s);
        // Image copies its pixels, so the crown goes on the second picture only. The copy must be
        // taken after the last fill of the panel for both backgrounds to match.
        Image best = s;
        drawIcon(best, "crown", 36, 51, 40, rgb(0xffd34a));
        c.save("enginegame/ui/best_bg.png", best);
    }
    {  // Seat under a prop icon: its touch area and a soft ring.
        Image b(124, 124);
        b.fill(circle(62, 64, 58), rgb(0x0c0f2a, 0.45f), 3.f);
        b.fill(ring(62, 64, 57, 2.f), rgb(0x8a92f0, 0.6f));
        c.save("enginegame/ui/prop_base.png", b);
    }
    c.save("enginegame/ui/btn_pause.png", iconButton(c, 88, kPurpleTop, kPurpleBottom, "pause"));
    // ---- props (spin / refresh / tip) ----
    c.save("enginegame/jewel/Spin_default.png", propIcon("spin", rgb(0x9be86f), rgb(0x2aa84a), false));
    // Each disabled picture repeats the colours of its default one and differs only in the flag,
    // so a colour change belongs in both lines.
    c.save("enginegame/ui/Spin_Disable.png", propIcon("spin", rgb(0x9be86f), rgb(0x2aa84a), true));
    c.save("enginegame/jewel/Refresh_default.png", propIcon("refresh", rgb(0x7fd4ff), rgb(0x2d74e0), false));
    c.save("enginegame/ui/Refresh_Disable.png", propIcon("refresh", rgb(0x7fd4ff), rgb(0x2d74e0), true));
    c.save("enginegame/ui/Tip_default.png", propIcon("bulb", rgb(0xffe27a), rgb(0xf0982a), false));
    c.save("enginegame/ui/Tip_Disable.png", propIcon("bulb", rgb(0xffe27a), rgb(0xf0982a), true));
    {
        Image t(84, 84);
        // The gradient reaches zero alpha at radius 40, the same as the circle, so the glow ends
        // without an edge.
        t.fill(circle(42, 42, 40), radial(42, 42, 40, rgb(0xfff3a0, 0.9f), rgb(0xffd34a, 0.f)), 2.f);
        drawIcon(t, "bulb", 42, 42, 52, rgb(0xffe04a));
        c.save("enginegame/jewel/tips2.png", t);
    }
    {
        Image v = badge(50, rgb(0xff8a7a), rgb(0xe0392e));
        drawIcon(v, "video", 25, 25, 26, rgb(0xffffff));
        c.save("enginegame/ui/video_ad.png", v);
    }
    c.save("enginegame/ui/props_bg.png", badge(46, rgb(0xff6d8f), rgb(0xd82f5a)));
    {
        Image dot = badge(28, rgb(0xff6b5a), rgb(0xe0241b));
        c.save("enginegame/ui/red_dot.png", dot);
    }
    // ---- stars ----
    c.save("enginegame/ui/star_on.png", starPicture(84, true));
    c.save("enginegame/ui/star_off.png", starPicture(84, false));
    c.save("enginegame/ui/star_small_on.png", starPicture(44, true));
    c.save("enginegame/ui/star_small_off.png", starPicture(44, false));
    c.save("enginegame/ui/star_big_on.png", starPicture(140, true));
    c.save("enginegame/ui/star_big_off.png", starPicture(140, false));
    // ---- buttons with words ----
    c.save("enginegame/ui/btn_continue.png",
           glossyButton(c, 420, 112, kGreenTop, kGreenBottom, "CONTINUE", 42));
    c.save("enginegame/ui/btn_play_again.png",
           glossyButton(c, 460, 124, kGreenTop, kGreenBottom, "PLAY AGAIN", 44));
    c.save("enginegame/ui/btn_next.png", glossyButton(c, 300, 112, kGreenTop, kGreenBottom, "NEXT", 44));
    c.save("enginegame/ui/btn_submit.png", glossyButton(c, 360, 104, kGoldTop, kGoldBottom, "SUBMIT", 40));
    c.save("enginegame/ui/btn_update.png", glossyButton(c, 300, 104, kGreenTop, kGreenBottom, "UPDATE", 40));
    c.save("enginegame/ui/btn_later.png", glossyButton(c, 240, 104, kGreyTop, kGreyBottom, "LATER", 38));
    c.save("enginegame/ui/btn_skip.png", glossyButton(c, 200, 80, kGreyTop, kGreyBottom, "SKIP", 32));
    {
        // The empty label leaves the face blank, because icon and word share it. The face's centre
        // is y = 59, and the word is centred on x = 250 instead of 220 to make room for the icon
        // at 88.
        Image r = glossyButton(c, 440, 124, kGoldTop, kGoldBottom, "", 0);
        drawIcon(r, "video", 88, 58, 56, rgb(0xffffff));
        // These colours repeat the label style inside glossyButton, with kGoldBottom as the bottom
        // colour; keep the two in step so this button matches the others.
        Image t = wordArt(c, "REVIVE", 46, rgb(0xffffff), rgb(0xfff3d6),
                          withAlpha(darken(kGoldBottom, 0.45f), 0.9f));
        r.draw(t, int(250 - t.width() / 2), int(59 - t.height() / 2));
        c.save("enginegame/ui/btn_revive.png", r);
    }
    {
        TextStyle st;
        st.size = 34;
        st.top = rgb(0xd8dcf5);
        st.bottom = rgb(0xb0b6e0);
        st.shadow = rgb(0x000000, 0.35f);
        st.shadowDy = 2;
        Image t = c.text("No, thanks", st);
        Image b(300, 70);
        b.draw(t, 150 - t.width() / 2, 35 - t.height() / 2);
        // The underline follows the measured text, 8 px in from each side and 8 px above the
        // bottom of the text picture, so it adapts when the wording changes.
        b.fill(segment(150 - t.width() / 2.f + 8, 35 + t.height() / 2.f - 8, 150 + t.width() / 2.f - 8,
                       35 + t.height() / 2.f - 8, 1.2f),
               rgb(0xb0b6e0, 0.8f));
        c.save("enginegame/ui/btn_nothanks.png", b);
    }
    // ---- round icon buttons ----
    c.save("enginegame/ui/btn_home.png", iconButton(c, 124, kBlueTop, kBlueBottom, "home"));
    c.save("enginegame/ui/btn_replay.png", iconButton(c, 124, kGoldTop, kGoldBottom, "replay"));
    c.save("enginegame/ui/btn_rate.png", iconButton(c, 124, kRedTop, kRedBottom, "star"));
    c.save("enginegame/ui/btn_ranking.png", iconButton(c, 124, kPurpleTop, kPurpleBottom, "trophy"));
    // The lambda is called on the spot to give a recoloured temporary. Its map lowers the alpha as
    // well as greying, so the button looks faded and not just colourless.
    c.save("enginegame/ui/btn_ranking_off.png", [&] {
        Image i = iconButton(c, 124, kPurpleTop, kPurpleBottom, "trophy");
        i.map([](Color k) { return withAlpha(grey(k), k.a * 0.6f); });
        return i;
    }());
    c.save("enginegame/ui/btn_close.png", iconButton(c, 84, kRedTop, kRedBottom, "close"));
    c.save("enginegame/ui/btn_again.png", iconButton(c, 124, kGoldTop, kGoldBottom, "replay"));
    c.save("enginegame/ui/btn_next_round.png", iconButton(c, 124, kGreenTop, kGreenBottom, "next"));
    c.save("enginegame/ui/btn_play_round.png", iconButton(c, 150, kGreenTop, kGreenBottom, "play"));
    c.save("enginegame/jewel/sound.png", iconButton(c, 124, kGreenTop, kGreenBottom, "sound"));
    c.save("enginegame/jewel/shengyin2.png", iconButton(c, 124, kGreyTop, kGreyBottom, "mute"));
    // ---- dialogs ----
    c.save("enginegame/ui/dialog_pause.png",
           panel(620, 820, 44, rgb(0x2e3580), rgb(0x1d2160), rgb(0x8a92f0)));
    c.save("enginegame/ui/dialog_rate.png", panel(620, 640, 44, rgb(0x2e3580), rgb(0x1d2160), rgb(0x8a92f0)));
    c.save("enginegame/ui/dialog_revive.png",
           panel(620, 760, 44, rgb(0x2e3580), rgb(0x1d2160), rgb(0x8a92f0)));
    c.save("enginegame/ui/dialog_update.png",
           panel(600, 520, 44, rgb(0x2e3580), rgb(0x1d2160), rgb(0x8a92f0)));
    c.save("enginegame/ui/dialog_pass.png", panel(640, 800, 44, rgb(0x2e3580), rgb(0x1d2160), rgb(0x8a92f0)));
    // Body colours with alpha 0.95 let the panel's own shadow and the scene behind show through a
    // little, unlike the opaque dialogs above.
    c.save("enginegame/ui/dialog_teach.png",
           panel(640, 200, 36, rgb(0x2e3580, 0.95f), rgb(0x1d2160, 0.95f), rgb(0x8a92f0)));
    {  // Ribbon header used on dialogs.
        Image r(560, 120);
        Sdf band = roundRect(40, 16, 520, 96, 18);
        Sdf tailL = polygon({{4, 36}, {60, 36}, {60, 108}, {4, 108}, {26, 72}});
        Sdf tailR = polygon({{556, 36}, {500, 36}, {500, 108}, {556, 108}, {534, 72}});
        // The shadow is made from the union of all three parts, so it does not get darker where
        // the tails pass under the band. The tails are filled before the band, which then hides 20
        // px of each.
        r.fill(offset(unite(band, unite(tailL, tailR)), 0, 4), rgb(0x000000, 0.3f), 6.f);
        r.fill(tailL, rgb(0xb0301f));
        r.fill(tailR, rgb(0xb0301f));
        r.fill(band, vertical(16, rgb(0xff7a5c), 96, rgb(0xd8392a)));
        r.fill(subtract(band, grow(band, -3.f)), rgb(0xffb09a, 0.8f));
        c.save("enginegame/ui/ribbon.png", r);
    }
    // ---- revive ring, no-move notice, hand, teach boxes, tap ring ----
    {
        // Named ring1 because a variable called ring would hide the ring() shape function used in
        // the next lines.
        Image ring1(240, 240);
        ring1.fill(ring(120, 120, 100, 13), linear(20, 20, rgb(0x9bff7a), 220, 220, rgb(0x1fbf5a)));
        ring1.fill(ring(120, 120, 100, 16), rgb(0x9bff7a, 0.25f), 10.f);
        ring1.fill(ring(120, 120, 106, 2), rgb(0xffffff, 0.45f));
        c.save("enginegame/circle_1.png", ring1);
        Image track(240, 240);
        // Centre, radius and half width match the coloured ring above, so the two line up when
        // placed centre on centre. The disc of radius 86 stops just inside the ring's inner edge
        // at 87.
        track.fill(ring(120, 120, 100, 13), rgb(0x0c0f2a, 0.6f));
        track.fill(circle(120, 120, 86), rgb(0x1d2160, 0.9f));
        c.save("enginegame/ui/ring_track.png", track);
    }
    {
        Image n(620, 190);
        Sdf band = roundRect(20, 30, 600, 160, 30);
        n.fill(offset(band, 0, 6), rgb(0x000000, 0.45f), 12.f);
        n.fill(band, vertical(30, rgb(0xff7a5c), 160, rgb(0xc62f24)));
        n.fill(subtract(band, grow(band, -4.f)), rgb(0xffd2c4, 0.9f));
        Image t = wordArt(c, "NO MORE MOVES!", 56, rgb(0xffffff), rgb(0xffe6b0), rgb(0x7a1010));
        // 310 and 95 are the centre of the band, whose sides are 20 and 600 and whose top and
        // bottom are 30 and 160.
        n.draw(t, 310 - t.width() / 2, 95 - t.height() / 2);
        c.save("enginegame/cantmove.png", n);
    }
    c.save("enginegame/common/huangshouzhi7.png", hand());
    c.save("enginegame/jewel/teach_box1.png", teachBox(1 | 2 | 4 | 8));
    c.save("enginegame/jewel/teach_box2.png", teachBox(1 | 4 | 8));
    {
        Image r(140, 140);
        r.fill(ring(70, 70, 56, 5), rgb(0xffffff, 0.95f));
        // The soft ring ends at 56 + 9 + 4 = 69 px from the centre, just inside the 70 px
        // available, so the glow is not cut off.
        r.fill(ring(70, 70, 56, 9), rgb(0xfff3b0, 0.35f), 8.f);
        c.save("enginegame/ui/tap_ring.png", r);
    }
    // ---- loading bar ----
    {
        Image bg(520, 44);
        Sdf body = roundRect(2, 2, 518, 42, 20);
        bg.fill(body, rgb(0x0c0f2a, 0.7f));
        bg.fill(subtract(body, grow(body, -2.5f)), rgb(0x8a92f0, 0.9f));
        c.save("enginegame/jewel/loading_bg.png", bg);
        // The bar is 20 px narrower and 18 px lower than its background, so it leaves 10 px at the
        // sides and 9 above and below when centred. Its radius of 12 is half its shape's height,
        // which gives fully round ends.
        Image bar(500, 26);
        Sdf b = roundRect(1, 1, 499, 25, 12);
        bar.fill(b, vertical(1, rgb(0xfff08a), 25, rgb(0xf29a1a)));
        bar.fill(intersect(b, roundRect(0, 0, 500, 11, 0)), rgb(0xffffff, 0.35f));
        c.save("enginegame/jewel/loading_bar.png", bar);
    }
}

}  // namespace art
