/*
 * Runs actions on nodes: a node with actions has one live Element, owned by _elements and found
 * through _byTarget, and update steps the actions once per call. Call-backs may add or remove
 * actions in the middle of that pass, so removal only marks things while _updating is set, and
 * compact drops them afterwards. An action is retained on entry and released after its stop on the
 * way out. Pausing is also remembered per node in _pausedTargets, so it outlasts the node's
 * actions.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

struct ActionManager::Element {
    Node* target = nullptr;
    std::vector<Action*> actions;  // retained; nullptr marks one removed during update
    bool paused = false;
    bool removed = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

// The paused argument counts only when the node has no element yet; an existing one keeps its
// state. The node itself is not retained, so its actions must be removed before it is destroyed.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        _elements.push_back(std::make_unique<Element>());
        e = _elements.back().get();
        e->target = target;
        e->paused = paused || _pausedTargets.count(target) != 0;
        _byTarget[target] = e;
    }
    action->retain();
    e->actions.push_back(action);
    if (_deferNew) {
        // The flag makes update skip the action until the end of a pass. The second reference
        // belongs to _deferred, so the flag can still be cleared if the action is removed in the
        // meantime.
        action->_startsNextFrame = true;
        action->retain();
        _deferred.push_back(action);
    }
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getOriginalTarget();
    Element* e = find(target);
    if (!e) return;
    auto& list = e->actions;
    auto it = std::find(list.begin(), list.end(), action);
    if (it == list.end()) return;
    // removal during update leaves a hole so that the loop's indices stay valid
    *it = nullptr;
    _needsCompact = true;
    // compact may destroy the element, so e and list are not touched after it.
    if (!_updating) compact();
    action->stop();
    action->release();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    std::vector<Action*> actions;
    // The list is detached and the node unregistered before any stop or release runs, so a call to
    // addAction from there makes a fresh element.
    actions.swap(e->actions);
    e->removed = true;
    _byTarget.erase(target);
    _needsCompact = true;
    if (!_updating) compact();
    for (Action* a : actions) {
        if (!a) continue;
        a->stop();
        a->release();
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* a = getActionByTag(tag, target)) removeAction(a);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    while (Action* a = getActionByTag(tag, target)) removeAction(a);
}

void ActionManager::removeAllActions() {
    // Copied first, because each removal changes _elements.
    std::vector<Node*> targets;
    for (auto& e : _elements)
        if (!e->removed) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
    _pausedTargets.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::INVALID_TAG) return nullptr;
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<std::size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (auto& [target, e] : _byTarget) n += getNumberOfRunningActionsInTarget(target);
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    // Recorded even for a node without actions, so that those added later start out paused.
    _pausedTargets.insert(target);
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    _pausedTargets.erase(target);
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const { return _pausedTargets.count(target) != 0; }

void ActionManager::forgetTarget(Node* target) {
    removeAllActionsFromTarget(target);
    // The pointer must not stay behind, or a new node at the same address would count as paused.
    _pausedTargets.erase(target);
}

void ActionManager::update(float dt) {
    _updating = true;
    // elements added during the loop are looked at too; their actions are deferred or new
    for (std::size_t i = 0; i < _elements.size(); ++i) {
        // The pointer stays good when _elements grows, since the elements are held by unique_ptr
        // and compact waits for the end of the pass.
        Element* e = _elements[i].get();
        if (e->removed || e->paused) continue;
        Node* target = e->target;
        // an action may remove its own node (RemoveSelf); keep it alive until we are done
        target->retain();
        for (std::size_t k = 0; k < e->actions.size() && !e->removed; ++k) {
            Action* a = e->actions[k];
            if (!a || a->_startsNextFrame) continue;
            // Keeps the action alive through its own step, even if that step removes it from the
            // list.
            a->retain();
            a->step(dt);
            // the step may have removed it (stopAllActions from a call-back)
            if (!e->removed && k < e->actions.size() && e->actions[k] == a && a->isDone()) {
                e->actions[k] = nullptr;
                _needsCompact = true;
                a->stop();
                a->release();
            }
            a->release();
        }
        target->release();
    }
    _updating = false;
    std::vector<Action*> deferred;
    deferred.swap(_deferred);
    for (Action* a : deferred) {
        a->_startsNextFrame = false;
        a->release();
    }
    compact();
}

void ActionManager::compact() {
    if (!_needsCompact) return;
    _needsCompact = false;
    for (auto& e : _elements) {
        auto& list = e->actions;
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        // An element already marked removed is left alone here: _byTarget may by now hold a newer
        // element for the same node, which must stay.
        if (list.empty() && !e->removed) {
            e->removed = true;
            _byTarget.erase(e->target);
        }
    }
    _elements.erase(std::remove_if(_elements.begin(), _elements.end(), [](auto& e) { return e->removed; }),
                    _elements.end());
}

}  // namespace engine
