#include "engine/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(_mutex);
    _pending.push_back(std::move(fn));
}

std::size_t MainThreadQueue::drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        work.swap(_pending);
    }
    // run outside the lock: the work may post more (which waits for the next drain)
    for (auto& fn : work) fn();
    return work.size();
}

std::size_t MainThreadQueue::size() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _pending.size();
}

void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _pending.clear();
}

}  // namespace engine
