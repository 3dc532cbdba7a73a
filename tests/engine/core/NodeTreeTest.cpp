// The node tree: draw order, lookup, removal, life in the running scene, ownership.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

// Records the names drawn in place of real output. The list is cleared when a frame begins, so
// after a step it holds that frame alone.
struct RecordingRenderer : Renderer {
    std::vector<std::string> drawn;
    void beginFrame() override { drawn.clear(); }
    void endFrame() override {}
    int drawCallCount() const override { return static_cast<int>(drawn.size()); }
};

// Draws its name into a RecordingRenderer.
struct NamedNode : Node {
    static NamedNode* create(const std::string& name) {
        auto* n = createWithInit<NamedNode>();
        n->setName(name);
        return n;
    }
    void draw(Renderer& r, const AffineTransform&) override {
        // With any other renderer the cast gives null and the node draws nothing.
        if (auto* rec = dynamic_cast<RecordingRenderer*>(&r)) rec->drawn.push_back(getName());
    }
};

// Reads the child list in its stored order without sorting, so the tests see the order that the
// node itself keeps.
std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (Node* c : parent->getChildren()) out.push_back(c->getName());
    return out;
}

TEST(NodeTree, ChildrenAreOrderedByZThenInsertion) {
    Harness h;
    Node* root = Node::create();
    root->addChild(NamedNode::create("a"), 1);
    root->addChild(NamedNode::create("b"), 0);
    root->addChild(NamedNode::create("c"), 1);
    root->addChild(NamedNode::create("d"), -1);
    root->addChild(NamedNode::create("e"), 0);
    // Sorted by z: d at -1, then b and e at 0, then a and c at 1. Equal values keep the order in
    // which they were added.
    EXPECT_EQ(names(root), (std::vector<std::string>{"d", "b", "e", "a", "c"}));
    // re-ordering counts as arriving now: "a" goes behind "c" among the 1s
    root->getChildByName("a")->setLocalZOrder(1);
    EXPECT_EQ(names(root), (std::vector<std::string>{"d", "b", "e", "c", "a"}));
    root->getChildByName("d")->setLocalZOrder(5);
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "e", "c", "a", "d"}));
}

TEST(NodeTree, VisitDrawsNegativeZBeforeTheParentAndSkipsHiddenSubtrees) {
    Harness h;
    // Shared between the director and the test, so the recorded names can be read after the frame.
    auto renderer = std::make_shared<RecordingRenderer>();
    Director::getInstance()->setRenderer(renderer);
    Scene* scene = h.runScene();
    NamedNode* parent = NamedNode::create("parent");
    scene->addChild(parent);
    parent->addChild(NamedNode::create("above"), 2);
    parent->addChild(NamedNode::create("below"), -3);
    parent->addChild(NamedNode::create("level"), 0);
    NamedNode* hidden = NamedNode::create("hidden");
    // This child is visible in its own right. It is left out because its hidden parent is not
    // descended into.
    hidden->addChild(NamedNode::create("hiddenChild"));
    hidden->setVisible(false);
    parent->addChild(hidden, 1);
    h.step();
    // Children with a negative z come before the parent's own drawing, those at zero or above
    // after it. If it were visible, the hidden node would stand between level and above.
    EXPECT_EQ(renderer->drawn, (std::vector<std::string>{"below", "parent", "level", "above"}));
}

