#pragma once
// Small helpers for the splice screens' layouts.

#include <functional>
#include <initializer_list>
#include <string>

namespace engine {
class Node;
}

// Follows a path of child names from `from`; null (with a log line) when a name is missing.
engine::Node* spliceFind(engine::Node* from, std::initializer_list<const char*> path);
// Sets the text of a text or number-atlas widget; other nodes are left alone.
void spliceSetText(engine::Node* label, const std::string& text);
// Calls `action` on each click of the widget; a node that is not a widget is left alone.
void spliceOnClick(engine::Node* widget, std::function<void()> action);
