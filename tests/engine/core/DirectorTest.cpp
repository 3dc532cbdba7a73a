// The director: design resolution policies, scene changes, frame order, the main-thread queue.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;
using testsupport::HarnessOptions;

namespace {

// One row of the table below. The name becomes part of the generated test's name, so it must be
// unique and hold only characters that gtest accepts there. The visible sizes are worked out for a
// design of 720 by 1280.
struct PolicyCase {
    const char* name;
    Size frame;
    ResolutionPolicy policy;
    Size visible;
};

class DesignResolution : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(DesignResolution, VisibleSizeFollowsTheFramesAspect) {
    // The options are filled in before the harness is built, because they are passed to its
    // constructor.
    HarnessOptions o;
    o.frameSize = GetParam().frame;
    o.policy = GetParam().policy;
    Harness h(o);
    Director* d = Director::getInstance();
    EXPECT_NEAR(d->getVisibleSize().width, GetParam().visible.width, 0.01);
    EXPECT_NEAR(d->getVisibleSize().height, GetParam().visible.height, 0.01);
    // Neither fixed policy crops or adds bars: the free axis stretches to fill the frame. The
    // origin therefore stays at zero and the window size equals the visible size.
    EXPECT_EQ(d->getVisibleOrigin(), Vec2::ZERO);
    EXPECT_EQ(d->getWinSize(), d->getVisibleSize());
}

// The fixed axis sets the scale and the other is divided by it. For the tall phone, 1080 / 720 is
// 1.5 and 2340 / 1.5 is 1560. For the tablet, 2048 / 1280 is 1.6 and 1536 / 1.6 is 960.
INSTANTIATE_TEST_SUITE_P(
    Policies, DesignResolution,
    ::testing::Values(
        // 9:16 phone, fixed width: the whole design width, height follows
        PolicyCase{"Phone916FixedWidth", Size(1080, 1920), ResolutionPolicy::FIXED_WIDTH, Size(720, 1280)},
        // a tall phone shows more height
        PolicyCase{"TallPhoneFixedWidth", Size(1080, 2340), ResolutionPolicy::FIXED_WIDTH, Size(720, 1560)},
        // 3:4 tablet, fixed height: the whole design height, width follows
        PolicyCase{"Tablet34FixedHeight", Size(1536, 2048), ResolutionPolicy::FIXED_HEIGHT, Size(960, 1280)},
        PolicyCase{"SmallFrameFixedHeight", Size(360, 640), ResolutionPolicy::FIXED_HEIGHT, Size(720, 1280)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesignResolution, CroppingAndLetterboxingPolicies) {
    GLView view("v", Size(1440, 1920));  // 3:4, wider than the 9:16 design
    // The axis scales are 1440 / 720 = 2 and 1920 / 1280 = 1.5, and NO_BORDER takes the larger.
    // 1920 / 2 leaves 960 points of height, and half of the missing 320 gives the origin's y of
    // 160.
    view.setDesignResolutionSize(720, 1280, ResolutionPolicy::NO_BORDER);
    // filled by width (scale 2): 960 of the 1280 design points show, centred
    EXPECT_FLOAT_EQ(view.getVisibleSize().width, 720);
    EXPECT_FLOAT_EQ(view.getVisibleSize().height, 960);
    EXPECT_EQ(view.getVisibleOrigin(), Vec2(0, 160));
    view.setDesignResolutionSize(720, 1280, ResolutionPolicy::SHOW_ALL);
    // fitted by height (scale 1.5): bars left and right
    EXPECT_EQ(view.getVisibleSize(), Size(720, 1280));
    // SHOW_ALL takes the smaller scale: 720 * 1.5 is 1080 pixels of width, and the remaining 360
    // are split into two bars of 180.
    EXPECT_EQ(view.getViewportRect(), Rect(180, 0, 1080, 1920));
    // Screen y grows downwards and design y upwards, so the bottom left corner of the viewport,
    // past the left bar, is the design's origin.
    EXPECT_EQ(view.convertScreenToDesign(Vec2(180, 1920)), Vec2(0, 0));
    // EXACT_FIT lets each axis keep its own scale, which distorts the picture but fills the frame.
    view.setDesignResolutionSize(720, 1280, ResolutionPolicy::EXACT_FIT);
    EXPECT_FLOAT_EQ(view.getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(view.getScaleY(), 1.5f);
    // With unequal scales and an uneven point, the round trip would also fail if the two axes were
    // swapped.
    Vec2 p(123, 456);
    Vec2 back = view.convertScreenToDesign(view.convertDesignToScreen(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
}

TEST(Director, ReplaceSceneTakesOverAtTheNextFrameAndEndsTheOldOne) {
    Harness h;
    Scene* first = h.runScene();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), first);
    EXPECT_TRUE(first->isRunning());
    // This extra reference keeps the old scene alive once the director lets go of it, so that the
    // raw pointer can still be asked whether it is running.
    RefPtr<Scene> keepFirst = first;
    int oldTicks = 0;
    first->schedule([&](float) { ++oldTicks; }, "tick");
    Scene* second = Scene::create();
    // The call only records the next scene. The switch happens inside the following frame, so the
    // old scene is still the running one here.
    Director::getInstance()->replaceScene(second);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), first);
    h.step();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    EXPECT_EQ(oldTicks, 0);  // the old scene's timers were cleaned up before they ran
    // The reference held by this test is the last one: the director and the autorelease pool have
    // both given theirs up.
    EXPECT_EQ(keepFirst->getReferenceCount(), 1u);
}

// The callbacks are registered as timer, action, queue, but must run as queue, timer, action. The
// result thus shows the order of the frame and not that of registration.
TEST(Director, FrameRunsQueueThenTimersThenActionsThenReleasesThePool) {
    Harness h;
    Scene* scene = h.runScene();
    std::vector<std::string> order;
    Node* n = Node::create();
    scene->addChild(n);
    n->schedule([&](float) { order.push_back("timer"); }, "t");
    n->runAction(CallFunc::create([&] { order.push_back("action"); }));
    Director::getInstance()->runOnMainThread([&] { order.push_back("queue"); });
    // This node has no parent, so the pool and the watcher hold it. After the frame a count of 1
    // shows that the pool was emptied.
    Node* loose = Node::create();
    RefPtr<Node> watch = loose;
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"queue", "timer", "action"}));
    EXPECT_EQ(watch->getReferenceCount(), 1u);
}

