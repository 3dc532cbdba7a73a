#pragma once
// Paces the window's frame loop to the display: a swap that waits for the display's refresh
// (vsync) paces it by itself; otherwise, or when swaps turn out not to wait (a software driver
// accepts vsync and returns at once), the loop sleeps until the next tick of a fixed-interval
// timer. Either way the loop never spins.

#include <cstdint>
#include <functional>

namespace desktop {

class FramePacer {
public:
    // Seconds on a steady clock, and a sleep of that many seconds (tests give their own).
    using Now = std::function<double()>;
    using Sleep = std::function<void(double seconds)>;

    FramePacer(double interval, bool vsync, Now now = nullptr, Sleep sleep = nullptr);

    // Call once per pass of the loop, after it drew and presented (presented false when
    // nothing was drawn, in the background): waits for the next frame's time when needed.
    void endFrame(bool presented);
    bool pacedByVsync() const { return vsync_; }

private:
    double interval_;
    bool vsync_;
    Now now_;
    Sleep sleep_;
    double next_ = 0;        // the timer's next tick
    double lastEnd_ = -1;    // end of the previous presented frame
    double shortSum_ = 0;    // presented frame periods, summed over the current sample
    int samples_ = 0;
};

}  // namespace desktop
