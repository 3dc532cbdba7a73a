#pragma once
// A first-in first-out queue of deferred steps that screens run one at a time: each step calls
// FlowSelector::next() when it is done (its dialog closed, its animation ended).

#include <cstddef>
#include <deque>
#include <functional>

class FlowSelector {
public:
    using Step = std::function<void()>;

    static FlowSelector* shared();

    // `owner` is the screen the step works on, if any; that screen calls dropSteps(itself) when
    // it goes, so that no step runs over a freed screen.
    void append(Step step, const void* owner = nullptr);
    // Runs the step at the front, if any. The step leaves the queue before it runs, so a step
    // that has nothing to show may call next() at once.
    void next();
    // Takes the steps of `owner` out of the queue, keeping the others in order; returns how many.
    size_t dropSteps(const void* owner);

    size_t size() const { return steps_.size(); }
    void clear() { steps_.clear(); }

private:
    struct Entry {
        Step step;
        const void* owner;
    };
    std::deque<Entry> steps_;
};
