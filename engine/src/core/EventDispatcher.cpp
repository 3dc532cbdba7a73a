/*
 * Keeps the registered listeners and hands touch, key and custom events to them: negative
 * priorities first, then listeners tied to nodes from the topmost down, then positive priorities.
 * Each dispatch walks a snapshot from orderedListeners(), so callbacks may add or remove listeners
 * freely, and isListening() is asked again before each call. Touches carry state: the BEGAN of a
 * finger decides which listeners claim it, and later events for that finger go only to those.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {
namespace {

// Numbers the nodes of a tree in the order they are drawn (the visit order).
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, std::size_t>& order, std::size_t& next) {
    const auto& children = node->getChildren();
    std::size_t i = 0, n = children.size();
    // Children with a negative z are drawn behind their parent and so get lower numbers. The
    // children must already be sorted by z, as the loop stops at the first one that is not
    // negative: with z values -1, 0 and 2 the numbers are child 0, parent 1, children 2 and 3.
    for (; i < n && children[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(children[i], order, next);
    order[node] = next++;
    for (; i < n; ++i) numberInDrawOrder(children[i], order, next);
}

// A node counts as being under itself.
bool isUnder(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

// Listeners held elsewhere outlive the dispatcher; clearing their registered flag lets them be
// added to another one.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener that is already registered is left alone, so it has to be removed before it can
    // move to another node or priority.
    if (!listener || !node || listener->_registered) return;
    listener->_node = node;
    listener->_fixedPriority = 0;
    listener->_registered = true;
    listener->_paused = false;
    // The running number settles ties: among equals, the listener added first hears first.
    listener->_order = _nextOrder++;
    _listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || listener->_registered) return;
    if (priority == 0) {
        log("EventDispatcher: fixed priority 0 is the scene graph's; using 1");
        priority = 1;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    listener->_registered = true;
    listener->_paused = false;
    listener->_order = _nextOrder++;
    _listeners.emplace_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    auto* l = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 puts it behind listeners tied to nodes, and level with others added this way,
    // which hear in the order they were added.
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

// Only marks the listener and leaves it in _listeners, so callers can do this while looping over
// the list and call compact() afterwards. A dispatch in progress skips it because isListening()
// sees the flag. Dropping its claims keeps a listener that is added again from hearing the rest of
// an old touch.
void EventDispatcher::unregister(EventListener* listener) {
    listener->_registered = false;
    listener->_node = nullptr;
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimed.clear();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    unregister(listener);
    // May drop the last reference to the listener, so it must not be used after this.
    compact();
}

// The recursive form finds descendants through their parent links, so it has to run while the
// subtree is still connected.
void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (auto& l : _listeners)
        if (l->_registered && l->_node && (l->_node == node || (recursive && isUnder(l->_node, node))))
            unregister(l.get());
    compact();
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    for (auto& l : _listeners)
        if (l->_registered && l->getType() == EventListener::Type::CUSTOM &&
            static_cast<EventListenerCustom*>(l.get())->getEventName() == eventName)
            unregister(l.get());
    compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : _listeners) unregister(l.get());
    compact();
    // Fingers still down are forgotten: their later moves and ends are ignored until a new BEGAN
    // arrives.
    _touches.clear();
}

// The pause is stored in each listener, not in the node, so one added to the node afterwards
// starts unpaused. Listeners with a fixed priority have no node and are not affected.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    for (auto& l : _listeners)
        if (l->_node && (l->_node == node || (recursive && isUnder(l->_node, node)))) l->_paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (auto& l : _listeners)
        if (l->_node && (l->_node == node || (recursive && isUnder(l->_node, node)))) l->_paused = false;
}

std::size_t EventDispatcher::getListenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(_listeners.begin(), _listeners.end(), [](const auto& l) { return l->_registered; }));
}

void EventDispatcher::compact() {
    // while dispatching, the snapshot being walked holds its own references
    _listeners.erase(
        std::remove_if(_listeners.begin(), _listeners.end(), [](const auto& l) { return !l->_registered; }),
        _listeners.end());
}

// A listener tied to a node also needs that node to be running; one with a fixed priority depends
// on its own flags alone.
bool EventDispatcher::isListening(const EventListener& l) const {
    if (!l._registered || !l._enabled || l._paused) return false;
    if (l._node && !l._node->isRunning()) return false;
    return true;
}

// Returns counted references, so a listener removed by a callback stays alive until the walk over
// the result ends. Disabled and paused listeners are included here and sorted out later by
// isListening().
std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(EventListener::Type type) const {
    std::vector<RefPtr<EventListener>> negative, graph, positive;
    for (const auto& l : _listeners) {
        if (!l->_registered || l->getType() != type) continue;
        if (l->_node) {
            graph.push_back(l);
        } else if (l->_fixedPriority < 0) {
            negative.push_back(l);
        } else {
            positive.push_back(l);
        }
    }
    // Lower numbers come first: -5 before -1, and 1 before 5.
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        if (a->_fixedPriority != b->_fixedPriority) return a->_fixedPriority < b->_fixedPriority;
        return a->_order < b->_order;
    };
    std::sort(negative.begin(), negative.end(), byPriority);
    std::sort(positive.begin(), positive.end(), byPriority);
    if (!graph.empty()) {
        std::unordered_map<const Node*, std::size_t> drawOrder;
        std::size_t next = 0;
        // With no running scene the map stays empty, so the listeners tied to nodes drop out and
        // those with fixed priorities remain.
        if (Scene* scene = Director::getInstance()->getRunningScene())
            numberInDrawOrder(scene, drawOrder, next);
        // nodes outside the running scene hear nothing
        graph.erase(
            std::remove_if(graph.begin(), graph.end(),
                           [&](const auto& l) { return drawOrder.find(l->_node) == drawOrder.end(); }),
            graph.end());
        std::sort(graph.begin(), graph.end(), [&](const auto& a, const auto& b) {
            // Every node left in `graph` has an entry after the erase above, so these lookups do
            // not insert new ones during the sort.
            std::size_t oa = drawOrder[a->_node], ob = drawOrder[b->_node];
            if (oa != ob) return oa > ob;  // drawn last = on top = first to hear
            return a->_order < b->_order;
        });
    }
    std::vector<RefPtr<EventListener>> all;
    all.reserve(negative.size() + graph.size() + positive.size());
    for (auto* part : {&negative, &graph, &positive}) all.insert(all.end(), part->begin(), part->end());
    return all;
}

void EventDispatcher::dispatchTouch(EventTouch::EventCode code, int touchId, const Vec2& location) {
    if (!_enabled) return;
    using Code = EventTouch::EventCode;
    RefPtr<Touch> touch;
    if (code == Code::BEGAN) {
        touch = new Touch(touchId, location);
        touch->release();  // the RefPtr holds it
        _touches[touchId] = touch;
    } else {
        auto it = _touches.find(touchId);
        // Also covers a finger whose touch has already ended or been cancelled.
        if (it == _touches.end()) return;  // no began seen for this finger
        touch = it->second;
        touch->moveTo(location);
        // The local reference keeps the touch alive for the handlers after it leaves the map. It
        // leaves before they run, so they can start a new touch with the same id.
        if (code == Code::ENDED || code == Code::CANCELLED) _touches.erase(it);
    }

    EventTouch event(code);
    ++_dispatching;
    for (const auto& ref : orderedListeners(EventListener::Type::TOUCH_ONE_BY_ONE)) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(ref.get());
        if (code == Code::BEGAN) {
            // A listener without onTouchBegan cannot claim a finger, so its other touch handlers
            // are not called.
            if (!isListening(*l) || !l->onTouchBegan) continue;
            event.setCurrentTarget(l->_node);
            bool claimed = l->onTouchBegan(touch.get(), &event);
            // The callback may have removed its own listener. Claiming then would put an id back
            // into the list that unregister() has just emptied.
            if (claimed && l->_registered) {
                l->_claimed.push_back(touchId);
                // Listeners further down are not even asked, so they cannot claim the finger and
                // hear nothing of its later events.
                if (l->_swallow) break;
            }
        } else {
            if (!l->hasClaimed(touchId)) continue;
            bool finished = code == Code::ENDED || code == Code::CANCELLED;
            // Dropped before the isListening() check, so a listener paused in mid-touch does not
            // keep a claim on an id that a later finger may reuse.
            if (finished) l->_claimed.erase(std::find(l->_claimed.begin(), l->_claimed.end(), touchId));
            if (!isListening(*l)) continue;
            event.setCurrentTarget(l->_node);
            const auto& handler = code == Code::MOVED   ? l->onTouchMoved
                                  : code == Code::ENDED ? l->onTouchEnded
                                                        : l->onTouchCancelled;
            if (handler) handler(touch.get(), &event);
            if (l->_swallow) break;
        }
        // Stopping a BEGAN also keeps the listeners further down from claiming the finger.
        if (event.isStopped()) break;
    }
    --_dispatching;
}

void EventDispatcher::cancelAllTouches() {
    // Collected first because dispatchTouch() erases from _touches, and handlers may change it
    // too, which would upset a loop over the map. An id that has gone by its turn is ignored
    // there.
    std::vector<std::pair<int, Vec2>> active;
    for (const auto& [id, touch] : _touches) active.emplace_back(id, touch->getLocation());
    for (const auto& [id, where] : active) dispatchTouch(EventTouch::EventCode::CANCELLED, id, where);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!_enabled) return;
    EventKeyboard event(key, pressed);
    ++_dispatching;
    // Keys have no claims: a release goes to whoever is listening at that moment, whether or not
    // they heard the press.
    for (const auto& ref : orderedListeners(EventListener::Type::KEYBOARD)) {
        auto* l = static_cast<EventListenerKeyboard*>(ref.get());
        if (!isListening(*l)) continue;
        event.setCurrentTarget(l->_node);
        const auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (handler) handler(key, &event);
        if (event.isStopped()) break;
    }
    --_dispatching;
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    if (!_enabled) return;
    // The event lives on the stack and the listeners run before this method returns. `userData`
    // need not outlast the call, and callbacks must not keep the event pointer.
    EventCustom event(eventName, userData);
    ++_dispatching;
    for (const auto& ref : orderedListeners(EventListener::Type::CUSTOM)) {
        auto* l = static_cast<EventListenerCustom*>(ref.get());
        if (!isListening(*l) || l->getEventName() != eventName || !l->_callback) continue;
        // Calling a copy keeps the function and its captures alive until it returns, even if the
        // listener's own callback is replaced meanwhile.
        auto callback = l->_callback;
        callback(&event);
        if (event.isStopped()) break;
    }
    --_dispatching;
}

}  // namespace engine
