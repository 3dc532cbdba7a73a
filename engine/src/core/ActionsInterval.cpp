/*
 * Moves, scales, turns, fades and tints nodes over time. create stores the wanted change,
 * startWithTarget reads the node's current value and works out the start or the difference, and
 * update sets the value for a progress t. Because the start is read anew each time, an action can
 * run again from a new state. Movement and curves also check at their updates where the node has
 * got to, while the other kinds write start plus change and so override what else was set
 * meanwhile.
 */
#include "engine/ActionsInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {
namespace {

template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

Vec2 bezierAt(const BezierConfig& c, float t) {
    // A cubic curve from the origin: at t of 0.5 the two control points weigh 0.375 each and the
    // end 0.125.
    float u = 1.0f - t;
    // the start point is the origin of a relative path
    return c.controlPoint_1 * (3 * t * u * u) + c.controlPoint_2 * (3 * t * t * u) +
           c.endPosition * (t * t * t);
}

}  // namespace

// ---- MoveBy / MoveTo ----

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->_delta = delta;
    return autoreleased(a);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // follow the node if something else moved it since our last step
    Vec2 current = _target->getPosition();
    // Starting at 0 with a delta of 100, t of 0.2 gives 20; if something then pushes the node to
    // 25, the start becomes 5 and t of 0.4 gives 45. Two such moves on one node therefore add up.
    _start += current - _previous;
    Vec2 next = _start + _delta * t;
    _target->setPosition(next);
    _previous = next;
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}
MoveBy* MoveBy::reverse() const {
    return create(_duration, -_delta);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->_end = position;
    return autoreleased(a);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The base call only records the start, so the difference can be taken from the same position:
    // from 10 to 110 gives 100.
    _delta = _end - target->getPosition();
}

void MoveTo::update(float t) {
    // the end is a place, not a displacement: land on it exactly
    if (t >= 1.0f && _target) {
        _target->setPosition(_end + (_target->getPosition() - _previous));
        _previous = _target->getPosition();
        return;
    }
    MoveBy::update(t);
}

MoveTo* MoveTo::clone() const {
    return create(_duration, _end);
}

// ---- Bezier ----

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* a = new BezierBy();
    a->initWithDuration(duration);
    a->_config = config;
    return autoreleased(a);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void BezierBy::update(float t) {
    if (!_target) return;
    Vec2 current = _target->getPosition();
    // Takes in outside movement as MoveBy::update does, shifting the whole curve with it.
    _start += current - _previous;
    Vec2 next = _start + (t >= 1.0f ? _config.endPosition : bezierAt(_config, t));
    _target->setPosition(next);
    _previous = next;
}

BezierBy* BezierBy::clone() const {
    return create(_duration, _config);
}

// The old end becomes the origin, so it is subtracted from the control points, which also swap
// places. Points (0,10) and (20,10) with the end (20,0) become (0,10) and (-20,10) with the end
// (-20,0).
BezierBy* BezierBy::reverse() const {
    BezierConfig r;
    r.endPosition = -_config.endPosition;
    r.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    r.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    return create(_duration, r);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* a = new BezierTo();
    a->initWithDuration(duration);
    a->_absolute = config;
    return autoreleased(a);
}

// _config is rebuilt relative to the node for BezierBy::update, while _absolute keeps the given
// points for later starts and for clone.
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 p = target->getPosition();
    _config.controlPoint_1 = _absolute.controlPoint_1 - p;
    _config.controlPoint_2 = _absolute.controlPoint_2 - p;
    _config.endPosition = _absolute.endPosition - p;
}

BezierTo* BezierTo::clone() const {
    return create(_duration, _absolute);
}

// ---- scale ----

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->_endX = scaleX;
    a->_endY = scaleY;
    return autoreleased(a);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

void ScaleTo::update(float t) {
    if (!_target) return;
    if (t >= 1.0f) {
        _target->setScale(_startX + _deltaX, _startY + _deltaY);
        return;
    }
    _target->setScale(_startX + _deltaX * t, _startY + _deltaY * t);
}

ScaleTo* ScaleTo::clone() const {
    return create(_duration, _endX, _endY);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->_endX = factorX;  // factors until the node's scale is known
    a->_endY = factorY;
    return autoreleased(a);
}

// Does not go through ScaleTo::startWithTarget, which would take the factors for final scales. A
// scale of 2 with factor 3 gives a change of 4 and so ends at 6. _endX and _endY stay factors, so
// a further start multiplies again.
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _startX * _endX - _startX;
    _deltaY = _startY * _endY - _startY;
}

ScaleBy* ScaleBy::clone() const {
    return create(_duration, _endX, _endY);
}
// Needs factors other than 0; a factor of 4 is undone by 0.25.
ScaleBy* ScaleBy::reverse() const {
    return create(_duration, 1.0f / _endX, 1.0f / _endY);
}

// ---- rotate ----

RotateTo* RotateTo::create(float duration, float angle) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->_end = angle;
    return autoreleased(a);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    // Takes the shorter way round: from 350 to 10 the difference is -340, which becomes 20.
    float diff = std::fmod(_end - _start, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    _delta = diff;
}

void RotateTo::update(float t) {
    // The last step sets the requested angle itself, so that same turn ends at 10, not 370.
    if (_target) _target->setRotation(t >= 1.0f ? _end : _start + _delta * t);
}

RotateTo* RotateTo::clone() const {
    return create(_duration, _end);
}

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    // Kept as given, not folded into half a turn, so 720 makes two full turns.
    a->_delta = deltaAngle;
    return autoreleased(a);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

RotateBy* RotateBy::clone() const {
    return create(_duration, _delta);
}
RotateBy* RotateBy::reverse() const {
    return create(_duration, -_delta);
}

// ---- fade / tint ----

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->_to = opacity;
    return autoreleased(a);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    // An easing curve can send t outside 0 to 1; from 0 to 255, a t of 1.088 gives about 277,
    // which would not fit the byte.
    float v = std::clamp(lerp(_from, _to, t), 0.0f, 255.0f);
    _target->setOpacity(static_cast<std::uint8_t>(std::lround(v)));
}

FadeTo* FadeTo::clone() const {
    return create(_duration, _to);
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    // Only the end is fixed; the fade starts from the opacity the node has, not from 0.
    a->_to = 255;
    return autoreleased(a);
}
FadeIn* FadeIn::clone() const {
    return create(_duration);
}
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->_to = 0;
    return autoreleased(a);
}
FadeOut* FadeOut::clone() const {
    return create(_duration);
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->initWithDuration(duration);
    a->_to = color;
    return autoreleased(a);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    // Each colour channel is blended and rounded alone: 200 to 100 at 0.25 gives 175.
    auto channel = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(lerp(a, b, t), 0.0f, 255.0f)));
    };
    _target->setColor(Color3B(channel(_from.r, _to.r), channel(_from.g, _to.g), channel(_from.b, _to.b)));
}

TintTo* TintTo::clone() const {
    return create(_duration, _to);
}

// ---- delay ----

DelayTime* DelayTime::create(float duration) {
    // Carries nothing but its duration, which in a Sequence delays the start of what follows.
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return autoreleased(a);
}

DelayTime* DelayTime::clone() const {
    return create(_duration);
}

}  // namespace engine
