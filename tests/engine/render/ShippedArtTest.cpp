// The art the game ships, through the drawing runtime: the three sprite sheets, the two
// particle emitters and the two skeletons load, have what the game asks of them, and draw.
// A picture of them is saved as "render_shipped_art.png" in the build directory.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/render.h"

using namespace engine;

namespace {

// Loads the game's own sheets, emitters and skeletons and puts a sprite or node of several of them
// under one scaled-down root. It then steps time, saves a screenshot and counts lit points where
// the hand, the countdown and the praise should appear. The sheets must be loaded before the
// sprites, which look their frames up by name in the shared cache. The base fixture clears that
// cache before and after the test.
class ShippedArtTest : public rendertest::RenderTest {
protected:
    int pixelScale() const override { return 4; }
    void SetUp() override {
        // The base goes first: it builds the harness with its fresh engine, and the search path is
        // added to that.
        RenderTest::SetUp();
        FileUtils::getInstance()->addSearchPath("res");
    }
};

TEST_F(ShippedArtTest, SheetsParticlesAndSkeletonsLoadAndDraw) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const char* sheet : {"class_enginegame.plist", "class_extend_1.plist", "Class_Rate.plist"}) {
        SCOPED_TRACE(sheet);
        EXPECT_TRUE(frames->addSpriteFramesWithFile(sheet));
    }
    for (const char* name : {"enginegame/jewel/tips2.png", "enginegame/common/huangshouzhi7.png",
                             "enginegame/jewel/Spin_default.png", "enginegame/jewel/Refresh_default.png"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(frames->getSpriteFrameByName(name), nullptr);
    }
    // Checked after the sheets are loaded, so a frame rectangle that does not fit its picture
    // shows up here as a log line.
    EXPECT_FALSE(harness_->logs().contains("outside its texture"));

    // A 720 x 1280 design cannot fit the small test frame; scale a root down instead.
    Node* root = Node::create();
    // Positions below are in the game's larger units: the hand at (200, 500) lands at (20, 50) in
    // the 200 x 100 frame.
    root->setScale(0.1f);
    scene_->addChild(root);
    Sprite* hand = Sprite::createWithSpriteFrameName("enginegame/common/huangshouzhi7.png");
    ASSERT_NE(hand, nullptr);
    hand->setPosition(200, 500);
    root->addChild(hand);
    Sprite* tips = Sprite::createWithSpriteFrameName("enginegame/jewel/tips2.png");
    ASSERT_NE(tips, nullptr);
    tips->setPosition(450, 500);
    root->addChild(tips);

    for (const char* file : {"enginegame/slowdown.plist", "enginegame/liuguang.plist"}) {
        SCOPED_TRACE(file);
        ParticleSystem* p = ParticleSystem::create(file);
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p->getTexture(), nullptr);
        EXPECT_GT(p->getTotalParticles(), 0);
        p->setPosition(std::string(file).find("slow") != std::string::npos ? 700 : 1300, 300);
        root->addChild(p);
    }

    const char* praise[] = {"good", "great", "awesome", "excellent", "perfect", "amazing"};
    SkeletonAnimation* good = SkeletonAnimation::createWithJsonFile("spine/good/good_e.json", "spine/good/good_e.atlas", 1.0f);
    ASSERT_NE(good, nullptr);
    for (const char* name : praise) EXPECT_TRUE(good->hasAnimation(name)) << name;
    good->setPosition(1000, 700);
    root->addChild(good);
    SkeletonAnimation* countdown =
        SkeletonAnimation::createWithJsonFile("spine/daojishi/daojishi.json", "spine/daojishi/daojishi.atlas", 1);
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(countdown->hasAnimation("animation"));
    countdown->setPosition(1700, 500);
    root->addChild(countdown);
    int done = 0;
    // Set before the animation starts, so its end cannot be missed.
    countdown->setCompleteListener([&](const TrackEntry&) { ++done; });
    // Not looped, so it has a single end to report.
    countdown->setAnimation(0, "animation", false);
    good->setAnimation(0, "great", false);

    harness_->stepSeconds(0.4f);
    drawFrame();
    ASSERT_TRUE(view_->saveScreenshot(std::string(POLYBLOCK_BINARY_DIR) + "/render_shipped_art.png"));
    // Something of each is on screen.
    auto lit = [&](float x0, float y0, float x1, float y1) {
        // Samples one pixel per design point and counts those whose channels add up to more than
        // 60, so the background has to stay darker than that.
        int n = 0;
        for (float x = x0; x < x1; x += 1)
            for (float y = y0; y < y1; y += 1) {
                const rendertest::Pixel p = at(x, y);
                n += p.r + p.g + p.b > 60;
            }
        return n;
    };
    EXPECT_GT(lit(10, 40, 30, 60), 5) << "hand";
    // The countdown stands at (1700, 500), which the root's scale turns into (170, 50), inside
    // this box.
    EXPECT_GT(lit(165, 35, 185, 65), 5) << "countdown digit";
    EXPECT_GT(lit(85, 55, 115, 85), 5) << "praise";

    const float length = countdown->getAnimationDuration("animation");
    EXPECT_GT(length, 4.f);
    // Together with the 0.4 s already played this runs past the end, but not as far as a second
    // pass of an animation longer than 4 s.
    harness_->stepSeconds(length + 0.5f);
    EXPECT_EQ(done, 1) << "the countdown completes once";
}

}  // namespace
