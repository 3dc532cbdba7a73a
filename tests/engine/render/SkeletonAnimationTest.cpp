// Skeletal animations as the game plays them: once on track 0 with a completion callback that
// fires once per finished play (also when it removes the skeleton), looped plays completing
// each loop, and the attachments drawn where the bones put them.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/SkeletonAnimation.h"

using namespace engine;

namespace {

// Writes a small two-colour skeleton for each test, so the colour of a pixel tells which
// attachment is drawn and its place tells where the bone went. Tests add the node to scene_ and
// move time on through harness_; drawing needs a drawFrame() before at() is read.
class SkeletonAnimationTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Page: left 16 x 16 red ("box"), right 16 x 16 green ("alt").
        writeImage("good_e.png", 32, 16, [](int x, int) {
            return x < 16 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
        });
        writeText("good_e.atlas", R"(
good_e.png
size: 32,16
format: RGBA8888
filter: Linear,Linear
repeat: none
box
  rotate: false
  xy: 0, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1
alt
  rotate: false
  xy: 16, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1
)");
        // "good" ends at 0.5 s, its last bone key: the mover slides 60 along x, and the slot
        // changes from "box" to "alt" half way, at 0.25 s. "great" ends at 0.3 s. Both attachments
        // are 20 x 20 and centred on the bone, so they reach 10 to each side.
        writeText("good_e.json", R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [{"name": "root"}, {"name": "mover", "parent": "root"}],
  "slots": [{"name": "s", "bone": "mover", "attachment": "box"}],
  "skins": [{"name": "default", "attachments": {"s": {
      "box": {"width": 20, "height": 20}, "alt": {"width": 20, "height": 20}}}}],
  "animations": {
    "good": {"bones": {"mover": {"translate": [{"time": 0, "x": 0}, {"time": 0.5, "x": 60}]}},
             "slots": {"s": {"attachment": [{"time": 0.25, "name": "alt"}]}}},
    "great": {"bones": {"mover": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.3, "angle": 45}]}}}
  }
})");
    }
    // Uses EXPECT because gtest's ASSERT macros only compile in functions returning void. A null
    // therefore still reaches the caller, which has to ASSERT it before use.
    SkeletonAnimation* make() {
        SkeletonAnimation* s = SkeletonAnimation::createWithJsonFile("good_e.json", "good_e.atlas", 1.0f);
        EXPECT_NE(s, nullptr);
        return s;
    }
};

TEST_F(SkeletonAnimationTest, CompletionFiresOncePerPlay) {
    SkeletonAnimation* s = make();
    ASSERT_NE(s, nullptr);
    scene_->addChild(s);
    std::vector<std::string> done;
    s->setCompleteListener([&](const TrackEntry& e) { done.push_back(e.animationName); });
    ASSERT_TRUE(s->setAnimation(0, "good", false));
    // 0.4 s stops short of the end at 0.5 s. The 2 s after it run far past the end, so a single
    // entry also shows that holding the last pose does not complete again.
    harness_->stepSeconds(0.4f);
    EXPECT_TRUE(done.empty());
    harness_->stepSeconds(2.f);
    EXPECT_EQ(done, std::vector<std::string>{"good"}) << "a finished play completes once";
    ASSERT_TRUE(s->setAnimation(0, "great", false));
    harness_->stepSeconds(1.f);
    ASSERT_TRUE(s->setAnimation(0, "good", false));
    harness_->stepSeconds(1.f);
    EXPECT_EQ(done, (std::vector<std::string>{"good", "great", "good"}));

    // An unknown name is refused through the return value, and the log names it.
    EXPECT_FALSE(s->setAnimation(0, "ghost", false));
    EXPECT_TRUE(harness_->logs().contains("ghost"));
}

