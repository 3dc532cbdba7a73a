#pragma once
// Steps every running action once per frame, per node in the order nodes first got an action,
// and per node in the order the actions were run. Actions started while a frame is being
// updated (from a timer or another action) take their first step on the next frame, so their
// time counts from the frame in which they were started.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it on the target.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // Every action of every target; paused targets are forgotten too.
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    // A paused target stays paused for actions run on it later, until resumed.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Drops everything known about a target that is going away.
    void forgetTarget(Node* target);

    void update(float dt);
    // The director sets this for the duration of a frame's timers and actions.
    void setDeferNewActions(bool defer) { _deferNew = defer; }

private:
    struct Element;
    Element* find(const Node* target) const;
    void compact();

    std::vector<std::unique_ptr<Element>> _elements;
    std::unordered_map<const Node*, Element*> _byTarget;
    std::unordered_set<const Node*> _pausedTargets;
    std::vector<Action*> _deferred;
    bool _updating = false;
    bool _deferNew = false;
    bool _needsCompact = false;
};

}  // namespace engine
