#pragma once
// Drives the engine's main thread for the bridge tests: the test's thread is the main thread,
// each step is one frame (which runs the main-thread queue); host and HTTP threads post to it.

#include <chrono>
#include <functional>
#include <thread>

#include "support/Harness.h"

namespace testsupport {

class MainLoop {
public:
    // Runs one frame; returns how many queued tasks were waiting for it.
    int runQueued() {
        const int waiting = static_cast<int>(engine::Director::getInstance()->getMainThreadQueue().size());
        harness.step();
        return waiting;
    }

    // Runs frames until done() holds or the time is up (other threads are working meanwhile).
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            harness.step();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    bool onMainThread() const { return std::this_thread::get_id() == owner; }

    Harness harness;
    std::thread::id owner = std::this_thread::get_id();
};

}  // namespace testsupport
