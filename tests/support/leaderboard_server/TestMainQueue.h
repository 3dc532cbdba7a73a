#pragma once
// A main-thread queue for the bridge tests: other threads post work, the test's own thread
// runs it, so a test can check that callbacks reach the game on the thread that owns it.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace testsupport {

class TestMainQueue {
public:
    TestMainQueue() : owner_(std::this_thread::get_id()) {}

    std::function<void(std::function<void()>)> poster() {
        return [this](std::function<void()> task) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                tasks_.push_back(std::move(task));
            }
            cv_.notify_all();
        };
    }

    // Runs what is queued now (and what those tasks queue); returns how many ran.
    int runPending() {
        int ran = 0;
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (tasks_.empty()) return ran;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
            ++ran;
        }
    }

    // Runs queued work until done() holds or the time is up; false on time-out.
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            runPending();
            if (done()) return true;
            std::unique_lock<std::mutex> lock(mutex_);
            if (!cv_.wait_until(lock, deadline, [this] { return !tasks_.empty(); })) return done();
        }
    }

    bool onOwnerThread() const { return std::this_thread::get_id() == owner_; }

private:
    std::thread::id owner_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> tasks_;
};

}  // namespace testsupport
