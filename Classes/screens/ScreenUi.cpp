/*
 * Gives screens null-tolerant access to the nodes of a loaded layout. The helpers take plain nodes
 * and cast them to the label or widget type they need, so a missing or different node makes a call
 * do nothing instead of failing. Click handlers build on one another: onClickWithSound() wraps the
 * action and hands it to onClick().
 */
#include "screens/ScreenUi.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/render/LayerColor.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "state/MusicHelper.h"

namespace screenui {

engine::Node* findNode(engine::Node* root, const std::string& path) {
    engine::Node* node = root;
    std::size_t start = 0;
    // Each pass looks up one name among the direct children; the last name has no slash after it
    // and ends the loop.
    while (node && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        node = node->getChildByName(name);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (!node) engine::log("layout child not found: %s", path.c_str());
    return node;
}

engine::Node* findNode(engine::Node* root, std::initializer_list<const char*> path) {
    engine::Node* node = root;
    for (const char* name : path) {
        // A null root gives null without a log line, unlike the path version above. An empty list
        // gives the root itself.
        if (node == nullptr) return nullptr;
        engine::Node* child = node->getChildByName(name);
        if (child == nullptr) {
            // Names the parent as well, so the log shows which step of the path broke.
            engine::log("layout child not found: %s in %s", name, node->getName().c_str());
            return nullptr;
        }
        node = child;
    }
    return node;
}

void setLabelText(engine::Node* label, const std::string& text) {
    // Both casts fail on null, so callers may pass the result of a failed lookup.
    if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(label)) {
        atlas->setString(text);
    } else if (auto* plain = dynamic_cast<engine::ui::Text*>(label)) {
        plain->setString(text);
    }
}

std::string labelText(engine::Node* label) {
    if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(label)) return atlas->getString();
    if (auto* plain = dynamic_cast<engine::ui::Text*>(label)) return plain->getString();
    return "";
}

void playClick() { MusicHelper::shared()->playEffect("sound/click.mp3", false); }

void onClick(engine::Node* widget, std::function<void()> action) {
    auto* w = dynamic_cast<engine::ui::Widget*>(widget);
    if (w == nullptr) return;
    // Touch is switched on here so that a widget laid out without it, such as a plain image, can
    // still be clicked.
    w->setTouchEnabled(true);
    w->addClickEventListener([action = std::move(action)](engine::Ref*) { action(); });
}

void onClickWithSound(engine::Node* widget, std::function<void()> action) {
    // The sound comes first because the action may close the screen that holds the widget.
    onClick(widget, [action = std::move(action)] {
        playClick();
        action();
    });
}

bool onWidgetTouch(engine::Node* widget, std::function<void(int)> handler) {
    auto* w = dynamic_cast<engine::ui::Widget*>(widget);
    if (!w) return false;
    w->addTouchEventListener([handler](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        // The event type is passed as a plain number, so handlers do not need the widget header.
        handler(static_cast<int>(type));
    });
    return true;
}

void setWidgetTouchEnabled(engine::Node* widget, bool enabled) {
    if (auto* w = dynamic_cast<engine::ui::Widget*>(widget)) w->setTouchEnabled(enabled);
}

engine::Node* makeColorLayer(const engine::Color4B& color, const engine::Size& size) {
    return engine::LayerColor::create(color, size.width, size.height);
}

}  // namespace screenui
