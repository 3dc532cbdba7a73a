/*
 * Keeps a tree of nodes and passes entering, leaving, cleanup and drawing down through it. A
 * parent holds one reference on each child and keeps its children sorted by z-order, then arrival;
 * the child's link back is a plain pointer, cleared on detaching. Geometry setters only mark the
 * cached parent transform dirty; it is rebuilt when next asked for, and world conversions, hit
 * tests and drawing chain these transforms. Actions, timers and listeners live in the Director's
 * managers under the node's address: onEnter resumes them, onExit pauses them and the destructor
 * removes them.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace engine {
namespace {

// One counter serves all nodes, so no two insertions tie. It is not atomic: add and reorder
// children from one thread.
std::uint64_t nextOrderOfArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// Z -1 comes before z 0; two nodes at z 0 with arrivals 7 and 9 draw in that order.
bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

Director* director() {
    return Director::getInstance();
}

}  // namespace

Node* Node::create() {
    return createWithInit<Node>();
}

Node::Node() = default;

Node::~Node() {
    // A node can die with actions or timers still registered (it was removed without cleanup
    // and then released); they must not outlive it.
    director()->getActionManager()->forgetTarget(this);
    director()->getScheduler()->unscheduleAllForTarget(this);
    director()->getEventDispatcher()->removeEventListenersForTarget(this);
    // A child retained elsewhere outlives this node, so its parent pointer must be cleared before
    // the release. No exit callbacks run here.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    if (_userObject) _userObject->release();
}

bool Node::init() {
    return true;
}

// ---- children ----

void Node::addChild(Node* child) {
    // The null checks let a null child get as far as insertChild, which ignores it.
    insertChild(child, child ? child->_localZOrder : 0, child ? child->_tag : INVALID_TAG, nullptr);
}
void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder, child ? child->_tag : INVALID_TAG, nullptr);
}
void Node::addChild(Node* child, int localZOrder, int tag) {
    insertChild(child, localZOrder, tag, nullptr);
}
void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    insertChild(child, localZOrder, child ? child->_tag : INVALID_TAG, &name);
}

// A null name keeps the child's present name. A refused child is left unchanged.
void Node::insertChild(Node* child, int localZOrder, int tag, const std::string* name) {
    if (!child || child == this) return;
    if (child->_parent) {
        // a node has one parent; adding it elsewhere is a bug in the caller
        log("addChild: node \"%s\" already has a parent", child->_name.c_str());
        return;
    }
    // This is the parent's own reference, given back by detachChild or the destructor.
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_tag = tag;
    if (name) child->_name = *name;
    // Z-order and arrival must both be set before placing, because the sort compares them.
    child->_orderOfArrival = nextOrderOfArrival();
    placeChildInOrder(child);
    // Under a running parent the child enters at once, already linked and in the list; otherwise
    // it enters along with the parent.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::placeChildInOrder(Node* child) {
    // The binary search relies on a sorted list, so an attached child's z-order may change only
    // through reorderChild. With z-orders -1, 0, 0, 2, a new 0 goes in at index 3.
    auto at = std::upper_bound(_children.begin(), _children.end(), child, drawsBefore);
    _children.insert(at, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) detachChild(static_cast<std::size_t>(it - _children.begin()), cleanup);
}

// The exit callbacks and cleanup run while the child is still attached, so they can reach the
// parent and scene. The release comes last, as it may delete the child.
void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = _children[index];
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // onExit may have changed the children; find the child again
    auto it = std::find(_children.begin(), _children.end(), child);
    // A nested removal has already given back the parent's reference; a second release would be
    // one too many.
    if (it == _children.end()) return;
    _children.erase(it);
    child->_parent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty()) detachChild(_children.size() - 1, cleanup);
}

// The parent may hold the last reference, so this node may be gone when the call returns.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // INVALID_TAG matches nothing, even children that carry it. Only direct children are searched,
    // and the first in draw order wins.
    if (tag == INVALID_TAG) return nullptr;
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    // An empty name finds nothing, so unnamed children cannot be fetched this way.
    if (name.empty()) return nullptr;
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

// Climbs to the topmost node; the result is null when that is not a Scene, as in a detached
// subtree.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setLocalZOrder(int z) {
    if (!_parent) {
        _localZOrder = z;
        return;
    }
    // The parent has to move the node within its sorted list, not just store the number.
    _parent->reorderChild(this, z);
}

void Node::reorderChild(Node* child, int localZOrder) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    // Taken out before its keys change, so the rest stays sorted for the search. The parent's
    // reference carries over, with no retain or release.
    _children.erase(it);
    child->_localZOrder = localZOrder;
    // re-ordering counts as arriving now, so the node goes after its new equals
    child->_orderOfArrival = nextOrderOfArrival();
    placeChildInOrder(child);
}

void Node::setUserObject(Ref* object) {
    // Retaining first keeps the object alive when the same one is set again.
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

// ---- geometry ----

void Node::setPosition(const Vec2& p) {
    _position = p;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    markTransformDirty();
}

// The anchor is a fraction of the size: (0.5, 0.5) of 200 by 100 gives (100, 50).
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    // The anchor's offset in points depends on the size, so the transform does too.
    markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    _scaleX = sx;
    _scaleY = sy;
    markTransformDirty();
}

void Node::setRotation(float degreesClockwise) {
    _rotation = degreesClockwise;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (!_transformDirty) return _transform;
    float co = 1.0f, s = 0.0f;
    if (_rotation != 0.0f) {
        // Rotation is clockwise but cos and sin count counter-clockwise, hence the minus: 90
        // degrees gives co 0 and s -1, turning (1, 0) into (0, -1).
        float radians = -_rotation * static_cast<float>(M_PI) / 180.0f;
        co = std::cos(radians);
        s = std::sin(radians);
    }
    Vec2 anchor = getAnchorPointInPoints();
    // When the anchor is ignored, adding it here cancels the subtraction below, so an unscaled,
    // unrotated node has its origin at the position.
    Vec2 pos = _ignoreAnchorPointForPosition ? _position + anchor : _position;
    AffineTransform t;
    t.a = co * _scaleX;
    t.b = s * _scaleX;
    t.c = -s * _scaleY;
    t.d = co * _scaleY;
    // Makes the anchor land on pos, so scaling and rotation pivot around it. With pos.x 300,
    // anchor.x 100 and scale 2, tx is 300 - 200 = 100, and the anchor maps to 2 * 100 + 100 = 300.
    t.tx = pos.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pos.y - (t.b * anchor.x + t.d * anchor.y);
    _transform = t;
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Walks to the root on each call, child's transform first. The product is not cached, so a
    // moved ancestor needs to tell nobody.
    for (const Node* p = _parent; p; p = p->_parent) t = concat(t, p->getNodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}
// The AR variants measure from the anchor point instead of the content rectangle's origin.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

bool Node::hitTest(const Vec2& worldPoint) const {
    // Testing in node space makes this work for rotated and scaled nodes. Visibility is not
    // considered.
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(convertToNodeSpace(worldPoint));
}

// ---- looks ----

std::uint8_t Node::getDisplayedOpacity() const {
    float value = _opacity;
    // The first ancestor that does not cascade ends the walk, cutting off those above it too.
    // Opacity 200 under a parent at 128 gives 100.39, rounded once at the end to 100.
    for (const Node* p = _parent; p && p->_cascadeOpacity; p = p->_parent)
        value = value * p->_opacity / 255.0f;
    return static_cast<std::uint8_t>(std::lround(value));
}

Color3B Node::getDisplayedColor() const {
    float r = _color.r, g = _color.g, b = _color.b;
    // The same walk per channel, under its own flag: red 200 below red 51 gives 40.
    for (const Node* p = _parent; p && p->_cascadeColor; p = p->_parent) {
        r = r * p->_color.r / 255.0f;
        g = g * p->_color.g / 255.0f;
        b = b * p->_color.b / 255.0f;
    }
    return Color3B(static_cast<std::uint8_t>(std::lround(r)), static_cast<std::uint8_t>(std::lround(g)),
                   static_cast<std::uint8_t>(std::lround(b)));
}

// ---- drawing ----

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // A hidden node hides its whole subtree.
    if (!_visible) return;
    AffineTransform world = concat(getNodeToParentTransform(), parentToWorld);
    // Sorting puts negative z-orders first, so -2 and -1 draw behind this node, 0 and 3 in front.
    // The count is read once: drawing must not add or remove children.
    std::size_t i = 0, n = _children.size();
    for (; i < n && _children[i]->_localZOrder < 0; ++i) _children[i]->visit(renderer, world);
    if (_selfDrawn) draw(renderer, world);
    for (; i < n; ++i) _children[i]->visit(renderer, world);
}

void Node::draw(Renderer&, const AffineTransform&) {}

// ---- life in the running scene ----

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their callbacks enters at once;
    // the check below then keeps it from entering twice.
    _running = true;
    resume();
    // a child's onEnter may add or remove siblings
    std::vector<Node*> children = _children;
    // The references keep the copied pointers valid if a callback removes a sibling.
    for (Node* c : children) c->retain();
    for (Node* c : children) {
        if (c->_parent == this && !c->_running) c->onEnter();
        c->release();
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> children = _children;
    for (Node* c : children) c->retain();
    for (Node* c : children) {
        // Children moved away by an earlier callback are skipped.
        if (c->_parent == this) c->onEnterTransitionDidFinish();
        c->release();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> children = _children;
    for (Node* c : children) c->retain();
    for (Node* c : children) {
        if (c->_parent == this) c->onExitTransitionDidStart();
        c->release();
    }
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a node added by their callbacks does not enter a parent
    // that is leaving.
    _running = false;
    std::vector<Node*> children = _children;
    for (Node* c : children) c->retain();
    for (Node* c : children) {
        if (c->_parent == this && c->_running) c->onExit();
        c->release();
    }
}

// Stops actions and timers in the whole subtree. Event listeners are left to the destructor.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : _children) child->cleanup();
}

// Affects this node alone; onExit reaches the descendants by its own recursion.
void Node::pause() {
    director()->getActionManager()->pauseTarget(this);
    director()->getScheduler()->pauseTarget(this);
    director()->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    director()->getActionManager()->resumeTarget(this);
    director()->getScheduler()->resumeTarget(this);
    director()->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that is not running the action is added paused, and onEnter's resume starts it.
    director()->getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    director()->getActionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    director()->getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    director()->getActionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    director()->getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return director()->getActionManager()->getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return director()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---- timers ----

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda holds a bare pointer, which is why the destructor must unschedule it. The virtual
    // call reaches a subclass's update.
    director()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !_running);
}

void Node::unscheduleUpdate() {
    director()->getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    director()->getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Zero repeats leave a single call after the delay.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    director()->getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    director()->getScheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return director()->getScheduler()->isScheduled(key, this);
}

}  // namespace engine
