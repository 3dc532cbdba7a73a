// A composed group must give the pixels its direct drawing gives: at a scale that puts its
// pictures between pixels, translucent over a background, under a veil, and again after the
// view's size or the GL context changes.

#include <algorithm>
#include <cstdlib>

#include "RenderFixture.h"
#include "engine/render/ComposedPicture.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"

using namespace engine;
using rendertest::RenderTest;

namespace {
// Colours kept in 8 bits in between (premultiplied, then straight) round a little differently
// from blending in place.
constexpr int kTolerance = 2;

class ComposedPictureTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        resize(138, 69);  // 0.69 framebuffer pixels a point: edges fall between pixels
        // a background that is not one colour, so that blending errors show
        const std::string bg = writeImage("bg.png", 40, 20, [](int x, int y) {
            return Color4B(static_cast<uint8_t>(x * 6), static_cast<uint8_t>(255 - y * 12), 90, 255);
        });
        Sprite* back = Sprite::create(bg);
        back->setAnchorPoint(Vec2::ZERO);
        back->setScale(5);
        scene_->addChild(back, -10);
        // a round soft spot: every alpha from 0 to 255
        spot_ = writeImage("spot.png", 32, 32, [](int x, int y) {
            const float dx = x - 15.5f, dy = y - 15.5f;
            const float a = std::max(0.f, 1.f - (dx * dx + dy * dy) / 256.f);
            return Color4B(static_cast<uint8_t>(40 + x * 6), 200, static_cast<uint8_t>(250 - y * 5),
                           static_cast<uint8_t>(a * 255));
        });
        panel_ = writeSolid("panel.png", 16, 16, Color4B(20, 30, 80, 140));
    }

    void resize(int w, int h) {
        view_->setFrameSize(static_cast<float>(w), static_cast<float>(h));
        view_->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::FIXED_HEIGHT);
        frameW_ = w;
        frameH_ = h;
    }

    // Overlapping translucent pictures at fractional places, one turned, one faded.
    void fill(Node* group) {
        Sprite* panel = Sprite::create(panel_);
        panel->setAnchorPoint(Vec2::ZERO);
        panel->setPosition(Vec2(30.3f, 10.6f));
        panel->setScale(5.1f, 4.2f);
        group->addChild(panel);
        const float places[][3] = {
            {45.2f, 40.7f, 0}, {61.9f, 47.3f, 30}, {78.45f, 35.1f, 0}, {90.1f, 60.2f, 75}};
        for (const auto& p : places) {
            Sprite* s = Sprite::create(spot_);
            s->setPosition(Vec2(p[0], p[1]));
            s->setRotation(p[2]);
            s->setScale(1.3f);
            group->addChild(s);
        }
        group->getChildren()[2]->setOpacity(120);
    }

    std::vector<uint8_t> directPixels() {
        Node* plain = Node::create();
        fill(plain);
        scene_->addChild(plain);
        drawFrame();
        plain->removeFromParent();
        return pixels_;
    }

    // The largest difference of one channel between two frames of the same size.
    static int maxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        if (a.size() != b.size() || a.empty()) return 256;
        int worst = 0;
        for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
        return worst;
    }

    // Frames until the picture has composed `count` times (at most a few).
    bool stepUntilComposed(ComposedPicture* p, int count) {
        for (int i = 0; i < 5 && p->compositions() < count; ++i) drawFrame();
        drawFrame();
        return p->compositions() == count;
    }

    ComposedPicture* composed() {
        ComposedPicture* p = ComposedPicture::create(Rect(20, 5, 100, 82));
        fill(p);
        scene_->addChild(p);
        return p;
    }

    // A pixel of the last frame at a design point (x right, y up), at the frame's own scale.
    rendertest::Pixel pixelAt(float x, float y) const {
        const int px = static_cast<int>(x * frameW_ / kWidth),
                  py = frameH_ - 1 - static_cast<int>(y * frameH_ / kHeight);
        const uint8_t* p = &pixels_[(static_cast<size_t>(py) * frameW_ + px) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    std::string spot_, panel_;
    int frameW_ = 0, frameH_ = 0;
};

TEST_F(ComposedPictureTest, ShowsThePixelsOfDirectDrawing) {
    const std::vector<uint8_t> direct = directPixels();
    ComposedPicture* p = composed();
    drawFrame();
    EXPECT_FALSE(p->isCurrent());  // not yet composed: drawn directly
    EXPECT_LE(maxDifference(direct, pixels_), 0);
    ASSERT_TRUE(stepUntilComposed(p, 1));
    // the area's 69 x 56.6 pixels, widened to whole ones on the pixel grid
    ASSERT_NE(p->picture(), nullptr);
    EXPECT_EQ(p->picture()->getPixelsWide(), 70);
    EXPECT_EQ(p->picture()->getPixelsHigh(), 58);
    EXPECT_LE(maxDifference(direct, pixels_), kTolerance);
    // composed once: still frames reuse it
    drawFrame();
    EXPECT_EQ(p->compositions(), 1);
}

TEST_F(ComposedPictureTest, StillGroupsOfOneScreenComposeInFramesOfTheirOwn) {
    ComposedPicture* first = composed();
    ComposedPicture* second = composed();
    int firstAt = -1, secondAt = -1;
    for (int frame = 0; frame < 8; ++frame) {
        drawFrame();
        if (firstAt < 0 && first->compositions() == 1) firstAt = frame;
        if (secondAt < 0 && second->compositions() == 1) secondAt = frame;
    }
    ASSERT_GE(firstAt, 0);
    ASSERT_GE(secondAt, 0);
    EXPECT_NE(firstAt, secondAt);
}

TEST_F(ComposedPictureTest, ComposesAgainForANewViewSizeAndOutlivesTheContext) {
    ComposedPicture* p = composed();
    ASSERT_TRUE(stepUntilComposed(p, 1));

    resize(275, 138);
    p->setVisible(false);
    const std::vector<uint8_t> bigger = directPixels();
    ASSERT_EQ(bigger.size(), static_cast<size_t>(275 * 138 * 4));
    p->setVisible(true);
    drawFrame();
    EXPECT_LE(maxDifference(bigger, pixels_), 0);  // the frames just after: drawn directly
    ASSERT_TRUE(stepUntilComposed(p, 2));
    EXPECT_GE(p->picture()->getPixelsWide(), 138);
    EXPECT_LE(maxDifference(bigger, pixels_), kTolerance);

    // a new context: the picture is uploaded there again, as it stands
    view_->end();
    view_ = GLViewHeadless::install(275, 138);
    ASSERT_NE(view_, nullptr);
    view_->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::FIXED_HEIGHT);
    drawFrame();
    EXPECT_TRUE(p->isCurrent());
    EXPECT_LE(maxDifference(bigger, pixels_), kTolerance);
    EXPECT_EQ(p->compositions(), 2);
}

