#pragma once
// The base of the game's scene layers and dialogs: a one-finger touch listener that swallows
// the touches it claims, and the popup routine (a node shown over a dimming layer).

#include "engine/Layer.h"
#include "engine/Math.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Node;
class Ref;
class Touch;
}  // namespace engine

class LayerBase : public engine::Layer {
public:
    // What widgets report to the menu callbacks (began 0, moved 1, ended 2, cancelled 3).
    using TouchType = int;

    ~LayerBase() override;
    bool init() override;
    const char* getTypeName() const override { return "LayerBase"; }

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void menuCloseCallback(engine::Ref* sender, TouchType type);
    virtual void menuItemsCallback(engine::Ref* sender, TouchType type);

    engine::Node* root() const { return root_; }

protected:
    engine::Node* root_ = nullptr;  // the layout a subclass loads
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
};

// Popup convention: the popup has tag and z-order 2001; its dimming layer "_black_bg_" is a
// sibling at z-order 2000. A screen has a popup open when it has a child with tag 2001.
constexpr int kPopupTag = 2001;
constexpr int kPopupZ = 2001;
constexpr int kPopupBackdropZ = 2000;
inline constexpr const char* kPopupBackdropName = "_black_bg_";

// Anchor in the middle, position = visible size / 2 + offset.
void centerNode(engine::Node* node, const engine::Vec2& offset = engine::Vec2(0, 0));
void showPopupWindow(engine::Node* parent, engine::Node* popup, float duration);
void closePopupWindow(engine::Node* popup);
// Pops the nodes in one after another (0.5 s, then every 0.25 s); null entries are skipped.
void fadeOutComponents(int count, engine::Node** nodes);
void fadeOutRootNode(engine::Node* node, float duration);
