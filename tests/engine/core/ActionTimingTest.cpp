// Action timing across frame boundaries: end values land exactly, on the right frame.
#include <gtest/gtest.h>

#include <vector>

#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

// Members are initialized in the order written, and each one here uses those before it: harness,
// scene, then a node already in the running scene.
struct ActionTiming : ::testing::Test {
    Harness h;
    Scene* scene = h.runScene();
    Node* node = [this] {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }();
};

TEST_F(ActionTiming, MoveOfPointThreeSecondsEndsOnTargetAtFrameEighteen) {
    node->runAction(MoveTo::create(0.3f, Vec2(300, 600)));
    // 0.3 s at 60 frames a second is 18 frames, so after 17 the action must still be running.
    h.step(17);
    EXPECT_NE(node->getPosition(), Vec2(300, 600));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.step();
    EXPECT_EQ(node->getPosition(), Vec2(300, 600));  // exact, not approximately
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Frames whose steps add up to the duration exactly (as far as floats can) end it on the last
// of them, not one frame later.
TEST_F(ActionTiming, FramesAddingUpToTheDurationEndItOnTheirLastFrame) {
    struct Case {
        float duration, dt;
        int frames;
    };
    // 0.1 has no exact binary form, so the sum of the steps may miss the duration by a rounding
    // error. The last case, with steps of 0.25, adds up without any.
    for (const Case c : {Case{0.3f, 0.1f, 3}, Case{0.1f, 0.05f, 2}, Case{0.5f, 0.1f, 5}, Case{1.0f, 0.25f, 4}}) {
        SCOPED_TRACE(::testing::Message() << c.duration << " s at dt " << c.dt);
        node->setPosition(Vec2::ZERO);
        node->runAction(MoveTo::create(c.duration, Vec2(100, 0)));
        // Frames are drawn with the case's own dt instead of the harness's 1/60 s. One frame is
        // held back: for 0.3 s at 0.1 the action is still running after two and ends on the third.
        for (int i = 1; i < c.frames; ++i) Director::getInstance()->drawFrame(c.dt);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        Director::getInstance()->drawFrame(c.dt);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->getPosition(), Vec2(100, 0));
        // Keeps an action left over from a failed case out of the next one.
        node->stopAllActions();
    }
}

TEST_F(ActionTiming, MoveIsLinearInBetween) {
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    // 15 frames are a quarter of a second, and so a quarter of 60.
    h.step(15);
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3);
}

TEST_F(ActionTiming, SequenceHandsLeftoverTimeToTheNextAction) {
    // 0.025 s is one and a half frames: the second move must get the half frame left over
    node->runAction(
        Sequence::create(MoveBy::create(0.025f, Vec2(10, 0)), MoveBy::create(1.0f, Vec2(0, 100))));
    h.step(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    // Two frames are 0.0333 s, of which the first move uses 0.025. The remaining 0.0083 s take the
    // second move to about 0.83; without the handover y would still be 0.
    EXPECT_NEAR(node->getPositionY(), 100.0f * (2.0f / 60.0f - 0.025f), 1e-3);
}

TEST_F(ActionTiming, CallbacksInASequenceFireWhenTheirTurnComes) {
    std::vector<unsigned> frames;
    // Notes the number of the frame in which the callback runs.
    auto mark = [&] { frames.push_back(Director::getInstance()->getTotalFrames()); };
    node->runAction(Sequence::create(CallFunc::create(mark), DelayTime::create(0.1f), CallFunc::create(mark),
                                     DelayTime::create(0.05f), CallFunc::create(mark), nullptr));
    // Read before any frame is drawn, so the differences below count frames from the start of the
    // action.
    unsigned start = Director::getInstance()->getTotalFrames();
    h.step(12);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0] - start, 1u);
    // The first callback takes no time, so the delays alone set the rest: 0.1 s is 6 frames, and
    // 0.05 s more makes 9.
    EXPECT_EQ(frames[1] - start, 6u);
    EXPECT_EQ(frames[2] - start, 9u);
}

TEST_F(ActionTiming, RepeatForeverKeepsItsPeriod) {
    int calls = 0;
    // 0.32 s is 19.2 frames: dropping the leftover each round would drift by a frame every 5 rounds
    node->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([&] { ++calls; }), DelayTime::create(0.32f))));
    h.stepSeconds(3.2f);  // rounds start at 0, 0.32, ..., 2.88 and at 3.2 on the last frame
    // Ten full rounds and the start of the eleventh. Rounds stretched to 20 whole frames would
    // begin only 10 times within these 192 frames.
    EXPECT_EQ(calls, 11);
    h.step();
    // The next round is due at 3.52 s, so the extra frame adds no call.
    EXPECT_EQ(calls, 11);
}

