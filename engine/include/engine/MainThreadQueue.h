#pragma once
// Work handed to the main thread. Any thread may post; the director runs everything posted so
// far at the start of each frame, in arrival order (even while paused). Work posted while the
// queue is being drained waits for the next frame.

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void post(std::function<void()> fn);
    // Runs what was posted before the call; returns how many ran.
    std::size_t drain();
    std::size_t size() const;
    void clear();

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
};

}  // namespace engine
