/*
 * Holds the time base of actions: an interval turns summed frame times into a progress of 0 to 1
 * and hands it to update, while an instant does its whole work in one step.
 */
#include "engine/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() {
    // _originalTarget stays, because ActionManager::removeAction looks the action up by it.
    _target = nullptr;
}

bool ActionInterval::initWithDuration(float d) {
    setDuration(d);
    _elapsed = 0.0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0.0;
}

bool ActionInterval::isDone() const {
    return _elapsed + TIME_EPSILON >= _duration;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    // Checking this first gives an exact 1 at the end and keeps a duration of 0 out of the
    // division below.
    if (isDone()) {
        update(1.0f);
        return;
    }
    update(static_cast<float>(std::clamp(_elapsed / _duration, 0.0, 1.0)));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1.0f);
}

}  // namespace engine
