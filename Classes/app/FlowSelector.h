#pragma once
// A first-in first-out queue of deferred steps that screens run one at a time: each step calls
// FlowSelector::next() when it is done (its dialog closed, its animation ended).

#include <deque>
#include <functional>

class FlowSelector {
public:
    using Step = std::function<void()>;

    static FlowSelector* shared();

    void append(Step step);
    // Runs the step at the front, if any. The step leaves the queue before it runs, so a step
    // that has nothing to show may call next() at once.
    void next();

    size_t size() const { return steps_.size(); }
    void clear() { steps_.clear(); }

private:
    std::deque<Step> steps_;
};
