/*
 * Each class puts its effect in update() and leaves the once-only bookkeeping to ActionInstant.
 * Only Show and Hide override reverse(); the others inherit the nullptr result.
 */
#pragma once
// Actions that happen at once: call-backs, removal, placing, showing.

#include <functional>

#include "engine/Action.h"
#include "engine/Vec2.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;
    CallFunc* clone() const override;

private:
    // Captured values live as long as this action does; whatever a captured pointer refers to must
    // last until the call.
    std::function<void()> _fn;
};

// Removes the node from its parent (with cleanup unless asked otherwise).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* clone() const override;

private:
    bool _cleanup = true;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;
    Place* clone() const override;

private:
    Vec2 _position;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
    // Returns the base type because the opposite of showing is an action of another class.
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;
};

}  // namespace engine
