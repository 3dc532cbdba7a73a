/*
 * Keeps deferred steps in arrival order and runs one per next() call, with the owner serving
 * purely as a tag for removal.
 */
#include "app/FlowSelector.h"

#include <algorithm>

#include "engine/Log.h"

FlowSelector* FlowSelector::shared() {
    static FlowSelector instance;
    return &instance;
}

void FlowSelector::append(Step step, const void* owner) { steps_.push_back({std::move(step), owner}); }

void FlowSelector::next() {
    if (steps_.empty()) {
        return;
    }
    Step step = std::move(steps_.front().step);
    steps_.pop_front();
    if (step) {
        step();
    }
}

size_t FlowSelector::dropSteps(const void* owner) {
    // Null marks steps without an owner, so matching on it would remove all of those.
    if (!owner) return 0;
    const size_t before = steps_.size();
    steps_.erase(std::remove_if(steps_.begin(), steps_.end(), [owner](const Entry& e) { return e.owner == owner; }),
                 steps_.end());
    const size_t dropped = before - steps_.size();
    if (dropped > 0) engine::log("flow: %zu queued step(s) dropped, their screen is gone", dropped);
    return dropped;
}
