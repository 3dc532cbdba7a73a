// The harness itself: node paths, input helpers, isolation between tests.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

// The parent holds a reference once the child is added, so the returned raw pointer stays valid
// for as long as the node stays in the tree.
Node* named(Node* parent, const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    parent->addChild(n);
    return n;
}

TEST(Harness, FindsNodesByNamePath) {
    Harness h;
    Scene* scene = h.runScene();
    Node* layer = named(scene, "main-game");
    Node* root = named(layer, "layoutRoot");
    Node* bg = named(root, "bg");
    Node* panel = named(bg, "Panel_score");
    Node* text = named(panel, "Text_score");
    named(scene, "Text_score");  // a decoy elsewhere
    // The first name may lie at any depth below the running scene, and the names after it are
    // followed from parent to child.
    EXPECT_EQ(h.find("bg/Panel_score/Text_score"), text);
    EXPECT_EQ(h.find("bg"), bg);
    EXPECT_EQ(h.find("bg/Text_score"), nullptr);  // after the first name, direct children only
    // The static form starts from a given node instead of the running scene. Panel_score lies
    // three levels below the layer.
    EXPECT_EQ(Harness::find(layer, "Panel_score/Text_score"), text);
    EXPECT_EQ(h.find("missing/Panel_score"), nullptr);
    // The decoy is one level down and was added last, while the other match is five levels down. A
    // depth-first search would reach the deeper one first.
    EXPECT_EQ(Harness::findDescendant(scene, "Text_score")->getParent(), scene);  // nearest first
}

TEST(Harness, DescribesTheTreeAndStepsUntilAConditionHolds) {
    Harness h;
    Scene* scene = h.runScene();
    Node* panel = named(scene, "panel");
    panel->setTag(7);
    named(panel, "label");
    // Each level is indented by two spaces. A line gives the type, then the name if there is one,
    // and the tag in brackets if it was set.
    EXPECT_EQ(Harness::describeTree(scene), "Scene\n  Node panel [7]\n    Node label\n");
    // The nullptr marks the end of the variable argument list and must stay last.
    panel->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(), nullptr));
    // 40 is an upper limit on the frames, not a fixed number: true means the condition was met
    // within it, and false, as in the next check, that the limit ran out.
    EXPECT_TRUE(h.stepUntil([&] { return scene->getChildrenCount() == 0; }, 40));
    EXPECT_FALSE(h.stepUntil([] { return false; }, 3));
}

TEST(Harness, TapNodeHitsTheMiddleOfItsContent) {
    Harness h;
    Scene* scene = h.runScene();
    Node* bg = named(scene, "bg");
    bg->setPosition(100, 200);
    Node* button = named(bg, "Button_Pause");
    button->setContentSize(Size(60, 40));
    button->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The anchor is the middle, so the button's centre is its position: 100 + 50 and 200 + 50 give
    // the expected hit at (150, 250).
    button->setPosition(50, 50);
    // Starts at a point the tap cannot produce, so a touch that never arrives is not mistaken for
    // a hit.
    Vec2 hit(-1, -1);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        hit = t->getLocation();
        // The touch is declined, yet tapNode still returns true. Its result says that the node was
        // found, not that a listener took the touch.
        return false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, button);
    EXPECT_TRUE(h.tapNode("bg/Button_Pause"));
    EXPECT_EQ(hit, Vec2(150, 250));
    EXPECT_FALSE(h.tapNode("bg/Button_Missing"));
}

TEST(Harness, DragDeliversMovesBetweenFrames) {
    Harness h;
    Scene* scene = h.runScene();
    std::vector<Vec2> moves;
    bool ended = false;
    auto* l = EventListenerTouchOneByOne::create();
    // Returning true claims the touch, which is what lets the moves and the end reach this
    // listener.
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) { moves.push_back(t->getLocation()); };
    l->onTouchEnded = [&](Touch*, Event*) { ended = true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    unsigned before = Director::getInstance()->getTotalFrames();
    // Four steps move by (25, 12.5) each, so the second lands on (50, 25) and the last exactly on
    // the target. The whole drag takes five frames, one more than the number of moves.
    h.drag(Vec2(0, 0), Vec2(100, 50), 4);
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - before, 5u);
    // ASSERT guards the back() and index calls below, which would be undefined on a vector that is
    // too short.
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves.back(), Vec2(100, 50));
    EXPECT_EQ(moves[1], Vec2(50, 25));
    EXPECT_TRUE(ended);
}

TEST(Harness, EachHarnessStartsCleanAndRemovesItsDirectory) {
    std::string dir;
    {
        Harness h;
        dir = h.writableDir();
        // This block leaves something behind in each shared object: a stored value, a search path,
        // a running scene and an action that never ends. The checks after it would find whatever
        // the harness failed to clear.
        UserDefault::getInstance()->setIntegerForKey("leak", 1);
        FileUtils::getInstance()->addSearchPath("res");
        Scene* s = h.runScene();
        s->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        EXPECT_TRUE(std::filesystem::exists(dir));
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
    // The second harness is built only after the first is destroyed, since both work on the same
    // singletons. It gets a directory of its own.
    Harness h;
    EXPECT_NE(h.writableDir(), dir);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("leak", 0), 0);
    EXPECT_TRUE(FileUtils::getInstance()->getSearchPaths().empty());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
}

}  // namespace
