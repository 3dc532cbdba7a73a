/*
 * Loads a layout once and copies two image names out of it, so later callers need no node tree.
 */
#include "puzzle/DataNode.h"

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "puzzle/PuzzleServices.h"

using namespace engine;

namespace {

std::string imageOf(Node* root, const char* name) {
    // A layout that fails to load gives empty names as well.
    if (!root) return "";
    Node* child = root->getChildByName(name);
    return puzzle::services::imageOf(child);
}

}  // namespace

DataNode* DataNode::shared() {
    static DataNode instance;
    return &instance;
}

DataNode::DataNode() {
    RefPtr<Node> root(puzzle::services::loadLayout("Node_Data.csb"));
    blockGrey_ = imageOf(root.get(), "block_grey");
    questItemDisabledBg_ = imageOf(root.get(), "quest_item_disabled_bg");
}
