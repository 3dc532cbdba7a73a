/*
 * A base event carries a kind, a stop flag and the current target, while each subclass fixes the
 * kind in its constructor and adds its own payload. Code holding an Event pointer can therefore
 * check getType() before casting down.
 */
#pragma once
// Events handed to listeners. A listener may stop an event from reaching the listeners after it.

#include <string>

#include "engine/KeyCode.h"

namespace engine {

class Node;

class Event {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };
    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;

    Type getType() const { return _type; }
    // One-way: no method clears the flag, so a stopped event stays stopped if it is handed out
    // again.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being called (scene-graph listeners), else nullptr.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

private:
    Type _type;
    bool _stopped = false;
    // A borrowed pointer; the event does not retain the node.
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    explicit EventTouch(EventCode code) : Event(Type::TOUCH), _code(code) {}
    EventCode getEventCode() const { return _code; }

private:
    EventCode _code;
};

class EventKeyboard : public Event {
public:
    using KeyCode = engine::KeyCode;
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::KEYBOARD), _key(key), _pressed(pressed) {}
    // KEY_BACK and KEY_ESCAPE are both 6, so a listener cannot tell them apart.
    KeyCode getKeyCode() const { return _key; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _key;
    bool _pressed;
};

class EventCustom : public Event {
public:
    EventCustom(const std::string& name, void* userData)
        : Event(Type::CUSTOM), _name(name), _userData(userData) {}
    const std::string& getEventName() const { return _name; }
    void* getUserData() const { return _userData; }

private:
    std::string _name;
    // Kept as a bare pointer, unlike the copied name, so the sender's data must outlive its use by
    // listeners.
    void* _userData;
};

}  // namespace engine
