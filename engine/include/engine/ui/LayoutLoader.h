#pragma once
// Builds node trees from layout files (engine/docs/layout-format.md), by the name the game
// asks for ("Scene_Main.csb"), found through the file search paths. Parsed files are cached by
// full path, so pooled instances of one layout parse it once.

#include <string>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/EdgeLayout.h"

namespace engine {

class Node;
class LayoutTimeline;

class LayoutLoader {
public:
    // A new tree (autoreleased), or nullptr with a log line when the file is missing or is
    // not a layout.
    static Node* createNode(const std::string& name);
    // The file's timeline as an action to run on an instance (autoreleased); an empty timeline
    // when the file has none; nullptr when the file is missing or is not a layout.
    static LayoutTimeline* createTimeline(const std::string& name);

    // Gives `root` the size as its content size, then runs the layout pass.
    static void layoutToSize(Node* root, const Size& size);
    // The layout pass: every node below `root` with an edge layout is placed against its
    // parent's current size, parents before children.
    static void doLayout(Node* root);

    // The edge layout a node was loaded with (kept as the node's user object), or nullptr.
    static const EdgeLayout* getEdgeLayout(const Node* node);
    static void setEdgeLayout(Node* node, const EdgeLayout& layout);

    // The image a layout node shows (a Sprite's file or frame name, an ImageView's image, a
    // Button's current look, a LoadingBar's or Panel's image); "" for other nodes.
    static std::string getImageName(const Node* node);

    // Forgets parsed files (tests; assets changed on disk).
    static void purgeCache();
};

// Holds a node's edge layout as its user object.
class LayoutParameter : public Ref {
public:
    explicit LayoutParameter(const EdgeLayout& l) : layout(l) {}
    EdgeLayout layout;
};

}  // namespace engine
