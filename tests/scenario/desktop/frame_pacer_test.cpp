// The window's frame pacing on a simulated clock: a timer at the frame interval when swaps do
// not wait, no sleeping while vsync paces the loop, and a fall-back when vsync turns out not to.
#include <gtest/gtest.h>

#include "FramePacer.h"

namespace desktop {
namespace {

struct FakeTime {
    double now = 100.0;
    double slept = 0;
    int sleeps = 0;
};

FramePacer pacer(FakeTime& t, bool vsync) {
    return FramePacer(
        1.0 / 60, vsync, [&t] { return t.now; },
        [&t](double s) {
            t.now += s;
            t.slept += s;
            ++t.sleeps;
        });
}

TEST(FramePacer, ATimerHoldsTheLoopToTheIntervalAndCatchesUpWithoutRushing) {
    FakeTime t;
    FramePacer p = pacer(t, false);
    const double start = t.now;
    for (int i = 0; i < 60; ++i) {
        t.now += 0.004;  // a frame that takes 4 ms
        p.endFrame(true);
    }
    EXPECT_NEAR(t.now - start, 1.0, 0.02);  // 60 frames in a second, the rest slept
    EXPECT_EQ(t.sleeps, 60);

    // a long stall: the next frames are not run back to back to make up for it
    t.now += 1.0;
    p.endFrame(true);
    const int sleepsBefore = t.sleeps;
    t.now += 0.004;
    p.endFrame(true);
    EXPECT_EQ(t.sleeps, sleepsBefore + 1);

    // in the background nothing is drawn and the loop still only wakes once a frame
    const double bg = t.now;
    for (int i = 0; i < 30; ++i) p.endFrame(false);
    EXPECT_NEAR(t.now - bg, 0.5, 0.02);
}

TEST(FramePacer, VsyncThatWaitsIsTrustedAndOneThatDoesNotFallsBackToTheTimer) {
    FakeTime t;
    FramePacer waits = pacer(t, true);
    for (int i = 0; i < 100; ++i) {
        t.now += 1.0 / 60;  // the swap waited for the display
        waits.endFrame(true);
    }
    EXPECT_TRUE(waits.pacedByVsync());
    EXPECT_EQ(t.sleeps, 0);

    FakeTime u;
    FramePacer ignores = pacer(u, true);
    for (int i = 0; i < 100; ++i) {
        u.now += 0.001;  // the swap returned at once
        ignores.endFrame(true);
    }
    EXPECT_FALSE(ignores.pacedByVsync());
    EXPECT_GT(u.sleeps, 70);
}

}  // namespace
}  // namespace desktop