TEST_F(ActionTiming, RepeatRunsTheActionTheGivenNumberOfTimes) {
    node->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(5, 0)), 4));
    // Four rounds of 6 frames make 24, so one frame is still to go here.
    h.step(23);
    EXPECT_LT(node->getPositionX(), 20.0f);
    h.step();
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, SpawnRunsTogetherAndLastsAsLongAsTheLongest) {
    node->runAction(Spawn::create(MoveTo::create(0.1f, Vec2(50, 0)), ScaleTo::create(0.2f, 2.0f)));
    // The move ends after 6 frames while the scaling is only halfway; the group as a whole ends
    // with the scaling after 12.
    h.step(6);
    EXPECT_EQ(node->getPosition(), Vec2(50, 0));
    EXPECT_LT(node->getScale(), 2.0f);
    h.step(6);
    EXPECT_EQ(node->getScale(), 2.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, ZeroDurationActionsApplyOnTheFirstFrame) {
    // Starts away from the target, because a new node's scale is already 1 and would pass without
    // any action. A zero duration also leaves no time to divide by for the progress.
    node->setScale(0.0f);
    node->runAction(EaseBackOut::create(ScaleTo::create(0.0f, 1.0f)));
    h.step();
    EXPECT_EQ(node->getScale(), 1.0f);
}

TEST_F(ActionTiming, ActionStartedDuringAFrameCountsFromTheNextFrame) {
    node->scheduleOnce([&](float) { node->runAction(MoveBy::create(0.05f, Vec2(30, 0))); }, 0.0f, "start");
    h.step();  // the timer fires and starts the move
    EXPECT_EQ(node->getPositionX(), 0.0f);
    h.step(2);
    // The move takes 3 frames. Two after the one that started it are not enough; had it been given
    // time in its starting frame, it would be done by now.
    EXPECT_LT(node->getPositionX(), 30.0f);
    h.step();
    EXPECT_EQ(node->getPositionX(), 30.0f);
}

TEST_F(ActionTiming, EndValuesOfEachKindAreExact) {
    node->setPosition(10, 10);
    node->setRotation(270);
    node->setOpacity(0);
    // Five kinds that change different properties end in the same frame, so each end value can be
    // checked apart from the others.
    node->runAction(Spawn::create(ScaleBy::create(0.3f, 3.0f), RotateTo::create(0.3f, 0.0f),
                                  FadeTo::create(0.3f, 200),
                                  BezierBy::create(0.3f, {Vec2(-100, -1000), Vec2(0, 0), Vec2(40, 450)}),
                                  TintTo::create(0.3f, Color3B(10, 20, 30))));
    h.stepSeconds(0.3f);
    EXPECT_EQ(node->getScale(), 3.0f);
    EXPECT_EQ(node->getRotation(), 0.0f);  // the short way (through 360), ending on 0 itself
    EXPECT_EQ(node->getOpacity(), 200);
    // The first point of the curve is its end, relative to the start: (10, 10) plus (-100, -1000).
    EXPECT_EQ(node->getPosition(), Vec2(-90, -990));
    EXPECT_EQ(node->getColor(), Color3B(10, 20, 30));
}

TEST_F(ActionTiming, BezierFollowsTheCubicPathFromWhereTheNodeStarts) {
    node->setPosition(100, 100);
    // The end point comes first, then the two control points, all relative to where the node
    // stands.
    BezierConfig c{Vec2(80, -40), Vec2(0, 60), Vec2(40, 120)};
    node->runAction(BezierBy::create(1.0f, c));
    h.step(30);  // t = 0.5: 3/8 c1 + 3/8 c2 + 1/8 end
    // The terms add 0, 15 and 10 to the start, giving 125; for y below they are 22.5, 45 and -5,
    // giving 162.5.
    EXPECT_NEAR(node->getPositionX(), 100 + 0.375f * 0 + 0.375f * 40 + 0.125f * 80, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 100 + 0.375f * 60 + 0.375f * 120 + 0.125f * -40, 1e-3);
    h.step(30);
    EXPECT_EQ(node->getPosition(), Vec2(180, 60));
}

TEST_F(ActionTiming, NestedRepeatOfASequenceEndsOnItsLastFrame) {
    int calls = 0;
    node->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.05f, Vec2(1, 0)), CallFunc::create([&] { ++calls; })), 3));
    // Each round is 3 frames, so after 8 the third is one frame short. Its callback takes no time
    // and has to run in frame 9 together with the end of the move.
    h.step(8);
    EXPECT_EQ(calls, 2);
    h.step();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getPositionX(), 3.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, RotateToTakesTheShortWay) {
    node->setRotation(270);
    node->runAction(RotateTo::create(0.2f, 0.0f));
    h.step(6);
    // Half of the 12 frames. From 270 the short way adds 90 degrees, so the middle is 315; turning
    // back through 180 would give 135.
    EXPECT_NEAR(node->getRotation(), 315.0f, 1e-3);
}

