/*
 * Wraps an interval action and bends the progress it receives. ActionEase leaves step() and
 * isDone() to ActionInterval, so the wrapper keeps the clock, while each subclass supplies its
 * curve through ease(). No class here overrides reverse(), so reversing an easing gives nullptr,
 * even when the inner action has an opposite.
 */
#pragma once
// Easings: reshape an action's progress. Every easing starts at exactly 0 and ends at exactly 1.

#include "engine/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return _inner; }
    // The eased progress for t in (0, 1).
    virtual float ease(float t) const = 0;

protected:
    // Takes an ActionInterval, so an instant action cannot be eased, while a Sequence or another
    // easing can.
    bool initWithAction(ActionInterval* action);
    ActionInterval* _inner = nullptr;
};

// t^rate
class EaseIn : public ActionEase {
public:
    // With rate 2, half the time gives 0.5^2 = 0.25 of the progress; rate 1 leaves it linear.
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseIn* clone() const override;
    float getRate() const { return _rate; }

private:
    float _rate = 1.0f;
};

// t^(1/rate)
class EaseOut : public ActionEase {
public:
    // With rate 2, half the time already gives 0.5^(1/2), about 0.71 of the progress.
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseOut* clone() const override;

private:
    float _rate = 1.0f;
};

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseInOut* clone() const override;

private:
    float _rate = 1.0f;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    float ease(float t) const override;
    EaseSineIn* clone() const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    float ease(float t) const override;
    EaseSineOut* clone() const override;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    float ease(float t) const override;
    EaseSineInOut* clone() const override;
};

// Pulls back a little before going (dips below 0 early on).
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    // The result can be negative, so the inner action has to cope with progress below 0.
    float ease(float t) const override;
    EaseBackIn* clone() const override;
};

// Overshoots a little before settling (rises above 1 late on).
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    // Here the inner action has to cope with progress above 1 before the end.
    float ease(float t) const override;
    EaseBackOut* clone() const override;
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);
    float ease(float t) const override;
    EaseBackInOut* clone() const override;
};

}  // namespace engine