TEST(NodeTree, LookupByNameAndTag) {
    Harness h;
    Node* root = Node::create();
    Node* a = Node::create();
    // The type of the third argument picks the overload: a string sets the name, an integer, as
    // for b below, sets the tag.
    root->addChild(a, 0, "panel");
    Node* b = Node::create();
    root->addChild(b, 3, 1001);
    EXPECT_EQ(root->getChildByName("panel"), a);
    EXPECT_EQ(root->getChildByTag(1001), b);
    EXPECT_EQ(b->getLocalZOrder(), 3);
    EXPECT_EQ(root->getChildByName("nothing"), nullptr);
    EXPECT_EQ(root->getChildByTag(Node::INVALID_TAG), nullptr);  // untagged children do not match
    root->removeChildByTag(1001);
    root->removeChildByName("panel");
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST(NodeTree, EnterAndExitFollowTheRunningScene) {
    Harness h;
    // Held by a RefPtr, so the branch and its leaf outlive removal from the scene and can still be
    // queried.
    RefPtr<Node> branch = Node::create();
    Node* leaf = Node::create();
    branch->addChild(leaf);
    EXPECT_FALSE(leaf->isRunning());
    Scene* scene = h.runScene();
    scene->addChild(branch);
    // The leaf was attached before the branch joined the scene, so entering has to travel down the
    // whole subtree. Leaving does the same.
    EXPECT_TRUE(leaf->isRunning());
    branch->removeFromParent();
    EXPECT_FALSE(leaf->isRunning());
    EXPECT_FALSE(branch->isRunning());
}

TEST(NodeTree, ANodeBelongsToItsParentAndIsFreedWithIt) {
    Harness h;
    RefPtr<Node> watch;
    {
        Node* parent = Node::create();
        Node* child = Node::create();
        parent->addChild(child);
        watch = child;
        EXPECT_EQ(child->getReferenceCount(), 3u);  // pool, parent, watcher
        h.step();                                   // the pool lets go of both
        EXPECT_EQ(child->getReferenceCount(), 1u);  // the parent is gone, and its reference too
        // A parent that goes away must clear the pointer in its surviving children, or this one
        // would point at freed memory.
        EXPECT_EQ(child->getParent(), nullptr);
    }
}

TEST(NodeTree, PooledNodeSurvivesRemovalThroughItsExtraReference) {
    Harness h;
    Scene* scene = h.runScene();
    Node* cell = Node::create();
    // Without this reference the scene would be the sole owner after the first frame, and removing
    // the cell would free it.
    cell->retain();  // the pool's reference
    scene->addChild(cell);
    h.step();
    cell->removeFromParent();
    h.step();
    EXPECT_EQ(cell->getReferenceCount(), 1u);
    scene->addChild(cell);  // handed out again
    EXPECT_TRUE(cell->isRunning());
    cell->removeFromParent();
    // Balances the retain above. It comes last because it may free the cell, which must not be
    // used afterwards.
    cell->release();
}

TEST(NodeTree, ANodeHasOneParent) {
    Harness h;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    // The refusal is logged and changes nothing: the child stays with its first parent and the
    // second one remains empty.
    b->addChild(child);  // refused: it would be in two trees
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_TRUE(h.logs().contains("already has a parent"));
}

TEST(NodeTree, RemovingChildrenDuringOnExitIsSafe) {
    struct Fussy : Node {
        // Clears the parent's children from inside the removal that is already under way. The
        // outer call must cope with its list changing beneath it.
        void onExit() override {
            Node::onExit();
            if (getParent()) getParent()->removeAllChildren();
        }
    };
    Harness h;
    Scene* scene = h.runScene();
    Node* holder = Node::create();
    scene->addChild(holder);
    holder->addChild(createWithInit<Fussy>());
    // A second child makes sure there is still something left for the nested call to remove while
    // the first is leaving.
    holder->addChild(Node::create());
    holder->removeAllChildren();
    EXPECT_EQ(holder->getChildrenCount(), 0u);
}

TEST(NodeTree, SceneAndLayerTakeTheWindowSize) {
    testsupport::HarnessOptions o;
    o.frameSize = Size(1536, 2048);  // a 3:4 tablet
    o.policy = ResolutionPolicy::FIXED_HEIGHT;
    Harness h(o);
    Layer* layer = Layer::create();
    // The height is fixed, so the scale is 2048 / 1280 = 1.6 and the width is 1536 / 1.6 = 960.
    // Both objects have this size on creation, before they join any tree.
    EXPECT_EQ(layer->getContentSize(), Size(960, 1280));
    EXPECT_EQ(Scene::create()->getContentSize(), Size(960, 1280));
}

}  // namespace
