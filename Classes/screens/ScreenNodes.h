#pragma once
// Small lookups the screens share: children by a path of names, label texts, and the click
// sound every button plays before it acts.

#include <string>

namespace engine {
class Node;
}

namespace screens {

// The node at `path` ("bg/win_bast_bg/win_bast") below `root`, each name a direct child of the
// previous one; null (with a log line naming the path) when a step is missing.
engine::Node* findNode(engine::Node* root, const std::string& path);

// Shows `text` on a text or number label; other nodes are left alone.
void setLabelText(engine::Node* label, const std::string& text);

void playClick();

}  // namespace screens
