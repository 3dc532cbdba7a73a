#include "app/FlowSelector.h"

FlowSelector* FlowSelector::shared() {
    static FlowSelector instance;
    return &instance;
}

void FlowSelector::append(Step step) { steps_.push_back(std::move(step)); }

void FlowSelector::next() {
    if (steps_.empty()) {
        return;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    if (step) {
        step();
    }
}