TEST_F(ActionTiming, ReverseTimePlaysBackwards) {
    node->runAction(ReverseTime::create(MoveBy::create(0.2f, Vec2(100, 0))));
    h.step();
    // One frame in, the inner move is shown at 11/12 of its way, about 91.7, and from there it
    // runs down to 0.
    EXPECT_GT(node->getPositionX(), 90.0f);
    h.step(11);
    EXPECT_EQ(node->getPositionX(), 0.0f);
}

TEST_F(ActionTiming, MovesOfOneNodeAddUp) {
    node->runAction(MoveBy::create(0.1f, Vec2(60, 0)));
    node->runAction(MoveBy::create(0.1f, Vec2(0, 60)));
    // Both moves change the position in every frame. If each wrote its own start plus progress,
    // the later one would wipe out the other's part and only one axis would arrive.
    h.step(6);
    EXPECT_EQ(node->getPosition(), Vec2(60, 60));
}

// ---- easings ----

struct EaseCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits and underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the list below must not capture anything.
    ActionInterval* (*make)(ActionInterval*);
};

// Does not share the ActionTiming fixture, so the test sets up its own harness, scene and node.
class EasingEnds : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EasingEnds, StartsAtZeroAndEndsAtOneExactly) {
    Harness h;
    Scene* scene = h.runScene();
    Node* node = Node::create();
    scene->addChild(node);
    auto* ease = GetParam().make(MoveBy::create(0.5f, Vec2(100, 0)));
    node->runAction(ease);
    // Called by hand because a normal frame already moves time forward and would never show
    // progress 0. It comes after runAction(), which gives the action its node.
    ease->update(0.0f);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    h.stepSeconds(0.5f);
    // Exact for all the curves, including those that pass the target on the way and have to come
    // back to it.
    EXPECT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Runs the test above once for each entry. EaseIn appears with two rates, where rate 1 is the
// straight line.
INSTANTIATE_TEST_SUITE_P(
    AllEasings, EasingEnds,
    ::testing::Values(
        EaseCase{"EaseIn", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 1.0f); }},
        EaseCase{"EaseInRate3", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 3.0f); }},
        EaseCase{"EaseOut", [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 2.0f); }},
        EaseCase{"EaseInOut",
                 [](ActionInterval* a) -> ActionInterval* { return EaseInOut::create(a, 2.0f); }},
        EaseCase{"EaseSineIn", [](ActionInterval* a) -> ActionInterval* { return EaseSineIn::create(a); }},
        EaseCase{"EaseSineOut", [](ActionInterval* a) -> ActionInterval* { return EaseSineOut::create(a); }},
        EaseCase{"EaseSineInOut",
                 [](ActionInterval* a) -> ActionInterval* { return EaseSineInOut::create(a); }},
        EaseCase{"EaseBackIn", [](ActionInterval* a) -> ActionInterval* { return EaseBackIn::create(a); }},
        EaseCase{"EaseBackOut", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); }},
        EaseCase{"EaseBackInOut",
                 [](ActionInterval* a) -> ActionInterval* { return EaseBackInOut::create(a); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Easing, CurvesHaveTheirShape) {
    Harness h;
    // The move has no distance because only the curve function ease() is called here. Each easing
    // wraps its own clone, so none of them share an inner action.
    auto* base = MoveBy::create(1.0f, Vec2());
    EXPECT_LT(EaseBackIn::create(base->clone())->ease(0.2f), 0.0f);   // pulls back first
    EXPECT_GT(EaseBackOut::create(base->clone())->ease(0.8f), 1.0f);  // overshoots late
    // About 0.293 at half time, a slow start; the sine-out curve on the next line is already at
    // about 0.707.
    EXPECT_NEAR(EaseSineIn::create(base->clone())->ease(0.5f), 1.0f - std::cos(3.14159265f / 4.0f), 1e-5);
    EXPECT_NEAR(EaseSineOut::create(base->clone())->ease(0.5f), std::sin(3.14159265f / 4.0f), 1e-5);
    // A quarter of the way in, the first half of the curve is sine-in at double speed and half
    // height: 0.293 / 2, about 0.146.
    EXPECT_NEAR(EaseSineInOut::create(base->clone())->ease(0.25f),
                0.5f * (1.0f - std::cos(3.14159265f / 4.0f)), 1e-5);
    // The rate is an exponent: 0.5 squared is 0.25, and a rate of 1 returns the time unchanged.
    EXPECT_NEAR(EaseIn::create(base->clone(), 2.0f)->ease(0.5f), 0.25f, 1e-6);
    EXPECT_NEAR(EaseIn::create(base->clone(), 1.0f)->ease(0.3f), 0.3f, 1e-6);
}

}  // namespace