TEST_F(ComposedPictureTest, AVeilOverItStillFolds) {
    auto* veil = LayerColor::create(Color4B(0, 0, 0, 150));
    scene_->addChild(veil, 10);
    const std::vector<uint8_t> direct = directPixels();
    auto* gl = GLRenderer::from(Director::getInstance()->getRenderer());
    ASSERT_NE(gl, nullptr);
    const double directFill = gl->fillLastFrame();
    ComposedPicture* p = composed();
    ASSERT_TRUE(stepUntilComposed(p, 1));
    EXPECT_LE(maxDifference(direct, pixels_), kTolerance);
    // background and picture once each: the veil filled nothing
    const double texture = static_cast<double>(p->picture()->getPixelsWide()) *
                           p->picture()->getPixelsHigh() / (frameW_ * frameH_);
    EXPECT_LT(gl->fillLastFrame(), directFill);
    EXPECT_LT(gl->fillLastFrame(), 1.0 + texture + 0.01);
}

TEST_F(ComposedPictureTest, StandsInForAnotherNodeAndShowsOnlyItsParts) {
    // another node's own picture, composed under the group; its child still draws itself
    Sprite* outside = Sprite::create(panel_);
    outside->setAnchorPoint(Vec2::ZERO);
    outside->setPosition(Vec2(28, 8));
    outside->setScale(5);
    Sprite* child = Sprite::create(spot_);
    child->setPosition(Vec2(28, 2));  // beside the group: its place in the order stays unseen
    outside->addChild(child);
    child->setScale(0.3f);
    scene_->addChild(outside);
    Node* plain = Node::create();
    fill(plain);
    scene_->addChild(plain);
    drawFrame();
    const std::vector<uint8_t> direct = pixels_;
    plain->removeFromParent();

    ComposedPicture* p = composed();
    p->addStandIn(outside);
    outside->setSelfDrawn(false);
    ASSERT_TRUE(stepUntilComposed(p, 1));
    EXPECT_LE(maxDifference(direct, pixels_), kTolerance);

    // only the left half shows, given as a part or as the area but a hole; the right half shows
    // the background alone
    struct Shown {
        rendertest::Pixel left, right;
    };
    std::vector<Shown> shown;
    p->setParts({Rect(20, 5, 50, 82)});
    drawFrame();
    shown.push_back({pixelAt(50, 40), pixelAt(95, 60)});
    p->setHoles({Rect(70, 0, 60, 100)});
    drawFrame();
    shown.push_back({pixelAt(50, 40), pixelAt(95, 60)});
    outside->setVisible(false);
    p->setVisible(false);
    drawFrame();
    const rendertest::Pixel background = pixelAt(95, 60);
    for (const Shown& s : shown) {
        EXPECT_EQ(s.right.r, background.r);
        EXPECT_EQ(s.right.g, background.g);
        EXPECT_NE(s.left.g, pixelAt(50, 40).g);
    }
}

}  // namespace
