/*
 * Bends the progress of another interval action: a wrapper takes over the inner action's duration,
 * and each update passes t through the subclass's curve before handing it on. The inner action is
 * started and stopped with the wrapper, but it is driven through update, not through its own step.
 * The curves only see t strictly between 0 and 1.
 */
#include "engine/ActionEase.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;

}  // namespace

// Needs a non-null action, which EASE_CREATE checks; the reference taken here is given back in the
// destructor.
bool ActionEase::initWithAction(ActionInterval* action) {
    action->retain();
    _inner = action;
    return initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // the end points are exact whatever the curve's arithmetic gives
    if (t <= 0.0f) {
        _inner->update(0.0f);
    } else if (t >= 1.0f) {
        _inner->update(1.0f);
    } else {
        _inner->update(ease(t));
    }
}

// A null action gives a null result before anything is allocated. The rate is set after the init
// through the extra argument; curves without one leave an empty statement there.
#define EASE_CREATE(Cls, ...)    \
    if (!action) return nullptr; \
    auto* e = new Cls();         \
    e->initWithAction(action);   \
    __VA_ARGS__;                 \
    e->autorelease();            \
    return e;

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    EASE_CREATE(EaseIn, e->_rate = rate)
}
float EaseIn::ease(float t) const {
    return std::pow(t, _rate);
}
EaseIn* EaseIn::clone() const {
    return create(_inner->clone(), _rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    EASE_CREATE(EaseOut, e->_rate = rate)
}
float EaseOut::ease(float t) const {
    // At rate 2 this is the square root, so 0.25 gives 0.5; the rate must not be 0.
    return std::pow(t, 1.0f / _rate);
}
EaseOut* EaseOut::clone() const {
    return create(_inner->clone(), _rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    EASE_CREATE(EaseInOut, e->_rate = rate)
}
// Two mirrored halves that meet at 0.5: with rate 2, 0.25 gives 0.125 and 0.75 gives 0.875.
float EaseInOut::ease(float t) const {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(t, _rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, _rate);
}
EaseInOut* EaseInOut::clone() const {
    return create(_inner->clone(), _rate);
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    EASE_CREATE(EaseSineIn)
}
float EaseSineIn::ease(float t) const {
    return 1.0f - std::cos(t * kPi / 2.0f);
}
EaseSineIn* EaseSineIn::clone() const {
    return create(_inner->clone());
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    EASE_CREATE(EaseSineOut)
}
float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi / 2.0f);
}
EaseSineOut* EaseSineOut::clone() const {
    return create(_inner->clone());
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    EASE_CREATE(EaseSineInOut)
}
float EaseSineInOut::ease(float t) const {
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}
EaseSineInOut* EaseSineInOut::clone() const {
    return create(_inner->clone());
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    EASE_CREATE(EaseBackIn)
}
// Dips below 0 before it rises: 0.5 gives about -0.088, and the inner action receives that value
// as it is.
float EaseBackIn::ease(float t) const {
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}
EaseBackIn* EaseBackIn::clone() const {
    return create(_inner->clone());
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    EASE_CREATE(EaseBackOut)
}
// EaseBackIn turned round, so it passes 1 before coming back: 0.5 gives about 1.088.
float EaseBackOut::ease(float t) const {
    t -= 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}
EaseBackOut* EaseBackOut::clone() const {
    return create(_inner->clone());
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    EASE_CREATE(EaseBackInOut)
}
float EaseBackInOut::ease(float t) const {
    // The larger overshoot makes up in part for each half being scaled by one half: 0.25 gives
    // about -0.1 and 0.75 about 1.1.
    const float s = kBackOvershoot * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return t * t * ((s + 1.0f) * t - s) / 2.0f;
    t -= 2.0f;
    return t * t * ((s + 1.0f) * t + s) / 2.0f + 1.0f;
}
EaseBackInOut* EaseBackInOut::clone() const {
    return create(_inner->clone());
}

#undef EASE_CREATE

}  // namespace engine
