#pragma once
// The base of the UI widgets: a node that takes one finger at a time and reports it as widget
// touch events (began 0, moved 1, ended 2, cancelled 3) and clicks.
//
// A press starts when a touch begins inside the content rectangle of a visible, enabled,
// touch-enabled widget. Ended (and then a click) is reported only when the finger is released
// inside; released outside, the press is cancelled. While pressed, the widget is highlighted
// exactly when the finger is inside.

#include <functional>
#include <string>

#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace engine::ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    using ccWidgetTouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ccWidgetClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    ~Widget() override;
    bool init() override;
    const char* getTypeName() const override { return "Widget"; }

    // One listener of each kind; adding another replaces it.
    void addTouchEventListener(ccWidgetTouchCallback callback);
    void addClickEventListener(ccWidgetClickCallback callback);

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // On by default: a touch this widget takes reaches nothing below it.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // A disabled widget takes no touches (and a button shows its disabled look).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    // Whether a world point falls inside the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Visible itself and every ancestor visible.
    bool isShownOnScreen() const;

    // The image file / frame name or the text this widget shows, for state dumps.
    virtual std::string getShownContent() const { return {}; }

    // Touch handling (the dispatcher calls these; public so a harness can drive a widget).
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;

    Widget() = default;

protected:
    // The look follows the press: normal, pressed (highlighted) or disabled.
    virtual void onLookChanged() {}
    // Draws a part of the widget (an image or a label that is not a child) at this node's
    // place in the draw order, with this node's displayed colour and opacity.
    // `tint` and `alpha` are the part's own colour and opacity, multiplied in.
    void drawPart(Node* part, Renderer& renderer, const AffineTransform& nodeToWorld,
                  const Color3B& tint = Color3B::WHITE, std::uint8_t alpha = 255);

private:
    void registerListener();
    void emit(TouchEventType type);

    RefPtr<EventListenerTouchOneByOne> listener_;
    ccWidgetTouchCallback touchCallback_;
    ccWidgetClickCallback clickCallback_;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool pressed_ = false;  // a press in progress (the finger went down on this widget)
};

}  // namespace engine::ui
