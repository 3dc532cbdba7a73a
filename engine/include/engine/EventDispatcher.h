#pragma once
// Hands touches, keys and custom events to listeners in priority order: fixed priorities
// below zero first (lowest first), then scene-graph listeners with the node drawn on top
// first, then fixed priorities above zero. Listeners of one node are heard in the order added.

#include <map>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/RefPtr.h"
#include "engine/Touch.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Retains the listener. A listener can be registered once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0 (that place belongs to the scene graph).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    std::size_t getListenerCount() const;

    // Input, in design coordinates.
    void dispatchTouch(EventTouch::EventCode code, int touchId, const Vec2& location);
    void dispatchKey(KeyCode key, bool pressed);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    // Cancels every touch in progress (the app going to the background).
    void cancelAllTouches();

private:
    std::vector<RefPtr<EventListener>> orderedListeners(EventListener::Type type) const;
    bool isListening(const EventListener& listener) const;
    void unregister(EventListener* listener);
    void compact();

    std::vector<RefPtr<EventListener>> _listeners;
    std::map<int, RefPtr<Touch>> _touches;
    std::uint64_t _nextOrder = 1;
    int _dispatching = 0;
    bool _enabled = true;
};

}  // namespace engine
