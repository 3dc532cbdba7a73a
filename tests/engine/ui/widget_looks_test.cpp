// What widgets show: a button's look through a press and when disabled, and drawn pixels of a
// clipping panel and a loading bar (headless GL).
#include <gtest/gtest.h>

#include "engine/render/GLViewHeadless.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "support/Harness.h"

namespace engine::ui {
namespace {

using testsupport::Harness;

// Three different images, so that the name returned by getShownContent tells which look is active.
const char* kNormal = "enginegame/ui/btn_pause.png";
const char* kPressed = "enginegame/ui/btn_close.png";
const char* kDisabled = "enginegame/ui/btn_home.png";

TEST(WidgetLooks, ButtonShowsPressedWhileHeldInsideAndDisabledWhenOff) {
    Harness h;
    Scene* scene = h.runScene();
    Button* b = Button::create(kNormal, kPressed, kDisabled);
    ASSERT_NE(b, nullptr);
    b->setPosition(Vec2(360, 640));
    scene->addChild(b);
    EXPECT_GT(b->getContentSize().width, 0);  // sized by the normal image
    h.step();
    EXPECT_EQ(b->getShownContent(), kNormal);
    h.touchDown(Vec2(360, 640));
    EXPECT_EQ(b->getShownContent(), kPressed);
    // The finger is still down but 560 points above the button's centre, so the pressed look must
    // depend on position as well as on the touch.
    h.touchMove(Vec2(360, 1200));
    EXPECT_EQ(b->getShownContent(), kNormal);
    h.touchUp(Vec2(360, 1200));
    b->setEnabled(false);
    EXPECT_EQ(b->getShownContent(), kDisabled);

    // This button is never added to a scene or stepped, so its look has to change within the
    // setter calls themselves.
    Button* plain = Button::create(kNormal);  // no pressed or disabled image: the normal one
    plain->setEnabled(false);
    EXPECT_EQ(plain->getShownContent(), kNormal);
    // The button is still disabled. Its look falls back on the normal image, so replacing that
    // image must show at once.
    plain->loadTextureNormal("enginegame/ui/btn_again.png");
    EXPECT_EQ(plain->getShownContent(), "enginegame/ui/btn_again.png");
}

struct GLFixture : ::testing::Test {
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so neither the next line
    // nor a test uses a null view.
    void SetUp() override {
        view = GLViewHeadless::install(720, 1280);
        if (!view) GTEST_SKIP() << "no headless GL here";
        view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
    }
    // RGBA at a design point (y up).
    std::array<uint8_t, 4> pixel(int x, int y) {
        auto px = view->readPixels();
        // The pixels are stored from the top row down while y counts up, so the row is flipped: y
        // 150 is row 1129. The view and the design resolution are both 720 x 1280, which makes one
        // point one pixel.
        size_t i = (static_cast<size_t>(1280 - 1 - y) * 720 + x) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
    Harness h;
    GLViewHeadless* view = nullptr;
};

TEST_F(GLFixture, AClippingPanelKeepsItsChildrenInside) {
    Scene* scene = h.runScene();
    // The pass without clipping shows that the child really reaches x 350, so the dark pixel in
    // the second pass can only come from the clipping.
    for (bool clip : {false, true}) {
        // Without this the unclipped panel of the first pass would still paint red at x 350.
        scene->removeAllChildren();
        Layout* panel = Layout::create();
        panel->setContentSize(Size(200, 200));
        panel->setPosition(Vec2(100, 100));
        panel->setClippingEnabled(clip);
        scene->addChild(panel);
        Layout* child = Layout::create();  // red, reaching 100 points past the panel's right edge
        child->setBackGroundColor(Color3B(255, 0, 0));
        // The panel spans x 100 to 300 and the child 100 to 400, so x 350 lies on the child alone.
        child->setContentSize(Size(300, 100));
        panel->addChild(child);
        h.step();
        EXPECT_EQ(pixel(150, 150)[0], 255) << clip;       // inside the panel
        EXPECT_EQ(pixel(350, 150)[0], clip ? 0 : 255) << clip;  // past its edge
    }
}

TEST_F(GLFixture, ALoadingBarFillsFromItsEdge) {
    Scene* scene = h.runScene();
    LoadingBar* bar = LoadingBar::create("enginegame/jewel/loading_bar.png", 25);
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->getImageName().empty());
    // With the anchor at the corner the bar covers x 10 to 410. A quarter of it is 100 points: 10
    // to 110 when filled from the left, 310 to 410 from the right.
    bar->setAnchorPoint(Vec2::ZERO);
    bar->setPosition(Vec2(10, 10));
    bar->setContentSize(Size(400, 40));
    scene->addChild(bar);
    h.step();
    // Reads the last drawn frame at y 30, the middle of the bar, and counts a colour other than
    // black as drawn. A change to the bar needs a step before this can see it.
    auto drawn = [&](int x) { return pixel(x, 30)[0] != 0 || pixel(x, 30)[1] != 0 || pixel(x, 30)[2] != 0; };
    EXPECT_TRUE(drawn(20));
    EXPECT_FALSE(drawn(300));
    bar->setDirection(LoadingBar::Direction::RIGHT);
    h.step();
    EXPECT_FALSE(drawn(20));
    EXPECT_TRUE(drawn(400));
    // A full bar covers both sample points whatever its direction, which is still RIGHT here.
    bar->setPercent(100);
    h.step();
    EXPECT_TRUE(drawn(20));
    EXPECT_TRUE(drawn(400));
}

}  // namespace
}  // namespace engine::ui