TEST_F(SkeletonAnimationTest, LoopedPlayCompletesEachLoop) {
    SkeletonAnimation* s = make();
    ASSERT_NE(s, nullptr);
    scene_->addChild(s);
    int completions = 0;
    // The listener can also take a track number and a name in place of a TrackEntry; the lambda's
    // parameters choose the form.
    s->setCompleteListener([&](int track, const std::string& name) {
        EXPECT_EQ(track, 0);
        EXPECT_EQ(name, "good");
        ++completions;
    });
    s->setAnimation(0, "good", true);
    harness_->stepSeconds(1.26f);  // two and a half loops of 0.5 s
    EXPECT_EQ(completions, 2);
    ASSERT_NE(s->getCurrent(0), nullptr);
    // Loops end at 0.5 and 1.0 s, so 1.26 - 1.0 leaves 0.26: the entry's time is the position
    // within the current loop, not the total played.
    EXPECT_NEAR(s->getCurrent(0)->time, 0.26f, 0.02f);
}

TEST_F(SkeletonAnimationTest, ListenerMayRemoveTheSkeleton) {
    RefPtr<SkeletonAnimation> praise(make());  // kept for the process, like the game's praise
    ASSERT_TRUE(praise);
    int completions = 0;
    praise->setCompleteListener([&](const TrackEntry&) {
        ++completions;
        // Detaches the node from inside its own completion callback. The RefPtr still holds a
        // reference after the scene lets go, so the object survives and the next round can add it
        // again.
        praise->removeFromParent();
    });
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // The listener took the node out at the end of round 1, so round 2 has to put it back
        // before it can be stepped.
        if (!praise->getParent()) scene_->addChild(praise.get(), 1100);
        praise->setAnimation(0, "good", false);
        harness_->stepSeconds(1.f);
        EXPECT_EQ(completions, round);
        EXPECT_EQ(praise->getParent(), nullptr);
    }
}

TEST_F(SkeletonAnimationTest, AttachmentsFollowTheBonesOnScreen) {
    SkeletonAnimation* s = make();
    ASSERT_NE(s, nullptr);
    s->setPosition(50, 50);
    scene_->addChild(s);
    drawFrame();
    EXPECT_GT(at(50, 50).r, 200) << "setup pose: the red box at the origin " << at(50, 50).r;
    s->setAnimation(0, "good", false);
    harness_->stepSeconds(1.f);
    // The mover holds its last key at x = 60, so the 20 x 20 box is centred on 50 + 60 = 110 and
    // no longer covers 50.
    drawFrame();
    EXPECT_LT(at(50, 50).r + at(50, 50).g, 20) << "moved away";
    EXPECT_GT(at(110, 50).g, 200) << "60 to the right, showing the other attachment";

    // The node's own transform applies on top.
    s->setScale(0.5f);
    drawFrame();
    // Scaling about the node's position halves the bone's offset: 50 + 60 * 0.5 = 80.
    EXPECT_GT(at(80, 50).g, 200);

    EXPECT_EQ(SkeletonAnimation::createWithJsonFile("nope.json", "good_e.atlas"), nullptr);
    // The atlas is the good one, so the null result comes from the JSON alone.
    writeText("broken.json", "{ not json");
    EXPECT_EQ(SkeletonAnimation::createWithJsonFile("broken.json", "good_e.atlas"), nullptr);
}

TEST_F(SkeletonAnimationTest, PausedNodeStandsStill) {
    SkeletonAnimation* s = make();
    ASSERT_NE(s, nullptr);
    scene_->addChild(s);
    int completions = 0;
    s->setCompleteListener([&](const TrackEntry&) { ++completions; });
    s->setAnimation(0, "good", false);
    harness_->stepSeconds(0.1f);
    s->pause();
    // The pause outlasts the 0.4 s still to play, so a clock that kept running would complete
    // here. After resume() the play goes on from 0.1 s and completes once.
    harness_->stepSeconds(2.f);
    EXPECT_EQ(completions, 0);
    s->resume();
    harness_->stepSeconds(1.f);
    EXPECT_EQ(completions, 1);
}

}  // namespace
