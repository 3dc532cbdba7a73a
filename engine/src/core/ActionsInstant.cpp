/*
 * Actions that do their work in a single update and ignore the progress they are given: calling a
 * function, removing or placing the node, showing or hiding it. Those that act on the node test
 * _target first, so an update after stop does nothing.
 */
#include "engine/ActionsInstant.h"

#include "engine/Node.h"

namespace engine {
namespace {
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}
}  // namespace

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->_fn = std::move(fn);
    return autoreleased(a);
}

void CallFunc::update(float) {
    // Calling an empty std::function would throw, so without one the update does nothing.
    if (!_fn) return;
    // the call-back may stop this action and drop the last reference to it
    retain();
    auto fn = _fn;
    fn();
    release();
}

CallFunc* CallFunc::clone() const {
    return create(_fn);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->_cleanup = cleanup;
    return autoreleased(a);
}

void RemoveSelf::update(float) {
    // The removal can stop this action, so nothing here is read after the call.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

RemoveSelf* RemoveSelf::clone() const {
    return create(_cleanup);
}

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->_position = position;
    return autoreleased(a);
}

void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

Place* Place::clone() const {
    return create(_position);
}

Show* Show::create() {
    return autoreleased(new Show());
}
void Show::update(float) {
    if (_target) _target->setVisible(true);
}
Show* Show::clone() const {
    return create();
}
// Undoes by the opposite action, not by restoring the visibility the node had before.
ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}
Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}

}  // namespace engine
