#pragma once
// Actions change a node over time. Time is exact: an action of d seconds has had its last
// update(1) once the frames stepped add up to d (to within a microsecond, so that sixty steps
// of 1/60 make one second), and a container hands the time an inner action did not use to
// the next one.
//
// An action runs on one node at a time; clone() gives a fresh copy for another node.

#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    // Slack for "has the time run out": float frame steps do not add up exactly.
    static constexpr double TIME_EPSILON = 1e-6;

    // Called when the action starts on a node; restarts it from the beginning.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is removed.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1] (easings may overshoot).
    virtual void update(float t) = 0;
    virtual Action* clone() const = 0;
    // The opposite action, or nullptr where there is none.
    virtual Action* reverse() const { return nullptr; }

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

protected:
    Action() = default;
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;

private:
    int _tag = INVALID_TAG;
    friend class ActionManager;
    bool _startsNextFrame = false;
};

// An action with a known length (possibly zero).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    void setDuration(float d) { _duration = d < 0.0f ? 0.0f : d; }
    float _duration = 0.0f;
};

// Progress follows elapsed time.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return _elapsed; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

protected:
    bool initWithDuration(float d);
    double _elapsed = 0.0;
};

// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    void step(float dt) override;
    ActionInstant* clone() const override = 0;

private:
    bool _done = false;
};

}  // namespace engine
