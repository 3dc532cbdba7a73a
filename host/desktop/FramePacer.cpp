#include "FramePacer.h"

#include <SDL.h>

namespace desktop {
namespace {
// Frames sampled before deciding that swaps do not wait for the display.
constexpr int kVsyncSample = 16;
}  // namespace

FramePacer::FramePacer(double interval, bool vsync, Now now, Sleep sleep)
    : interval_(interval > 0 ? interval : 1.0 / 60.0), vsync_(vsync), now_(std::move(now)), sleep_(std::move(sleep)) {
    if (!now_) {
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        now_ = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
    }
    if (!sleep_) sleep_ = [](double s) { SDL_Delay(static_cast<Uint32>(s * 1000.0)); };
    next_ = now_() + interval_;
}

void FramePacer::endFrame(bool presented) {
    double t = now_();
    if (vsync_ && presented) {
        if (lastEnd_ >= 0) {
            shortSum_ += t - lastEnd_;
            // frames coming much faster than the display refreshes: the swap did not wait
            if (++samples_ == kVsyncSample) {
                if (shortSum_ / samples_ < interval_ * 0.75) vsync_ = false;
                samples_ = 0;
                shortSum_ = 0;
            }
        }
        lastEnd_ = t;
        if (vsync_) {
            next_ = t + interval_;
            return;
        }
    }
    // a loop that fell behind starts counting again rather than rushing to catch up
    if (next_ < t - interval_) next_ = t;
    if (next_ > t) {
        sleep_(next_ - t);
    }
    next_ += interval_;
    if (presented) lastEnd_ = now_();
}

}  // namespace desktop