TEST(Director, LoopFlagsAndInterval) {
    Harness h;
    Director* d = Director::getInstance();
    d->setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 30);
    d->startAnimation();
    EXPECT_TRUE(d->isAnimating());
    d->stopAnimation();
    EXPECT_FALSE(d->isAnimating());
    d->pause();
    EXPECT_TRUE(d->isPaused());
    d->resume();
    EXPECT_FALSE(d->isPaused());
}

TEST(Director, ASetClockAdvancesWithFramesButNotWhilePaused) {
    Harness h;
    std::int64_t start = Clock::now();
    h.stepSeconds(2.0f);
    EXPECT_EQ(Clock::now(), start + 2);
    // Frames are still stepped while paused, but they add nothing to the clock, so five seconds of
    // them leave it at start + 2.
    Director::getInstance()->pause();
    h.stepSeconds(5.0f);
    EXPECT_EQ(Clock::now(), start + 2);
}

// Posting happens on six threads, but the posted work runs on the main thread inside step(). The
// vectors in seen are therefore touched by one thread and need no lock, while the counter is
// shared and must be atomic.
TEST(MainThreadQueue, WorkFromManyThreadsRunsOnceEachInArrivalOrderPerThread) {
    Harness h;
    constexpr int kThreads = 6, kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> posted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it while the threads run. The vectors and the
        // counter may be captured by reference, since the threads are joined before those go out
        // of scope.
        threads.emplace_back([t, &seen, &posted] {
            for (int i = 0; i < kEach; ++i) {
                // The index is copied as well, because the work runs in a later frame, when i has
                // moved on or is gone.
                Director::getInstance()->runOnMainThread([t, i, &seen] { seen[t].push_back(i); });
                // Counted after the post, so once the total reaches 3000 all the work is known to
                // be in the queue.
                ++posted;
            }
        });
    }
    // frames run while the threads post
    while (posted.load() < kThreads * kEach) h.step();
    for (auto& th : threads) th.join();
    // The last posts may have come in after the loop's final frame had emptied the queue. One more
    // frame runs what is left.
    h.step();
    for (int t = 0; t < kThreads; ++t) {
        // ASSERT stops the test here, so the loop below cannot read past the end of a short
        // vector. Order is checked within each thread, and none is promised between threads.
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << "thread " << t;
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    Harness h;
    std::vector<int> ran;
    Director::getInstance()->runOnMainThread([&] {
        ran.push_back(1);
        // A frame drains just the work that was queued when it began. Otherwise work that posts
        // itself again could keep a single frame from ending.
        Director::getInstance()->runOnMainThread([&] { ran.push_back(2); });
    });
    h.step();
    EXPECT_EQ(ran, (std::vector<int>{1}));
    h.step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(Application, TheInstanceIsTheLiveSubclass) {
    struct App : Application {
        bool launched = false;
        bool applicationDidFinishLaunching() override { return launched = true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };
    // The instance pointer follows the object's lifetime: null before construction, the live
    // object inside the block, and null again after its destructor. Another Application alive at
    // this point would break the test.
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        App app;
        EXPECT_EQ(Application::getInstance(), &app);
        // Called through the base class, so launched is set only if the call reaches the override.
        Application::getInstance()->applicationDidFinishLaunching();
        EXPECT_TRUE(app.launched);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST(GLView, CreateUsesTheInstalledFactory) {
    Harness h;
    GLView* plain = GLView::create("My Game");
    EXPECT_EQ(plain->getViewName(), "My Game");
    struct Window : GLView {
        using GLView::GLView;
    };
    // The factory returns a size other than the default and a type of its own, so both checks
    // below can tell its view from a plain one.
    GLView::setFactory([](const std::string& name) -> GLView* { return new Window(name, Size(100, 200)); });
    GLView* made = GLView::create("My Game");
    // The factory is static state that would outlive this test. It is reset before the checks, so
    // that views made later are plain again.
    GLView::setFactory(nullptr);
    EXPECT_NE(dynamic_cast<Window*>(made), nullptr);
    EXPECT_EQ(made->getFrameSize(), Size(100, 200));
}

}  // namespace
