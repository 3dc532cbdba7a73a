// Timers and per-frame updates, driven by the fixed frame step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

// Checks on which frames timers and updates run, by stepping the harness one frame (1/60 s) at a
// time and comparing frame numbers, call counts or names. The members are built in declaration
// order and each needs the one before: the harness, then its running scene, then a node in that
// scene to hang timers on. Callbacks record into locals of the test body, which reads them once
// the stepping is done.
struct Timers : ::testing::Test {
    Harness h;
    Scene* scene = h.runScene();
    Node* node = [this] {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }();
    unsigned frame() const { return Director::getInstance()->getTotalFrames(); }
};

TEST_F(Timers, IntervalTimerKeepsItsPhase) {
    std::vector<unsigned> frames;
    unsigned start = frame();
    node->schedule([&](float) { frames.push_back(frame() - start); }, 0.08f, "engine");
    // The fifth call is due at 5 x 4.8 = 24 frames exactly. A timer that started over from zero at
    // each call would drift and fire on frame 25 instead.
    h.step(25);
    // 0.08 s is 4.8 frames: calls on the frames where 0.08 k is first reached
    EXPECT_EQ(frames, (std::vector<unsigned>{5, 10, 15, 20, 24}));
}

TEST_F(Timers, EveryThreeFramesForAFiftiethOfASecondInterval) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.05f, "countdown");
    // 300 frames at three per call give 100. Rounding that pushed calls on to a fourth frame would
    // lower the count.
    h.stepSeconds(5.0f);
    EXPECT_EQ(calls, 100);
}

TEST_F(Timers, RepeatAndDelayCountCalls) {
    std::vector<unsigned> frames;
    unsigned start = frame();
    // The 0.5 s delay is 30 frames and the 0.1 s interval is 6, hence 30, 36 and 42.
    node->schedule([&](float) { frames.push_back(frame() - start); }, 0.1f, 2, 0.5f, "r");
    h.step(120);
    EXPECT_EQ(frames, (std::vector<unsigned>{30, 36, 42}));  // first after the delay, then 2 repeats
    EXPECT_FALSE(node->isScheduled("r"));
}

TEST_F(Timers, ScheduleOnceWithNoDelayFiresOnTheNextFrameOnly) {
    int calls = 0;
    node->scheduleOnce([&](float) { ++calls; }, 0.0f, "once");
    h.step(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(Timers, CallbackGetsTheTimeSinceItsLastCall) {
    std::vector<float> dts;
    node->schedule([&](float dt) { dts.push_back(dt); }, 0.1f, "t");
    h.step(12);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_NEAR(dts[0], 0.1f, 1e-4);
    EXPECT_NEAR(dts[1], 0.1f, 1e-4);
}

TEST_F(Timers, UnscheduleFromItsOwnCallbackAndFromAnother) {
    int a = 0, b = 0;
    node->schedule(
        [&](float) {
            ++a;
            node->unschedule("a");
        },
        "a");
    node->schedule(
        [&](float) {
            ++b;
            node->unschedule("c");
        },
        "b");
    // Scheduled after "b", so the first call of "b" removes it before its turn comes.
    node->schedule([&](float) { FAIL() << "unscheduled earlier in the same frame"; }, "c");
    h.step(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
}

TEST_F(Timers, TimerScheduledFromACallbackStartsNextFrame) {
    int inner = 0;
    node->scheduleOnce([&](float) { node->schedule([&](float) { ++inner; }, "inner"); }, 0.0f, "outer");
    h.step();
    EXPECT_EQ(inner, 0);
    h.step();
    EXPECT_EQ(inner, 1);
}

TEST_F(Timers, PerFrameUpdateRunsByPriorityThenOrderAndOnlyWhileRunning) {
    std::vector<std::string> order;
    struct Updater : Node {
        // A local struct cannot use the test's locals, so the list comes in by pointer. It must be
        // set before the first step, as update does not check it.
        std::vector<std::string>* log = nullptr;
        void update(float) override { log->push_back(getName()); }
    };
    auto make = [&](const std::string& name, int priority) {
        auto* u = createWithInit<Updater>();
        u->log = &order;
        u->setName(name);
        scene->addChild(u);
        u->scheduleUpdateWithPriority(priority);
        return u;
    };
    make("late", 5);
    make("first", -1);
    Updater* second = make("second", 0);
    make("third", 0);
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third", "late"}));
    order.clear();
    second->removeFromParentAndCleanup(false);
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third", "late"}));
}

TEST_F(Timers, RescheduleChangesTheInterval) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 1.0f, "t");
    // Same key, so this replaces the first timer. If both stayed, the 1 s timer would add an
    // eleventh call on frame 60.
    node->schedule([&](float) { ++calls; }, 0.1f, "t");
    h.step(60);
    EXPECT_EQ(calls, 10);
}

}  // namespace
