#pragma once
// What every screen does with its layout's nodes: find children by a path of names, set and read
// label texts, handle clicks and touches of widgets (with the click sound every button plays
// before it acts), and make the colour layers behind dialogs. The main puzzle, the splice
// levels and the screens all use this one module.

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/Color.h"
#include "engine/Size.h"

namespace engine {
class Node;
}

namespace screenui {

// The node at `path` ("bg/win_bast_bg/win_bast") below `root`, each name a direct child of the
// previous one; null (with a log line naming the path) when a step is missing.
engine::Node* findNode(engine::Node* root, const std::string& path);
engine::Node* findNode(engine::Node* root, std::initializer_list<const char*> path);

// Text of a text or number label; other nodes are left alone (and read as "").
void setLabelText(engine::Node* label, const std::string& text);
std::string labelText(engine::Node* label);

// The click sound of every button.
void playClick();
// Calls `action` on each click of the widget; a node that is not a widget is left alone.
void onClick(engine::Node* widget, std::function<void()> action);
// The same, playing the click sound first.
void onClickWithSound(engine::Node* widget, std::function<void()> action);
// Widget touch events (began 0, moved 1, ended 2, cancelled 3); false when not a widget.
bool onWidgetTouch(engine::Node* widget, std::function<void(int type)> handler);
void setWidgetTouchEnabled(engine::Node* widget, bool enabled);

// A colour layer of the given size (the dimming behind popups).
engine::Node* makeColorLayer(const engine::Color4B& color, const engine::Size& size);

}  // namespace screenui
