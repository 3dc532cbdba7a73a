#pragma once
// Actions made of actions: in turn, together, repeated, backwards.

#include <vector>

#include "engine/Action.h"

namespace engine {

// Runs actions one after another; time left over by one goes to the next, so instant actions
// (call-backs) happen exactly when their turn comes.
class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c) or, as engines often write it, Sequence::create(a, b, c, nullptr).
    template <class... Actions>
    static Sequence* create(Actions... actions) {
        std::vector<FiniteTimeAction*> list;
        (append(list, actions), ...);
        return createWithActions(list);
    }
    static Sequence* createWithActions(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

private:
    static void append(std::vector<FiniteTimeAction*>& list, FiniteTimeAction* action) {
        if (action) list.push_back(action);
    }
    std::vector<FiniteTimeAction*> _actions;
    std::vector<double> _starts;  // start time of each action within the sequence
    std::size_t _current = 0;
    bool _currentStarted = false;
};

// Runs actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <class... Actions>
    static Spawn* create(Actions... actions) {
        std::vector<FiniteTimeAction*> list;
        (append(list, actions), ...);
        return createWithActions(list);
    }
    static Spawn* createWithActions(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    static void append(std::vector<FiniteTimeAction*>& list, FiniteTimeAction* action) {
        if (action) list.push_back(action);
    }
    std::vector<FiniteTimeAction*> _actions;
    std::vector<bool> _finished;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return _inner; }

private:
    FiniteTimeAction* _inner = nullptr;
    unsigned _times = 1;
    unsigned _completed = 0;
};

// Runs an action over and over, keeping its period: time past the end of one round counts
// toward the next.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void update(float) override {}
    RepeatForever* clone() const override;
    ActionInterval* getInnerAction() const { return _inner; }

private:
    ActionInterval* _inner = nullptr;
};

// Plays an action backwards in time (progress 1 to 0).
class ReverseTime : public ActionInterval {
public:
    static ReverseTime* create(FiniteTimeAction* action);
    ~ReverseTime() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ReverseTime* clone() const override;

private:
    FiniteTimeAction* _inner = nullptr;
};

}  // namespace engine
