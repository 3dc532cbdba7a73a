/*
 * Builds each icon as a signed distance shape from simple primitives and paints it with a shadow
 * and a gradient. iconShape picks the geometry by name and scales it to the requested size;
 * drawIcon fills that one shape twice, so shadow and face always match. The y axis points down, so
 * negative offsets lie above the centre.
 */
#include "icons.h"

namespace art {

namespace {

// The body stops 0.1 radians early so that its end stays under the arrowhead.
Sdf arrowArc(float cx, float cy, float r, float w, float a0, float a1) {
    // Arc from a0 to a1 (radians, clockwise on screen) with an arrowhead at a1.
    Sdf body = arc(cx, cy, r, w, a0, a1 - 0.1f);
    float hx = cx + r * std::cos(a1), hy = cy + r * std::sin(a1);
    // With y pointing down, a growing angle turns clockwise, and this is the tangent in that
    // direction. At a1 = 0 it is (0, 1), straight down. Swapping a0 and a1 would not turn the
    // arrow round.
    float tx = -std::sin(a1), ty = std::cos(a1);  // direction of travel
    float nx = std::cos(a1), ny = std::sin(a1);
    float L = w * 4.2f;
    // The tip lies 0.7 L ahead of the arc's end and the base 0.2 L behind it, with 0.6 L to either
    // side. For w = 10, L is 42, so the head is 42 * 0.9 = 37.8 long and 50.4 wide.
    std::vector<Pt> head = {{hx + tx * L * 0.7f, hy + ty * L * 0.7f},
                            {hx - tx * L * 0.2f + nx * L * 0.6f, hy - ty * L * 0.2f + ny * L * 0.6f},
                            {hx - tx * L * 0.2f - nx * L * 0.6f, hy - ty * L * 0.2f - ny * L * 0.6f}};
    return unite(body, polygon(head));
}

}  // namespace

// All measures are fractions of h, half the icon's size, so a shape keeps its proportions at any
// size. The names are compared one by one, and the first match returns.
Sdf iconShape(const std::string& k, float cx, float cy, float s) {
    float h = s / 2;
    if (k == "pause")
        return unite(roundRect(cx - h * 0.62f, cy - h * 0.7f, cx - h * 0.18f, cy + h * 0.7f, h * 0.12f),
                     roundRect(cx + h * 0.18f, cy - h * 0.7f, cx + h * 0.62f, cy + h * 0.7f, h * 0.12f));
    // The triangle reaches further right (0.68 h) than left (0.45 h), because its area is weighted
    // towards the flat side. This puts its centroid only about 0.07 h left of the centre.
    if (k == "play")
        return grow(
            polygon(
                {{cx - h * 0.45f, cy - h * 0.62f}, {cx + h * 0.68f, cy}, {cx - h * 0.45f, cy + h * 0.62f}}),
            -h * 0.02f);
    // Sweeps from -36 to 207 degrees, leaving a gap that sets the arrowhead apart from the tail.
    if (k == "replay") return arrowArc(cx, cy, h * 0.56f, h * 0.14f, -kPi * 0.2f, kPi * 1.15f);
    // Two arcs of 144 degrees, half a turn apart, leave 36 degrees between the end of one and the
    // start of the other.
    if (k == "refresh")
        return unite(arrowArc(cx, cy, h * 0.6f, h * 0.13f, kPi * 1.05f, kPi * 1.85f),
                     arrowArc(cx, cy, h * 0.6f, h * 0.13f, kPi * 0.05f, kPi * 0.85f));
    if (k == "spin") {
        Sdf a = arrowArc(cx, cy, h * 0.7f, h * 0.11f, -kPi * 0.15f, kPi * 1.45f);
        // The piece spans 1.5 b, or 0.3 h, to each side, which keeps it well inside the arc of
        // radius 0.7 h.
        float b = h * 0.2f;  // small L piece in the middle
        Sdf piece = unite(roundRect(cx - b * 1.5f, cy - b * 1.5f, cx - b * 0.1f, cy + b * 1.5f, b * 0.25f),
                          roundRect(cx - b * 1.5f, cy + b * 0.1f, cx + b * 1.5f, cy + b * 1.5f, b * 0.25f));
        return unite(a, piece);
    }
    if (k == "home") {
        Sdf roof = polygon(
            {{cx, cy - h * 0.72f}, {cx + h * 0.78f, cy - h * 0.02f}, {cx - h * 0.78f, cy - h * 0.02f}});
        Sdf body = roundRect(cx - h * 0.52f, cy - h * 0.12f, cx + h * 0.52f, cy + h * 0.66f, h * 0.08f);
        // The door reaches down to 0.7 h, past the body's lower edge at 0.66 h, so the cut opens
        // the bottom instead of leaving a thin strip there.
        Sdf door = roundRect(cx - h * 0.16f, cy + h * 0.2f, cx + h * 0.16f, cy + h * 0.7f, h * 0.06f);
        return subtract(unite(grow(roof, h * 0.04f), body), door);
    }
    if (k == "star") return grow(polygon(starPoints(cx, cy + h * 0.06f, h * 0.8f, h * 0.36f, 5)), h * 0.03f);
    if (k == "trophy") {
        // The circle spans from -1.21 h to 0.11 h; clipping it to -0.7 h..0.05 h leaves a bowl
        // with a flat top for the rim to cover.
        Sdf cup = intersect(circle(cx, cy - h * 0.55f, h * 0.66f),
                            roundRect(cx - h, cy - h * 0.7f, cx + h, cy + h * 0.05f, 0));
        Sdf rim = roundRect(cx - h * 0.62f, cy - h * 0.72f, cx + h * 0.62f, cy - h * 0.5f, h * 0.05f);
        Sdf handles = unite(ring(cx - h * 0.58f, cy - h * 0.38f, h * 0.2f, h * 0.07f),
                            ring(cx + h * 0.58f, cy - h * 0.38f, h * 0.2f, h * 0.07f));
        Sdf stem = roundRect(cx - h * 0.1f, cy, cx + h * 0.1f, cy + h * 0.42f, 0);
        // Starts at 0.4 h while the stem ends at 0.42 h, so the two overlap and no seam shows.
        Sdf base = roundRect(cx - h * 0.42f, cy + h * 0.4f, cx + h * 0.42f, cy + h * 0.62f, h * 0.06f);
        return unite(unite(unite(cup, rim), handles), unite(stem, base));
    }
    if (k == "close")
        return unite(segment(cx - h * 0.45f, cy - h * 0.45f, cx + h * 0.45f, cy + h * 0.45f, h * 0.14f),
                     segment(cx + h * 0.45f, cy - h * 0.45f, cx - h * 0.45f, cy + h * 0.45f, h * 0.14f));
    if (k == "next")
        return unite(segment(cx - h * 0.2f, cy - h * 0.5f, cx + h * 0.3f, cy, h * 0.15f),
                     segment(cx + h * 0.3f, cy, cx - h * 0.2f, cy + h * 0.5f, h * 0.15f));
    // Both icons share the speaker and differ only in what stands to its right: two waves centred
    // on the cone's mouth, or a cross.
    if (k == "sound" || k == "mute") {
        Sdf spk = unite(roundRect(cx - h * 0.72f, cy - h * 0.24f, cx - h * 0.3f, cy + h * 0.24f, h * 0.05f),
                        polygon({{cx - h * 0.42f, cy - h * 0.24f},
                                 {cx + h * 0.02f, cy - h * 0.62f},
                                 {cx + h * 0.02f, cy + h * 0.62f},
                                 {cx - h * 0.42f, cy + h * 0.24f}}));
        if (k == "sound")
            return unite(spk, unite(arc(cx + h * 0.02f, cy, h * 0.34f, h * 0.08f, -0.8f, 0.8f),
                                    arc(cx + h * 0.02f, cy, h * 0.62f, h * 0.08f, -0.85f, 0.85f)));
        return unite(
            spk, unite(segment(cx + h * 0.25f, cy - h * 0.28f, cx + h * 0.75f, cy + h * 0.28f, h * 0.09f),
                       segment(cx + h * 0.75f, cy - h * 0.28f, cx + h * 0.25f, cy + h * 0.28f, h * 0.09f)));
    }
    if (k == "bulb") {
        Sdf glass = circle(cx, cy - h * 0.2f, h * 0.5f);
        Sdf neck = polygon({{cx - h * 0.3f, cy + h * 0.05f},
                            {cx + h * 0.3f, cy + h * 0.05f},
                            {cx + h * 0.2f, cy + h * 0.42f},
                            {cx - h * 0.2f, cy + h * 0.42f}});
        // The small gaps between neck, first bar and second bar (0.04 h and 0.06 h) keep them
        // apart as separate bands.
        Sdf base1 = roundRect(cx - h * 0.22f, cy + h * 0.46f, cx + h * 0.22f, cy + h * 0.56f, h * 0.04f);
        Sdf base2 = roundRect(cx - h * 0.16f, cy + h * 0.62f, cx + h * 0.16f, cy + h * 0.74f, h * 0.05f);
        return unite(unite(glass, neck), unite(base1, base2));
    }
    if (k == "video") {
        Sdf cam = roundRect(cx - h * 0.7f, cy - h * 0.42f, cx + h * 0.22f, cy + h * 0.42f, h * 0.12f);
        // The lens starts at 0.3 h and the body ends at 0.22 h, so a narrow gap divides them.
        Sdf lens = polygon({{cx + h * 0.3f, cy - h * 0.08f},
                            {cx + h * 0.72f, cy - h * 0.38f},
                            {cx + h * 0.72f, cy + h * 0.38f},
                            {cx + h * 0.3f, cy + h * 0.08f}});
        Sdf tri = polygon(
            {{cx - h * 0.38f, cy - h * 0.22f}, {cx - h * 0.02f, cy}, {cx - h * 0.38f, cy + h * 0.22f}});
        return subtract(unite(cam, lens), tri);
    }
    // The points follow the outline in order from the lower left; changing their order would make
    // the edges cross.
    if (k == "crown")
        return grow(polygon({{cx - h * 0.7f, cy + h * 0.45f},
                             {cx - h * 0.8f, cy - h * 0.45f},
                             {cx - h * 0.35f, cy - h * 0.05f},
                             {cx, cy - h * 0.6f},
                             {cx + h * 0.35f, cy - h * 0.05f},
                             {cx + h * 0.8f, cy - h * 0.45f},
                             {cx + h * 0.7f, cy + h * 0.45f}}),
                    h * 0.04f);
    if (k == "heart") {
        // The circles lie 0.64 h apart with radii of 0.38 h, so they overlap in the middle and
        // leave only a notch at the top.
        Sdf l = circle(cx - h * 0.32f, cy - h * 0.18f, h * 0.38f),
            r = circle(cx + h * 0.32f, cy - h * 0.18f, h * 0.38f);
        Sdf v = polygon(
            {{cx - h * 0.68f, cy - h * 0.05f}, {cx + h * 0.68f, cy - h * 0.05f}, {cx, cy + h * 0.7f}});
        return unite(unite(l, r), v);
    }
    // An unknown name is no error: it gives a plain disc half the icon's size across, so a
    // misspelt kind shows up only in the picture.
    return circle(cx, cy, h * 0.5f);
}

void drawIcon(Image& img, const std::string& kind, float cx, float cy, float s, Color col) {
    Sdf sh = iconShape(kind, cx, cy, s);
    // The shadow goes first so that the face covers it. For s = 100 it lies 5 lower and its last
    // fill argument is 4; the constant parts keep it visible on small icons.
    img.fill(offset(sh, 0, s * 0.04f + 1), rgb(0x000000, 0.28f), 2.f + s * 0.02f);
    img.fill(sh, vertical(cy - s / 2, col, cy + s / 2, darken(col, 0.12f)));
}

}  // namespace art
