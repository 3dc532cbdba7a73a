// The batcher and the stencil clipping, driven directly (no scene graph): quads go where the
// projection puts them, batches break only where state changes, and an inverted clip cuts a hole.

#include <gtest/gtest.h>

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
    // Any other texture name breaks the batch, then back to white breaks it again.
    V2F_C4B_T2F other[4];
    renderer_.drawQuad(renderer_.whiteTexture() + 1000, BlendFunc::ALPHA_NON_PREMULTIPLIED, other);
    quad(0, 0, 10, 10, 1, 1, 1);
    renderer_.endFrame();
    EXPECT_EQ(renderer_.drawCallsLastFrame(), 3);

    begin();
    quad(0, 0, 10, 10, 1, 1, 1);
    V2F_C4B_T2F q[4];
    renderer_.drawQuad(renderer_.whiteTexture(), BlendFunc::ADDITIVE, q);
    renderer_.endFrame();
    EXPECT_EQ(renderer_.drawCallsLastFrame(), 2);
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
