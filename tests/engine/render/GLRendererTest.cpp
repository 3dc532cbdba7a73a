// The batcher and the stencil clipping, driven directly (no scene graph): quads go where the
// projection puts them, batches break only where state changes, and an inverted clip cuts a hole.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "engine/RefPtr.h"
#include "engine/render/CoverMesh.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/HeadlessGLContext.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

struct Rgba {
    int r, g, b, a;
};

class GLRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context_.create(64, 32));
        contextId_ = Texture2D::onContextCreated();
        ASSERT_TRUE(renderer_.initGL());
    }
    void TearDown() override {
        textures_.clear();
        Texture2D::onContextLost(contextId_);
    }
    // World of 128 x 64 points onto the 64 x 32 framebuffer: one pixel is two points.
    void begin() { renderer_.beginFrame(0, 0, 64, 32, 0, 0, 128, 64); }
    void quad(float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255,
              unsigned texture = 0, BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED) {
        V2F_C4B_T2F q[4];
        const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
        const float us[4] = {0, 1, 0, 1}, vs[4] = {1, 1, 0, 0};
        for (int i = 0; i < 4; ++i) {
            q[i].x = xs[i];
            q[i].y = ys[i];
            q[i].u = us[i];
            q[i].v = vs[i];
            q[i].r = r, q[i].g = g, q[i].b = b, q[i].a = a;
        }
        renderer_.drawQuad(texture ? texture : renderer_.whiteTexture(), blend, q);
    }
    // A square texture whose texels `paint` sets (x, y, and the texel's four bytes).
    Texture2D* paintedTexture(int size, const std::function<void(int, int, uint8_t*)>& paint) {
        Image image;
        image.width = image.height = size;
        image.pixels.resize(static_cast<size_t>(size) * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) paint(x, y, &image.pixels[(static_cast<size_t>(y) * size + x) * 4]);
        textures_.emplace_back(Texture2D::createWithImage(std::move(image)));
        return textures_.back().get();
    }
    // A texture of one colour, or with a frame of `border` transparent pixels around it.
    unsigned texture(uint8_t r, uint8_t g, uint8_t b, int size = 4, int border = 0, uint8_t alpha = 255) {
        return paintedTexture(size, [&](int x, int y, uint8_t* p) {
            const bool inside = x >= border && y >= border && x < size - border && y < size - border;
            p[0] = r, p[1] = g, p[2] = b, p[3] = inside ? alpha : 0;
        })->getName();
    }
    // Pixel in framebuffer coordinates with y measured from the top row.
    Rgba at(int x, int yFromTop) {
        auto px = context_.readPixels();
        const uint8_t* p = &px[(static_cast<size_t>(yFromTop) * 64 + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    HeadlessGLContext context_;
    GLRenderer renderer_;
    std::vector<RefPtr<Texture2D>> textures_;
    unsigned contextId_ = 0;
};

TEST_F(GLRendererTest, QuadLandsWhereTheWorldRectangleMapsIt) {
    begin();
    quad(0, 0, 64, 32, 255, 0, 0);  // bottom-left quarter of the world
    renderer_.endFrame();
    Rgba inside = at(10, 24);   // lower left
    Rgba outside = at(50, 4);   // upper right
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 0);
    EXPECT_EQ(outside.r, 0);
    EXPECT_EQ(renderer_.drawCallsLastFrame(), 1);
}

TEST_F(GLRendererTest, SameStateBatchesAndTextureChangeBreaksTheBatch) {
    begin();
    for (int i = 0; i < 50; ++i) quad(i, 0, i + 1.f, 1, 10, 10, 10);
    renderer_.endFrame();
    EXPECT_EQ(renderer_.drawCallsLastFrame(), 1);

    begin();
    quad(0, 0, 10, 10, 1, 1, 1);
    // Another texture over it breaks the batch, then white over both breaks it again.
    quad(5, 5, 15, 15, 1, 1, 1, 255, renderer_.whiteTexture() + 1000);
    quad(8, 8, 12, 12, 1, 1, 1);
    renderer_.endFrame();
    EXPECT_EQ(renderer_.drawCallsLastFrame(), 3);

    begin();
    quad(0, 0, 10, 10, 1, 1, 1);
    V2F_C4B_T2F q[4];
    const float xs[4] = {0, 10, 0, 10}, ys[4] = {0, 0, 10, 10};
    for (int i = 0; i < 4; ++i) q[i].x = xs[i], q[i].y = ys[i];
    renderer_.drawQuad(renderer_.whiteTexture(), BlendFunc::ADDITIVE, q);
    renderer_.endFrame();
    EXPECT_EQ(renderer_.drawCallsLastFrame(), 2);
}

// A piece joins an earlier batch of its state only when nothing drawn since overlaps it: the
// picture is the same, with fewer draw calls.
TEST_F(GLRendererTest, PiecesJoinAnEarlierBatchOnlyOverWhatTheyDoNotOverlap) {
    const unsigned other = renderer_.whiteTexture() + 1000;
    begin();
    quad(0, 0, 20, 20, 255, 0, 0);
    quad(40, 0, 60, 20, 0, 0, 0, 255, other);
    quad(80, 0, 100, 20, 255, 0, 0);  // beside the other texture: joins the first batch
    renderer_.endFrame();
    EXPECT_EQ(renderer_.drawCallsLastFrame(), 2);
    EXPECT_EQ(at(45, 28).r, 255);

    begin();
    quad(0, 0, 64, 64, 255, 0, 0);
    quad(0, 0, 64, 64, 0, 0, 0, 255, other);
    quad(16, 16, 48, 48, 0, 255, 0);  // over the other texture: stays after it
    renderer_.endFrame();
    EXPECT_EQ(renderer_.drawCallsLastFrame(), 3);
    EXPECT_EQ(at(16, 16).g, 255);
    EXPECT_EQ(at(16, 16).r, 0);
}

// Nothing is sent for what cannot be seen, and what is drawn is counted as fill.
TEST_F(GLRendererTest, WhatCannotBeSeenIsNotDrawn) {
    struct Case {
        const char* what;
        std::function<void()> draw;
        int drawCalls;
        double fill;
    } cases[] = {
        {"outside the screen", [&] { quad(130, 0, 150, 20, 255, 0, 0); }, 0, 0},
        {"fully transparent", [&] { quad(0, 0, 64, 64, 255, 0, 0, 0); }, 0, 0},
        {"half off the screen", [&] { quad(64, 0, 192, 64, 255, 0, 0); }, 1, 0.5},
        {"under an opaque full-screen quad",
         [&] {
             quad(0, 0, 64, 64, 255, 0, 0);
             quad(0, 0, 20, 20, 0, 0, 255, 255, renderer_.whiteTexture() + 1000);
             quad(-10, -10, 140, 70, 0, 255, 0);
         },
         1, 1.0},
        {"under a translucent full-screen quad",
         [&] {
             quad(0, 0, 64, 64, 255, 0, 0);
             quad(0, 0, 128, 64, 0, 255, 0, 200);
         },
         1, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        begin();
        c.draw();
        renderer_.endFrame();
        EXPECT_EQ(renderer_.drawCallsLastFrame(), c.drawCalls);
        EXPECT_NEAR(renderer_.fillLastFrame(), c.fill, 1e-6);
    }
    // the opaque quad hid the red one
    begin();
    quad(0, 0, 64, 64, 255, 0, 0);
    quad(0, 0, 128, 64, 0, 255, 0);
    renderer_.endFrame();
    EXPECT_EQ(at(8, 16).r, 0);
    EXPECT_EQ(at(8, 16).g, 255);
}

// A veil of one colour over an opaque frame changes the colours below without filling the
// screen again, and the picture is the one drawing it gives; over a frame that is not opaque,
// over a blend the fold cannot follow, or from a texture of other colours, it is drawn.
TEST_F(GLRendererTest, AVeilOverAnOpaqueFrameIsFoldedIntoWhatIsBelow) {
    const BlendFunc premultiplied = BlendFunc::ALPHA_PREMULTIPLIED;
    const BlendFunc additive = BlendFunc::ADDITIVE;
    struct Case {
        const char* what;
        uint8_t belowAlpha;
        uint8_t veilRed;
        std::function<void()> between;  // drawn over the blue frame, under the veil
        bool textured;
        double fill;
        int red, blue;  // at (32, 16) when drawn
    } cases[] = {
        {"black over opaque", 255, 0, [] {}, false, 1.0, 0, 127},
        {"over a frame that is not opaque", 200, 0, [] {}, false, 2.0, 0, 100},
        {"a coloured veil", 255, 40, [] {}, false, 1.0, 20, 127},
        {"a coloured veil over an additive piece", 255, 40,
         [&] { quad(0, 0, 128, 64, 255, 0, 0, 128, 0, additive); }, false, 3.0, 84, 127},
        {"a coloured veil over a premultiplied piece", 255, 40,
         [&] { quad(0, 0, 128, 64, 128, 0, 0, 128, 0, premultiplied); }, false, 2.0, 84, 63},
        {"a coloured veil from a texture of other colours", 255, 40, [] {}, true, 2.0, 0, 127},
    };
    const unsigned green = texture(0, 255, 0, 4, 1);  // not opaque either: not blended in as a picture
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        begin();
        quad(0, 0, 128, 64, 0, 0, 255, c.belowAlpha);
        c.between();
        quad(0, 0, 128, 64, c.veilRed, 0, 0, 128, c.textured ? green : 0);
        renderer_.endFrame();
        EXPECT_NEAR(renderer_.fillLastFrame(), c.fill, 1e-6);
        const Rgba p = at(32, 16);
        EXPECT_NEAR(p.r, c.red, 2);
        EXPECT_NEAR(p.b, c.blue, 2);
    }
}

// A veil over part of an opaque frame is folded into what lies inside it, a plain quad it covers
// in part being cut at its edge; a piece it covers in part that is no quad leaves it drawn.
TEST_F(GLRendererTest, AVeilOverPartOfTheScreenIsFoldedIntoWhatItCovers) {
    for (bool triangleBelow : {false, true}) {
        SCOPED_TRACE(triangleBelow ? "a triangle under its edge" : "quads only");
        begin();
        quad(0, 0, 128, 64, 0, 0, 255);
        if (triangleBelow) {
            V2F_C4B_T2F t[3];
            const float xs[3] = {40, 88, 64}, ys[3] = {0, 0, 8};
            for (int i = 0; i < 3; ++i) t[i].x = xs[i], t[i].y = ys[i], t[i].r = t[i].g = t[i].b = t[i].a = 255;
            const uint16_t idx[3] = {0, 1, 2};
            renderer_.drawTriangles(renderer_.whiteTexture(), BlendFunc::ALPHA_NON_PREMULTIPLIED, t, 3, idx, 3);
        }
        quad(0, 0, 64, 64, 40, 0, 0, 128);  // the left half
        renderer_.endFrame();
        EXPECT_NEAR(renderer_.fillLastFrame(), triangleBelow ? 1.5 + 48.0 * 8 / 2 / 8192 : 1.0, 1e-6);
        const Rgba left = at(8, 16), right = at(56, 16);
        EXPECT_NEAR(left.r, 20, 2);
        EXPECT_NEAR(left.b, 127, 2);
        EXPECT_NEAR(right.r, 0, 2);
        EXPECT_NEAR(right.b, 255, 2);
    }
}

// Light added past white is cut off there, so a veil over it darkens the cut-off sum: over the
// light the veil is drawn, and it is folded into everything around it.
TEST_F(GLRendererTest, AVeilIsDrawnOverLightAddedBelowAndFoldedAroundIt) {
    for (float veilRight : {128.f, 64.f}) {
        SCOPED_TRACE(veilRight == 128.f ? "over the whole screen" : "over the left half");
        begin();
        quad(0, 0, 128, 64, 0, 0, 255);
        for (int i = 0; i < 2; ++i) quad(8, 8, 24, 24, 255, 0, 0, 255, 0, BlendFunc::ADDITIVE);
        quad(0, 0, veilRight, 64, 0, 0, 0, 128);
        renderer_.endFrame();
        EXPECT_NEAR(renderer_.fillLastFrame(), 1.0 + 3 * 16.0 * 16 / 8192, 1e-6);
        const Rgba lit = at(8, 23), around = at(20, 16);
        EXPECT_NEAR(lit.r, 127, 2);
        EXPECT_NEAR(lit.b, 127, 2);
        EXPECT_NEAR(around.r, 0, 2);
        EXPECT_NEAR(around.b, 127, 2);
    }
}

// A black-tinted picture is one colour only where its texels are opaque: one with clear edges is
// drawn as itself, its edges leaving what is below as it was; an opaque one still folds.
TEST_F(GLRendererTest, ABlackTintedPictureFoldsOnlyWhereItIsOpaque) {
    for (int border : {8, 0}) {
        SCOPED_TRACE(border ? "clear edges" : "opaque");
        const unsigned picture = texture(200, 200, 200, 32, border);
        begin();
        quad(0, 0, 128, 64, 0, 0, 255);
        quad(0, 0, 64, 64, 0, 0, 0, 128, picture);  // the left half; with edges, its opaque part is x 16..48
        renderer_.endFrame();
        EXPECT_NEAR(renderer_.fillLastFrame(), border ? 1.5 : 1.0, 1e-6);
        EXPECT_NEAR(at(4, 16).b, border ? 255 : 127, 2);  // over the edge
        EXPECT_NEAR(at(16, 16).b, 127, 2);               // over the middle
        EXPECT_NEAR(at(56, 16).b, 255, 2);               // outside it
    }
}

// An opaque quad drops what it covers below it and cuts a large quad it covers in part, with
// the same picture; a translucent one, one of another blend, one inside a clip or one of a
// texture not known to be opaque there hides nothing.
TEST_F(GLRendererTest, AnOpaqueQuadHidesWhatItCoversBelowIt) {
    const BlendFunc additive = BlendFunc::ADDITIVE;
    const unsigned framed = texture(0, 255, 0, 32, 8);  // opaque in its middle half
    // of textures a little translucent, so that they neither hide nor veil anything themselves
    const unsigned red = texture(255, 0, 0, 4, 0, 254), blue = texture(0, 0, 255, 4, 0, 254);
    const unsigned green = texture(0, 255, 0, 4, 0, 254);
    struct Case {
        const char* what;
        // over a grey screen, a red quad over its left half and a small blue one
        std::function<void()> cover;
        double fill;
        Rgba left, coverAt;  // at (8, 16), left of the cover, and at (24, 16), under it
    } cases[] = {
        // grey and red cut around it, blue dropped
        {"opaque",
         [&] { quad(32, 0, 96, 64, 0, 255, 0); },
         0.5 + 0.25 + 0.5,
         {254, 0, 0, 255},
         {0, 255, 0, 255}},
        {"two opaque halves, the second cutting what the first left",
         [&] {
             quad(32, 0, 64, 64, 0, 255, 0);
             quad(64, 0, 96, 64, 0, 255, 0);
         },
         0.5 + 0.25 + 0.5,
         {254, 0, 0, 255},
         {0, 255, 0, 255}},
        {"translucent",
         [&] { quad(32, 0, 96, 64, 255, 255, 255, 255, green); },
         1 + 0.5 + 0.0078125 + 0.5,
         {254, 0, 0, 255},
         {1, 254, 0, 255}},
        {"additive",
         [&] { quad(32, 0, 96, 64, 0, 255, 0, 255, 0, additive); },
         1 + 0.5 + 0.0078125 + 0.5,
         {254, 0, 0, 255},
         {255, 255, 0, 255}},
        {"inside a clip",
         [&] {
             renderer_.beginClip(false, 1.f);
             quad(0, 0, 128, 64, 0, 0, 0);
             renderer_.beginClipContent();
             quad(32, 0, 96, 64, 0, 255, 0);
             renderer_.endClip();
         },
         1 + 0.5 + 0.0078125 + 1 + 0.5,
         {254, 0, 0, 255},
         {0, 255, 0, 255}},
        // the texture is opaque over texels 8..24 of 32, less one for filtering: (36..92, 18..46)
        // on the world, the rest transparent; grey and red are cut around that, blue dropped
        {"an opaque area of a texture",
         [&] { quad(0, 0, 128, 64, 255, 255, 255, 255, framed); },
         (1 - 56.0 * 28 / 8192) + (0.5 - 28.0 * 28 / 8192) + 1,
         {254, 0, 0, 255},
         {0, 255, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        begin();
        quad(0, 0, 128, 64, 128, 128, 128);
        quad(0, 0, 64, 64, 255, 255, 255, 255, red);
        quad(40, 24, 48, 32, 255, 255, 255, 255, blue);  // under every cover, dropped by the opaque ones
        c.cover();
        renderer_.endFrame();
        EXPECT_NEAR(renderer_.fillLastFrame(), c.fill, 1e-6);
        for (auto [x, want] : {std::pair{8, c.left}, std::pair{24, c.coverAt}}) {
            const Rgba p = at(x, 16);
            EXPECT_NEAR(p.r, want.r, 2) << x;
            EXPECT_NEAR(p.g, want.g, 2) << x;
            EXPECT_NEAR(p.b, want.b, 2) << x;
        }
    }
}

// A large picture is drawn as only its part that can show something: what it leaves on the
// screen is the same, however its quad is turned, and fewer pixels are filled.
TEST_F(GLRendererTest, ALargePictureSkipsItsFullyTransparentPart) {
    // 64 x 64 texels, transparent left of texel 40, half-transparent red from there: its mesh
    // starts two texels left of that (one read by the filtering, one of slack)
    auto picture = [&](int clearColumns) {
        return paintedTexture(64, [clearColumns](int x, int, uint8_t* p) {
            p[0] = 255, p[1] = p[2] = 0, p[3] = x < clearColumns ? 0 : 128;
        });
    };
    const unsigned halfClear = picture(40)->getName(), noneClear = picture(0)->getName();
    Texture2D* laterDrawn = picture(64);  // all clear, then its right part is drawn into
    Image red;
    red.width = 24, red.height = 64;
    red.pixels.assign(24 * 64 * 4, 0);
    for (size_t i = 0; i < red.pixels.size(); i += 4) red.pixels[i] = 255, red.pixels[i + 3] = 128;
    {  // drawn while all clear: nothing
        begin();
        quad(32, 0, 96, 64, 255, 255, 255, 255, laterDrawn->getName());
        renderer_.endFrame();
        EXPECT_EQ(renderer_.fillLastFrame(), 0);
    }
    laterDrawn->updatePixels(40, 0, red);

    // the square (32..96, 0..64) of the world; corners bottom-left, bottom-right, top-left, top-right
    struct Corner {
        float x, y, u, v;
    };
    using Corners = std::array<Corner, 4>;
    const Corners straight{{{32, 0, 0, 1}, {96, 0, 1, 1}, {32, 64, 0, 0}, {96, 64, 1, 0}}};
    // turned a quarter to the left: the texture's left half is the square's bottom half
    const Corners turned{{{96, 0, 0, 1}, {96, 64, 1, 1}, {32, 0, 0, 0}, {32, 64, 1, 0}}};
    // a frame stored turned on its sheet: u runs up the quad, v along it
    const Corners storedTurned{{{32, 0, 0, 0}, {96, 0, 0, 1}, {32, 64, 1, 0}, {96, 64, 1, 1}}};
    const Rgba grey{128, 128, 128, 255}, redOverGrey{191, 64, 64, 255};
    struct Case {
        const char* what;
        unsigned texture;
        Corners corners;
        double fill;
        Rgba left, right, bottom, top;  // in the square at (20, 4), (44, 4), (40, 28), (40, 4)
    } cases[] = {
        {"half clear", halfClear, straight, 1 + 0.5 * 26 / 64, grey, redOverGrey, redOverGrey, redOverGrey},
        {"half clear, turned", halfClear, turned, 1 + 0.5 * 26 / 64, redOverGrey, redOverGrey, grey,
         redOverGrey},
        {"half clear, stored turned", halfClear, storedTurned, 1 + 0.5 * 26 / 64, redOverGrey, redOverGrey,
         grey, redOverGrey},
        {"nothing clear", noneClear, straight, 1 + 0.5, redOverGrey, redOverGrey, redOverGrey, redOverGrey},
        {"drawn into after it was made", laterDrawn->getName(), straight, 1 + 0.5 * 26 / 64, grey,
         redOverGrey, redOverGrey, redOverGrey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        begin();
        quad(0, 0, 128, 64, 128, 128, 128);
        V2F_C4B_T2F q[4];
        for (int i = 0; i < 4; ++i) {
            const Corner& k = c.corners[static_cast<size_t>(i)];
            q[i].x = k.x, q[i].y = k.y, q[i].u = k.u, q[i].v = k.v;
            q[i].r = q[i].g = q[i].b = q[i].a = 255;
        }
        renderer_.drawQuad(c.texture, BlendFunc::ALPHA_NON_PREMULTIPLIED, q);
        renderer_.endFrame();
        EXPECT_NEAR(renderer_.fillLastFrame(), c.fill, 1e-6);
        const std::pair<std::pair<int, int>, Rgba> probes[] = {
            {{20, 4}, c.left}, {{44, 4}, c.right}, {{40, 28}, c.bottom}, {{40, 4}, c.top}};
        for (const auto& [where, want] : probes) {
            const Rgba p = at(where.first, where.second);
            EXPECT_NEAR(p.r, want.r, 2) << where.first << "," << where.second;
            EXPECT_NEAR(p.g, want.g, 2) << where.first << "," << where.second;
            EXPECT_NEAR(p.b, want.b, 2) << where.first << "," << where.second;
        }
    }
}

// A mostly clear picture, drawn turned at any angle as its mesh (or, off whole texels, as its
// tiles), fills less and leaves the same pixels as the same picture with nothing clear.
TEST_F(GLRendererTest, AMostlyClearPictureLooksTheSameAtAnyAngle) {
    using Alpha = std::function<uint8_t(int, int)>;
    auto picture = [&](const Alpha& alpha, uint8_t clearAlpha) {
        return paintedTexture(64,
                              [&](int x, int y, uint8_t* p) {
                                  const uint8_t a = alpha(x, y);
                                  p[0] = 255, p[1] = static_cast<uint8_t>(150 + x),
                                  p[2] = static_cast<uint8_t>(4 * y);
                                  p[3] = a ? a : clearAlpha;
                              })
            ->getName();
    };
    // eight wedges from the middle, fading out towards the rim
    const Alpha wedges = [](int x, int y) -> uint8_t {
        const float dx = x + 0.5f - 32, dy = y + 0.5f - 32, r = std::hypot(dx, dy);
        const float turn = std::atan2(dy, dx) / (2 * 3.14159265f) * 8;
        if (r >= 30 || turn - std::floor(turn) > 0.5f) return 0;
        return static_cast<uint8_t>(200 * (1 - r / 30) + 1);
    };
    const Alpha steps = [](int x, int y) -> uint8_t { return x > y / 2 + 20 ? 160 : 0; };
    const struct Case {
        const char* what;
        Alpha alpha;
        float u0, v0, u1, v1;  // the part of the picture drawn (the other way round: flipped)
    } cases[] = {
        {"wedges", wedges, 0, 0, 1, 1},
        {"steps", steps, 0, 0, 1, 1},
        {"steps, flipped both ways", steps, 1, 1, 0, 0},
        {"a part of the steps", steps, 24 / 64.f, 0, 1, 1},
        {"a part with a bar just beside it, which its edge reads",
         [](int x, int) -> uint8_t { return x >= 16 && x < 24 ? 200 : 0; }, 24 / 64.f, 0, 1, 1},
        {"steps, off whole texels", steps, 0.3f / 64, 0, 1, 63.6f / 64},
    };
    auto draw = [&](unsigned texture, const Case& part, float degrees) {
        begin();
        quad(0, 0, 128, 64, 40, 60, 90);
        const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
        const float local[4][2] = {{-30, -30}, {30, -30}, {-30, 30}, {30, 30}};
        const float uv[4][2] = {
            {part.u0, part.v1}, {part.u1, part.v1}, {part.u0, part.v0}, {part.u1, part.v0}};
        V2F_C4B_T2F q[4];
        for (int i = 0; i < 4; ++i) {
            q[i].x = 64 + c * local[i][0] - s * local[i][1];
            q[i].y = 32 + s * local[i][0] + c * local[i][1];
            q[i].u = uv[i][0], q[i].v = uv[i][1];
            q[i].r = q[i].g = q[i].b = q[i].a = 255;
        }
        renderer_.drawQuad(texture, BlendFunc::ALPHA_NON_PREMULTIPLIED, q);
        renderer_.endFrame();
        return std::pair{renderer_.fillLastFrame(), context_.readPixels()};
    };
    for (const Case& c : cases) {
        const unsigned split = picture(c.alpha, 0), whole = picture(c.alpha, 1);  // alpha 1 is not clear
        for (float degrees : {0.f, 17.f, 90.f, 133.f, 251.f}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(degrees));
            const auto [splitFill, splitPixels] = draw(split, c, degrees);
            const auto [wholeFill, wholePixels] = draw(whole, c, degrees);
            EXPECT_LT(splitFill, wholeFill - 0.05);
            ASSERT_EQ(splitPixels.size(), wholePixels.size());
            int worst = 0;
            for (size_t i = 0; i < splitPixels.size(); ++i)
                worst = std::max(worst, std::abs(int(splitPixels[i]) - int(wholePixels[i])));
            EXPECT_LE(worst, 1);
        }
    }
}

// Meshes are made one a frame: a second new picture in the same frame is drawn as its tiles,
// which look the same and fill a little more, and gets its mesh the frame after.
TEST_F(GLRendererTest, ASecondNewPictureInAFrameWaitsAFrameForItsMesh) {
    auto steps = [&](int shift) {
        return paintedTexture(64, [shift](int x, int y, uint8_t* p) {
            p[0] = 255, p[1] = 200, p[2] = 0, p[3] = x > y / 2 + shift ? 160 : 0;
        })->getName();
    };
    const unsigned first = steps(20), second = steps(28);
    auto frame = [&] {
        begin();
        quad(0, 0, 128, 64, 40, 60, 90);
        quad(2, 2, 62, 62, 255, 255, 255, 255, first);
        quad(66, 2, 126, 62, 255, 255, 255, 255, second);
        renderer_.endFrame();
        return std::pair{renderer_.fillLastFrame(), context_.readPixels()};
    };
    const auto [fill1, pixels1] = frame();
    const auto [fill2, pixels2] = frame();
    const auto [fill3, pixels3] = frame();
    EXPECT_GT(fill1, fill2 + 0.005);
    EXPECT_DOUBLE_EQ(fill2, fill3);
    int worst = 0;
    for (size_t i = 0; i < pixels1.size(); ++i) worst = std::max(worst, std::abs(int(pixels1[i]) - int(pixels2[i])));
    EXPECT_LE(worst, 1);
    EXPECT_EQ(pixels2, pixels3);
}

// The opaque middle of a mostly clear picture, drawn as its mesh, hides what is below it as
// the whole picture's would.
TEST_F(GLRendererTest, TheOpaquePartOfAPictureDrawnAsItsMeshHidesWhatIsBelow) {
    Texture2D* picture = paintedTexture(64, [](int x, int y, uint8_t* p) {
        p[0] = 255, p[1] = p[2] = 0, p[3] = x >= 16 && x < 48 && y >= 16 && y < 48 ? 255 : 0;
    });
    Image pixels;  // the same texels, for the mesh it is drawn as
    pixels.width = pixels.height = 64;
    pixels.pixels.assign(64 * 64 * 4, 0);
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x) pixels.pixels[(static_cast<size_t>(y) * 64 + x) * 4 + 3] = 255;
    const auto mesh = buildCoverMesh(pixels, 0, 0, 64, 64);
    ASSERT_TRUE(mesh.has_value());
    const unsigned blue = texture(0, 0, 255);
    begin();
    quad(32, 0, 96, 64, 255, 255, 255, 255, blue);
    quad(32, 0, 96, 64, 255, 255, 255, 255, picture->getName());
    renderer_.endFrame();
    // a world unit is a texel here; the opaque area is found a texel in from its edge
    const double screen = 128.0 * 64, opaque = 30.0 * 30;
    EXPECT_NEAR(renderer_.fillLastFrame(), (64 * 64 - opaque + mesh->doubleArea / 2.0) / screen, 1e-4);
    for (auto [x, want] : {std::pair{32, Rgba{255, 0, 0, 255}}, std::pair{20, Rgba{0, 0, 255, 255}}}) {
        const Rgba p = at(x, 16);
        EXPECT_EQ(p.r, want.r) << x;
        EXPECT_EQ(p.b, want.b) << x;
    }
}

// A full-screen picture faded in over the full-screen picture below is blended with it in the
// pass that draws the lower one; anything else between or a picture not covering the screen
// is drawn as it is.
TEST_F(GLRendererTest, APictureFadedInOverAFullScreenOneIsBlendedInOnePass) {
    const unsigned blue = texture(0, 0, 255), red = texture(255, 0, 0);
    struct Case {
        const char* what;
        std::function<void()> draw;
        double fill;
        int drawCalls;
    } cases[] = {
        {"over the whole screen", [&] { quad(0, 0, 128, 64, 255, 255, 255, 128, red); }, 1.0, 1},
        {"something between",  // which cuts its own place out of the picture below
         [&] {
             quad(100, 50, 128, 64, 0, 0, 255);
             quad(0, 0, 128, 64, 255, 255, 255, 128, red);
         },
         2.0, 3},
        {"not the whole screen", [&] { quad(0, 0, 64, 64, 255, 255, 255, 128, red); }, 1.5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        begin();
        quad(0, 0, 128, 64, 255, 255, 255, 255, blue);
        c.draw();
        renderer_.endFrame();
        EXPECT_NEAR(renderer_.fillLastFrame(), c.fill, 1e-6);
        EXPECT_EQ(renderer_.drawCallsLastFrame(), c.drawCalls);
        const Rgba p = at(16, 16);
        EXPECT_NEAR(p.r, 128, 2);
        EXPECT_NEAR(p.b, 127, 2);
    }
    // and a veil over both is folded into the blend
    begin();
    quad(0, 0, 128, 64, 255, 255, 255, 255, blue);
    quad(0, 0, 128, 64, 255, 255, 255, 128, red);
    quad(0, 0, 128, 64, 0, 255, 0, 128);
    renderer_.endFrame();
    EXPECT_NEAR(renderer_.fillLastFrame(), 1.0, 1e-6);
    const Rgba p = at(16, 16);
    EXPECT_NEAR(p.r, 64, 2);
    EXPECT_NEAR(p.g, 128, 2);
    EXPECT_NEAR(p.b, 63, 2);
}

TEST_F(GLRendererTest, ATransparentStencilStillClipsAndAnOpaqueQuadInsideAClipHidesNothing) {
    begin();
    quad(0, 0, 128, 64, 0, 0, 255);  // blue below
    ASSERT_TRUE(renderer_.beginClip(false, 1.f));
    quad(0, 0, 64, 64, 255, 255, 255, 0);  // an invisible stencil still shapes the clip
    renderer_.beginClipContent();
    quad(0, 0, 128, 64, 255, 0, 0);  // covers the screen, but only inside the clip
    renderer_.endClip();
    renderer_.endFrame();
    EXPECT_EQ(at(8, 16).r, 255);
    EXPECT_EQ(at(56, 16).b, 255);
    EXPECT_EQ(at(56, 16).r, 0);
}

TEST_F(GLRendererTest, AlphaBlendsOverWhatIsBelow) {
    begin();
    quad(0, 0, 128, 64, 0, 0, 255);
    quad(0, 0, 128, 64, 255, 0, 0, 128);
    renderer_.endFrame();
    Rgba p = at(32, 16);
    EXPECT_NEAR(p.r, 128, 2);
    EXPECT_NEAR(p.b, 127, 2);
}

// A batch of only opaque texels is drawn without blending; one that holds anything that lets
// what is below show through (a translucent piece joined to it, clear texels) still blends.
TEST_F(GLRendererTest, ABatchBlendsUnlessAllItDrawsIsOpaque) {
    const unsigned framed = texture(0, 255, 0, 32, 8);  // green, with a clear frame
    struct Case {
        const char* what;
        std::function<void()> over;  // drawn over a blue quad that leaves the screen's right edge
        int x;                       // a pixel where what is below must show through
        int green, blue;
    } cases[] = {
        {"a translucent piece in an opaque batch",
         [&] {
             quad(0, 0, 32, 64, 255, 0, 0);
             quad(64, 0, 96, 64, 0, 255, 0, 128);
         },
         40, 128, 127},
        {"clear texels at full vertex alpha", [&] { quad(0, 0, 64, 64, 255, 255, 255, 255, framed); }, 4, 0, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        begin();
        quad(0, 0, 120, 64, 0, 0, 255);
        c.over();
        renderer_.endFrame();
        const Rgba p = at(c.x, 16);
        EXPECT_NEAR(p.g, c.green, 2);
        EXPECT_NEAR(p.b, c.blue, 2);
        EXPECT_NEAR(at(55, 16).b, 255, 2);  // the blue quad itself, drawn opaque
    }
}

TEST_F(GLRendererTest, ClipShowsContentOnlyInsideTheStencilAndInvertedCutsAHole) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "normal");
        begin();
        quad(0, 0, 128, 64, 0, 0, 255);  // blue below
        ASSERT_TRUE(renderer_.beginClip(inverted, 1.f));
        quad(0, 0, 64, 64, 255, 255, 255);  // stencil: left half
        renderer_.beginClipContent();
        quad(0, 0, 128, 64, 255, 0, 0);  // red content everywhere
        renderer_.endClip();
        quad(120, 60, 128, 64, 0, 255, 0);  // drawn after the clip: not clipped
        renderer_.endFrame();
        Rgba left = at(8, 16), right = at(56, 16), corner = at(63, 0);
        if (inverted) {
            EXPECT_EQ(left.b, 255) << "the hole shows what is below";
            EXPECT_EQ(left.r, 0);
            EXPECT_EQ(right.r, 255);
        } else {
            EXPECT_EQ(left.r, 255);
            EXPECT_EQ(right.b, 255);
            EXPECT_EQ(right.r, 0);
        }
        EXPECT_EQ(corner.g, 255);
        EXPECT_EQ(renderer_.clipDepth(), 0);
    }
}

TEST_F(GLRendererTest, NestedClipsIntersect) {
    begin();
    ASSERT_TRUE(renderer_.beginClip(false, 1.f));
    quad(0, 0, 64, 64, 255, 255, 255);  // left half
    renderer_.beginClipContent();
    ASSERT_TRUE(renderer_.beginClip(false, 1.f));
    quad(0, 0, 128, 32, 255, 255, 255);  // bottom half
    renderer_.beginClipContent();
    quad(0, 0, 128, 64, 255, 0, 0);
    renderer_.endClip();
    renderer_.endClip();
    renderer_.endFrame();
    EXPECT_EQ(at(8, 24).r, 255);   // bottom-left: both
    EXPECT_EQ(at(8, 4).r, 0);      // top-left: outer only
    EXPECT_EQ(at(56, 24).r, 0);    // bottom-right: inner only
}

}  // namespace
