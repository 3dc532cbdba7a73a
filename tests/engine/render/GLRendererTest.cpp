// The batcher and the stencil clipping, driven directly (no scene graph): quads go where the
// projection puts them, batches break only where state changes, and an inverted clip cuts a hole.

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/GLRenderer.h"
#include "engine/render/HeadlessGLContext.h"

using namespace engine;

namespace {

struct Rgba {
    int r, g, b, a;
};

class GLRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context_.create(64, 32));
        ASSERT_TRUE(renderer_.initGL());
    }
    // World of 128 x 64 points onto the 64 x 32 framebuffer: one pixel is two points.
    void begin() { renderer_.beginFrame(0, 0, 64, 32, 0, 0, 128, 64); }
    void quad(float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255,
              unsigned texture = 0) {
        V2F_C4B_T2F q[4];
        const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
        for (int i = 0; i < 4; ++i) {
            q[i].x = xs[i];
            q[i].y = ys[i];
            q[i].r = r, q[i].g = g, q[i].b = b, q[i].a = a;
        }
        renderer_.drawQuad(texture ? texture : renderer_.whiteTexture(), BlendFunc::ALPHA_NON_PREMULTIPLIED, q);
    }
    // Pixel in framebuffer coordinates with y measured from the top row.
    Rgba at(int x, int yFromTop) {
        auto px = context_.readPixels();
        const uint8_t* p = &px[(static_cast<size_t>(yFromTop) * 64 + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    HeadlessGLContext context_;
    GLRenderer renderer_;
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

// A black veil over an opaque frame darkens what is below without filling the screen again;
// over a frame that is not opaque, or in colour, it is drawn.
TEST_F(GLRendererTest, ABlackVeilOverAnOpaqueFrameIsFoldedIntoWhatIsBelow) {
    struct Case {
        const char* what;
        uint8_t belowAlpha;
        uint8_t veilRed;
        double fill;
    } cases[] = {
        {"black over opaque", 255, 0, 1.0},
        {"over a frame that is not opaque", 200, 0, 2.0},
        {"a coloured veil", 255, 40, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        begin();
        quad(0, 0, 128, 64, 0, 0, 255, c.belowAlpha);
        quad(0, 0, 128, 64, c.veilRed, 0, 0, 128);
        renderer_.endFrame();
        EXPECT_NEAR(renderer_.fillLastFrame(), c.fill, 1e-6);
        const Rgba p = at(32, 16);
        EXPECT_NEAR(p.b, c.belowAlpha == 255 ? 127 : 100, 2);
        EXPECT_NEAR(p.r, c.veilRed / 2, 2);
    }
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
