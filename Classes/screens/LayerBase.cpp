/*
 * Gives scene layers and dialogs a touch listener whose events reach virtual handlers, and offers
 * free functions that show a popup over a dimming layer and take it away again. showPopupWindow
 * adds the popup and its backdrop as siblings under one parent, and closePopupWindow later finds
 * the backdrop by name through the popup's parent, so no handle to it has to be kept. The popup
 * and both fadeOut functions share one pop-in action that grows a node from scale 0 to 1.
 */
#include "screens/LayerBase.h"

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "screens/ScreenUi.h"

using namespace engine;

LayerBase::~LayerBase() = default;

bool LayerBase::init() {
    if (!Layer::init()) return false;
    auto* listener = EventListenerTouchOneByOne::create();
    // The lambdas call virtual handlers, so a subclass changes the touch behaviour by overriding
    // them and needs no listener of its own.
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    listener->setSwallowTouches(true);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    touchListener_ = listener;
    return true;
}

bool LayerBase::onTouchBegan(Touch*, Event*) { return true; }
void LayerBase::onTouchMoved(Touch*, Event*) {}
void LayerBase::onTouchEnded(Touch*, Event*) {}
void LayerBase::onTouchCancelled(Touch*, Event*) {}
void LayerBase::menuCloseCallback(Ref*, TouchType) {}
void LayerBase::menuItemsCallback(Ref*, TouchType) {}

namespace {

const Size& popupBackdropSize() {
    // Read at the first popup and kept for the rest of the process.
    static const Size size = Director::getInstance()->getVisibleSize();
    return size;
}

// The back ease shoots a little past the target before it settles. The node ends at scale 1
// whatever scale it was laid out with.
FiniteTimeAction* popIn(float duration) { return EaseBackOut::create(ScaleTo::create(duration, 1.0f)); }

}  // namespace

void centerNode(Node* node, const Vec2& offset) {
    if (!node) return;
    const Size visible = Director::getInstance()->getVisibleSize();
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    // A visible size of 720 x 1280 with offset (0, 100) gives (360, 740).
    node->setPosition(Vec2(visible.width / 2 + offset.x, visible.height / 2 + offset.y));
}

void showPopupWindow(Node* parent, Node* popup, float duration) {
    if (!parent || !popup) return;
    popup->setTag(kPopupTag);
    parent->addChild(popup, kPopupZ);
    popup->setScale(0);
    popup->runAction(popIn(duration));

    const Size& size = popupBackdropSize();
    Node* backdrop = screenui::makeColorLayer(Color4B(0, 0, 0, 200), size);
    auto* swallow = EventListenerTouchOneByOne::create();
    swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    swallow->setSwallowTouches(true);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, backdrop);
    backdrop->setName(kPopupBackdropName);
    parent->addChild(backdrop, kPopupBackdropZ);
}

void closePopupWindow(Node* popup) {
    if (!popup) return;
    // The backdrop goes first, because once the popup is detached its parent can no longer be
    // asked for. Removing the popup may release it, so a caller that goes on using it must hold a
    // reference.
    if (Node* parent = popup->getParent()) parent->removeChildByName(kPopupBackdropName, true);
    popup->removeFromParent();
}

void fadeOutComponents(int count, Node** nodes) {
    for (int i = 0; i < count; ++i) {
        Node* n = nodes[i];
        if (!n) continue;
        n->setScale(0);
        // The delay follows the array index: entry 0 starts at 0.5 s, entry 2 at 1.0 s. A null
        // entry still takes up its time slot.
        n->runAction(Sequence::create(DelayTime::create(0.5f + 0.25f * i), popIn(0.25f)));
    }
}

void fadeOutRootNode(Node* node, float duration) {
    if (!node) return;
    node->setScale(0);
    node->runAction(popIn(duration));
}
