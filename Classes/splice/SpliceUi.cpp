/*
 * Finds nodes in a layout and sets their text or click action. A failed lookup gives null, and the
 * two setters put their node through dynamic_cast, which keeps null as null, so a missing widget
 * is skipped.
 */
#include "splice/SpliceUi.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"

engine::Node* spliceFind(engine::Node* from, std::initializer_list<const char*> path) {
    engine::Node* node = from;
    for (const char* name : path) {
        // Only a null start can trip this, and it returns without a log line.
        if (node == nullptr) return nullptr;
        engine::Node* child = node->getChildByName(name);
        if (child == nullptr) {
            engine::log("splice: %s has no child %s", node->getName().c_str(), name);
            return nullptr;
        }
        node = child;
    }
    return node;
}

void spliceSetText(engine::Node* label, const std::string& text) {
    if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(label)) {
        atlas->setString(text);
    } else if (auto* plain = dynamic_cast<engine::ui::Text*>(label)) {
        plain->setString(text);
    }
}

void spliceOnClick(engine::Node* widget, std::function<void()> action) {
    auto* w = dynamic_cast<engine::ui::Widget*>(widget);
    if (w == nullptr) return;
    w->setTouchEnabled(true);
    w->addClickEventListener([action = std::move(action)](engine::Ref*) { action(); });
}
