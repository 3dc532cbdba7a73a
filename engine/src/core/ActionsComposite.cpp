/*
 * Builds larger actions out of others: in order, together, a number of times, endlessly, or with
 * time turned backwards. Apart from RepeatForever, the parents get a progress t, turn it into
 * seconds or a mirrored t, and drive their children through update; RepeatForever passes frame
 * times to the child's step instead. A parent retains its children and starts and stops them
 * itself. _target is tested along the way because a child's call-back may stop the parent in the
 * middle of an update.
 */
#include "engine/ActionsComposite.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionsInterval.h"

namespace engine {
namespace {

template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// An action of no length counts as complete, which also avoids dividing by zero.
float fraction(double time, float duration) {
    if (duration <= 0.0f) return 1.0f;
    return static_cast<float>(std::clamp(time / duration, 0.0, 1.0));
}

}  // namespace

// ---- Sequence ----

Sequence* Sequence::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    double total = 0.0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        s->_actions.push_back(a);
        // Each start is the sum of the durations before it: lengths 1 and 2 give starts 0 and 1
        // and a total of 3.
        s->_starts.push_back(total);
        total += a->getDuration();
    }
    s->initWithDuration(static_cast<float>(total));
    return autoreleased(s);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : _actions) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Only the child now running needs a stop; earlier ones had theirs in update and later ones
    // have not been started.
    if (_currentStarted && _current < _actions.size()) _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

// With children of 1 and 2 seconds, t of 0.5 means 1.5 seconds: the first child is finished, the
// second started and given (1.5 - 1) / 2 = 0.25. _current only moves forward during a run, so a
// smaller t later does not bring a finished child back.
void Sequence::update(float t) {
    double time = static_cast<double>(t) * _duration;
    while (_current < _actions.size()) {
        FiniteTimeAction* a = _actions[_current];
        if (!_currentStarted) {
            // Started only when its turn comes, so it reads the node's state as the earlier
            // children left it.
            a->startWithTarget(_target);
            _currentStarted = true;
        }
        double end = _starts[_current] + a->getDuration();
        if (t >= 1.0f || time + TIME_EPSILON >= end) {
            // this one is over: finish it exactly and hand the rest of the time on
            a->update(1.0f);
            a->stop();
            _currentStarted = false;
            ++_current;
            // a call-back may have stopped the whole sequence
            if (!_target) return;
            continue;
        }
        a->update(fraction(time - _starts[_current], a->getDuration()));
        return;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : _actions) copies.push_back(a->clone());
    return createWithActions(copies);
}

// Both the order and each child are reversed; one child without a reverse makes the result null.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return createWithActions(reversed);
}

// ---- Spawn ----

Spawn* Spawn::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    float longest = 0.0f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        s->_actions.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    // Sized here already, since stop reads one flag per child even if the spawn was not started.
    s->_finished.assign(s->_actions.size(), false);
    s->initWithDuration(longest);
    return autoreleased(s);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : _actions) a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    // The children start together from the same moment, unlike in a Sequence.
    for (FiniteTimeAction* a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) _actions[i]->stop();
    ActionInterval::stop();
}

// With children of 1 and 3 seconds, t of 0.5 means 1.5 seconds: the first gets 1 and is stopped,
// the second gets 0.5. A finished child is skipped from then on.
void Spawn::update(float t) {
    double time = static_cast<double>(t) * _duration;
    for (std::size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* a = _actions[i];
        bool over = t >= 1.0f || time + TIME_EPSILON >= a->getDuration();
        a->update(over ? 1.0f : fraction(time, a->getDuration()));
        if (over) {
            _finished[i] = true;
            a->stop();
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : _actions) copies.push_back(a->clone());
    return createWithActions(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : _actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return createWithActions(reversed);
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* r = new Repeat();
    action->retain();
    r->_inner = action;
    r->_times = times;
    r->initWithDuration(action->getDuration() * static_cast<float>(times));
    return autoreleased(r);
}

Repeat::~Repeat() {
    if (_inner) _inner->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    // With 0 times the child is neither started nor stopped.
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    if (_completed < _times) _inner->stop();
    ActionInterval::stop();
}

// A 2 second child repeated 3 times lasts 6 seconds; t of 0.5 is second 3, so round one is
// finished, the child restarted, and round two gets (3 - 2) / 2 = 0.5.
void Repeat::update(float t) {
    double time = static_cast<double>(t) * _duration;
    double period = _inner->getDuration();
    while (_completed < _times && _target) {
        double roundEnd = period * (_completed + 1);
        bool over = t >= 1.0f || time + TIME_EPSILON >= roundEnd;
        if (!over) {
            _inner->update(fraction(time - period * _completed, _inner->getDuration()));
            return;
        }
        _inner->update(1.0f);
        _inner->stop();
        ++_completed;
        if (_completed < _times) _inner->startWithTarget(_target);
        // zero-length rounds would otherwise all happen in one step
        if (period <= 0.0 && t < 1.0f) return;
    }
}

Repeat* Repeat::clone() const {
    return create(_inner->clone(), _times);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? create(r, _times) : nullptr;
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* r = new RepeatForever();
    action->retain();
    r->_inner = action;
    return autoreleased(r);
}

RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

// For a child of 1 second at 0.9, a dt of 0.3 ends the round 0.2 late; the child restarts and is
// stepped by 0.2. The guard limits this catching up to 1000 rounds a call.
void RepeatForever::step(float dt) {
    _inner->step(dt);
    // a round of no length runs once per frame rather than for ever
    int guard = 0;
    while (_target && _inner->isDone() && guard++ < 1000) {
        // Read before the restart, which sets the child's elapsed time back to 0. It can be
        // slightly negative, as isDone allows for TIME_EPSILON, hence the max below.
        double over = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(_target);
        if (_inner->getDuration() <= 0.0f) break;
        // the time past the end of a round belongs to the next round (a step of 0 still
        // runs what sits at the start of the round, such as a call-back)
        _inner->step(static_cast<float>(std::max(0.0, over)));
    }
}

RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}

// ---- ReverseTime ----

ReverseTime* ReverseTime::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    auto* r = new ReverseTime();
    action->retain();
    r->_inner = action;
    r->initWithDuration(action->getDuration());
    return autoreleased(r);
}

ReverseTime::~ReverseTime() {
    if (_inner) _inner->release();
}

void ReverseTime::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ReverseTime::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ReverseTime::update(float t) {
    // A t beyond 1 also maps to 0, so the child ends exactly at its own beginning.
    if (_target) _inner->update(t >= 1.0f ? 0.0f : 1.0f - t);
}

ReverseTime* ReverseTime::clone() const {
    return create(_inner->clone());
}

}  // namespace engine
