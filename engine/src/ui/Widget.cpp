/*
 * Gives nodes touch handling, a pressed look and a way to draw private parts. A touch listener is
 * created once, when touch is enabled or the widget enters the scene with touch on, and stays
 * until destruction. A press sets pressed_, and the later touch phases do nothing unless it is
 * still set, so switching the widget off in the middle of a press ends that press silently. State
 * changes that affect appearance call onLookChanged.
 */
#include "engine/ui/Widget.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Touch.h"

namespace engine::ui {

Widget* Widget::create() { return createWithInit<Widget>(); }

Widget::~Widget() {
    // The listener's handlers hold a bare pointer to this widget, so the listener must be
    // unregistered before the widget is gone.
    if (listener_ && listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Widget::addTouchEventListener(ccWidgetTouchCallback callback) { touchCallback_ = std::move(callback); }

void Widget::addClickEventListener(ccWidgetClickCallback callback) { clickCallback_ = std::move(callback); }

void Widget::registerListener() {
    // Both onEnter and setTouchEnabled come here; without this check a widget could be registered
    // twice and report each touch twice.
    if (listener_) return;
    listener_ = EventListenerTouchOneByOne::create();
    // The flag may have been set before there was a listener, so the stored value is handed over
    // now.
    listener_->setSwallowTouches(swallowTouches_);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) registerListener();
}

void Widget::setTouchEnabled(bool enabled) {
    // Turning touch off leaves the listener registered; onTouchBegan refuses new touches by
    // checking this flag.
    touchEnabled_ = enabled;
    if (enabled)
        registerListener();
    else if (pressed_) {
        // the finger that is down no longer counts
        pressed_ = false;
        setHighlighted(false);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) {
        // The fields are written directly, so that the look is updated once below and not a second
        // time by setHighlighted.
        pressed_ = false;
        highlighted_ = false;
    }
    onLookChanged();
}

void Widget::setBright(bool bright) {
    if (bright_ == bright) return;
    bright_ = bright;
    onLookChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    onLookChanged();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Testing in the widget's own space takes its scale and rotation into account. Points on the
    // border count as inside.
    Vec2 p = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

bool Widget::isShownOnScreen() const {
    // One hidden ancestor is enough to hide the widget; whether it lies within the screen's bounds
    // is not looked at.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void Widget::emit(TouchEventType type) {
    if (touchCallback_) {
        auto callback = touchCallback_;  // the handler may replace itself
        callback(this, type);
    }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!touchEnabled_ || !enabled_ || !isRunning() || !isShownOnScreen() || !hitTest(touch->getLocation()))
        return false;
    RefPtr<Widget> keep(this);  // a handler may remove this widget
    pressed_ = true;
    setHighlighted(true);
    emit(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!pressed_) return;
    RefPtr<Widget> keep(this);
    // Sliding off the widget drops the highlight and sliding back restores it, while the press
    // itself goes on.
    setHighlighted(hitTest(touch->getLocation()));
    emit(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!pressed_) return;
    RefPtr<Widget> keep(this);
    // The press is closed before any handler runs, so a handler that disables touch finds nothing
    // left to cancel.
    pressed_ = false;
    bool inside = hitTest(touch->getLocation());
    setHighlighted(false);
    if (inside) {
        // A release inside reports ENDED first and the click after it; a release outside reports
        // CANCELED and no click.
        emit(TouchEventType::ENDED);
        if (clickCallback_) {
            auto callback = clickCallback_;
            callback(this);
        }
    } else {
        emit(TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch*, Event*) {
    if (!pressed_) return;
    RefPtr<Widget> keep(this);
    pressed_ = false;
    setHighlighted(false);
    emit(TouchEventType::CANCELED);
}

void Widget::drawPart(Node* part, Renderer& renderer, const AffineTransform& nodeToWorld, const Color3B& tint,
                      std::uint8_t alpha) {
    if (!part) return;
    // Multiplies two channels where 255 means full: 255 leaves the other unchanged, and 128 with
    // 128 gives 64.
    auto mul = [](unsigned a, unsigned b) { return static_cast<std::uint8_t>(a * b / 255); };
    Color3B c = getDisplayedColor();
    // Opacity and colour are overwritten at each draw, so values set on the part itself do not
    // last. Parts receive the widget's look this way because they are visited directly.
    part->setOpacity(mul(getDisplayedOpacity(), alpha));
    part->setColor(Color3B{mul(c.r, tint.r), mul(c.g, tint.g), mul(c.b, tint.b)});
    part->visit(renderer, nodeToWorld);
}

}  // namespace engine::ui
