// Touch and key dispatch: claiming, swallowing, priority, and changes during dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

// Sends touches, back keys and custom events through the dispatcher and checks who hears them and
// in what order. Most tests build a small node tree, attach logging listeners with listen, feed
// input through the harness, then compare heard with the expected sequence. The harness is
// declared first because the scene comes from it and the dispatcher is fetched once it exists. The
// callbacks made by listen write to heard through the fixture, so they depend on the fixture being
// alive.
struct Dispatch : ::testing::Test {
    Harness h;
    Scene* scene = h.runScene();
    std::vector<std::string> heard;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();

    // A node with a touch listener that logs "<name>:<phase>" and claims when told to.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // Name and answer are captured by value because the callbacks run after listen has
        // returned. The answer decides what follows: a listener that returns false here gets no
        // moved, ended or cancelled for that touch.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            heard.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { heard.push_back(name + ":cancelled"); };
        dispatcher->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    Node* child(Node* parent, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
};

TEST_F(Dispatch, NodeDrawnOnTopHearsFirst) {
    Node* back = child(scene, 0);
    Node* front = child(scene, 5);
    Node* frontChild = child(front, 0);
    Node* underFront = child(front, -1);  // drawn before its parent
    // The order of registration differs from the expected one, so only the drawing order can
    // produce it. Drawing goes back, underFront, front, frontChild, and the touch is offered in
    // reverse. No listener claims it, so the end of the tap is logged by none.
    listen(back, "back", false, false);
    listen(underFront, "underFront", false, false);
    listen(front, "front", false, false);
    listen(frontChild, "frontChild", false, false);
    h.tap(Vec2(1, 1));
    EXPECT_EQ(heard, (std::vector<std::string>{"frontChild:began", "front:began", "underFront:began",
                                               "back:began"}));
}

TEST_F(Dispatch, ClaimedTouchGoesOnlyToClaimersAndSwallowingStopsTheRest) {
    Node* back = child(scene, 0);
    Node* mid = child(scene, 1);
    Node* top = child(scene, 2);
    // This listener would claim the touch, yet it is never offered it, because mid above it claims
    // and swallows. top hears the start first but declines, so the move and the end go to mid
    // alone.
    listen(back, "back", true, false);
    listen(mid, "mid", true, true);
    listen(top, "top", false, false);
    h.touchDown(Vec2(5, 5));
    h.touchMove(Vec2(6, 6));
    h.touchUp(Vec2(7, 7));
    EXPECT_EQ(heard, (std::vector<std::string>{"top:began", "mid:began", "mid:moved", "mid:ended"}));
}

TEST_F(Dispatch, NonSwallowingClaimersAllHearTheTouch) {
    listen(child(scene, 0), "a", true, false);
    listen(child(scene, 1), "b", true, false);
    h.touchDown(Vec2());
    // Neither listener swallows, so both claims stand, and the cancel reaches them in the same
    // top-first order as the start.
    h.touchCancel(Vec2());
    EXPECT_EQ(heard, (std::vector<std::string>{"b:began", "a:began", "b:cancelled", "a:cancelled"}));
}

TEST_F(Dispatch, TouchCarriesLocationsInDesignCoordinates) {
    Vec2 start, previous, now, delta;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        now = t->getLocation();
        delta = t->getDelta();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, scene);
    h.touchDown(Vec2(100, 200));
    h.touchMove(Vec2(110, 190));
    // The callback overwrites its results on each move, so the checks see this second one:
    // previous is the point of the first move, and delta is (130 - 110, 180 - 190) = (20, -10).
    // The start location stays at the touch-down point.
    h.touchMove(Vec2(130, 180));
    EXPECT_EQ(start, Vec2(100, 200));
    EXPECT_EQ(previous, Vec2(110, 190));
    EXPECT_EQ(now, Vec2(130, 180));
    EXPECT_EQ(delta, Vec2(20, -10));
}

TEST_F(Dispatch, ScreenPixelsAreConvertedThroughTheView) {
    Vec2 got;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        got = t->getLocation();
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, scene);
    auto* view = new GLView("v", Size(1080, 1920));  // 1.5x the design, y down
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
    Director::getInstance()->setOpenGLView(view);
    // Drops the reference that came with new. The view is still used on the next line, so this
    // relies on the director holding its own.
    view->release();
    // x is 150 / 1.5 = 100. y is 1620 pixels from the top, so 300 from the bottom, and 300 / 1.5 =
    // 200.
    view->handleTouchBegin(0, 150, 1920 - 300);
    EXPECT_NEAR(got.x, 100.0f, 1e-3);
    EXPECT_NEAR(got.y, 200.0f, 1e-3);
}

TEST_F(Dispatch, ListenerRemovedDuringDispatchHearsNothingMore) {
    Node* a = child(scene, 2);
    Node* b = child(scene, 1);
    EventListenerTouchOneByOne* lb = listen(b, "b", true, false);
    auto* la = EventListenerTouchOneByOne::create();
    la->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("a:began");
        // b lies below a, so its turn has not come yet when it is removed. It would claim the
        // touch, so a late call would show up as "b:began".
        dispatcher->removeEventListener(lb);
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(la, a);
    h.tap(Vec2());
    EXPECT_EQ(heard, (std::vector<std::string>{"a:began"}));
}

TEST_F(Dispatch, NodeRemovedAndFreedDuringDispatchIsSkippedSafely) {
    Node* top = child(scene, 2);
    Node* victim = child(scene, 1);
    listen(victim, "victim", true, false);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("top:began");
        victim->removeFromParent();  // its last reference: freed right here
        // Claiming makes the test go on past the removal: the same touch must still deliver its
        // end to top.
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { heard.push_back("top:ended"); };
    dispatcher->addEventListenerWithSceneGraphPriority(l, top);
    h.tap(Vec2());
    EXPECT_EQ(heard, (std::vector<std::string>{"top:began", "top:ended"}));
}

TEST_F(Dispatch, ListenerOfANodeRemovedMidTouchGetsNoEnd) {
    // The RefPtr keeps the node alive while it is off the scene, and removing it without cleanup
    // leaves its listener in place for the later tap.
    RefPtr<Node> n = child(scene, 0);
    listen(n, "n", true, true);
    h.touchDown(Vec2());
    n->removeFromParentAndCleanup(false);
    h.touchUp(Vec2());
    // Coming back does not revive the old touch, whose end was missed. The tap starts a new one,
    // which gives the second "n:began" and the only "n:ended".
    scene->addChild(n);
    h.tap(Vec2());
    EXPECT_EQ(heard, (std::vector<std::string>{"n:began", "n:began", "n:ended"}));
}

TEST_F(Dispatch, ListenersOffTheRunningSceneOrDisabledHearNothing) {
    RefPtr<Node> offstage = Node::create();
    // Both listeners here would claim, so a wrong delivery would be logged. This one's node is
    // never added to a scene; the other's is on the scene but the listener is switched off.
    listen(offstage, "off", true, false);
    EventListenerTouchOneByOne* disabled = listen(child(scene), "disabled", true, false);
    disabled->setEnabled(false);
    h.tap(Vec2());
    EXPECT_TRUE(heard.empty());
}

TEST_F(Dispatch, FixedPrioritiesAroundTheSceneGraph) {
    auto fixed = [&](const std::string& name, int priority) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](Touch*, Event*) {
            heard.push_back(name);
            return false;
        };
        dispatcher->addEventListenerWithFixedPriority(l, priority);
    };
    // Added out of order so that the numbers must decide: -10, then -5, then the scene graph
    // listeners, then 10. All four decline the touch, so each gets to hear it.
    fixed("plus", 10);
    fixed("minus", -5);
    fixed("minusMore", -10);
    listen(child(scene), "graph", false, false);
    h.tap(Vec2());
    EXPECT_EQ(heard, (std::vector<std::string>{"minusMore", "minus", "graph:began", "plus"}));
}

TEST_F(Dispatch, BackKeyIsCodeSixAndReachesKeyListenersOnTopFirst) {
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_BACK), 6);
    std::vector<std::string> keys;
    auto keyListener = [&](Node* node, const std::string& name, bool stop) {
        auto* l = EventListenerKeyboard::create();
        // keys can be captured by reference because it belongs to the test body, but name and stop
        // are parameters of keyListener and must be copied.
        l->onKeyReleased = [&keys, name, stop](KeyCode code, Event* e) {
            keys.push_back(name + ":" + std::to_string(static_cast<int>(code)));
            if (stop) e->stopPropagation();
        };
        dispatcher->addEventListenerWithSceneGraphPriority(l, node);
    };
    keyListener(child(scene, 0), "layer", false);
    Node* popup = child(scene, 10);
    keyListener(popup, "popup", true);
    h.backKey();
    EXPECT_EQ(keys, (std::vector<std::string>{"popup:6"}));
    // With the popup gone nothing stops the event, so the next back key gets through to the layer
    // beneath.
    popup->removeFromParent();
    h.backKey();
    EXPECT_EQ(keys, (std::vector<std::string>{"popup:6", "layer:6"}));
}

TEST_F(Dispatch, CustomEventsReachTheirListenersByName) {
    int count = 0;
    void* seen = nullptr;
    dispatcher->addCustomEventListener("came_back", [&](EventCustom* e) {
        ++count;
        seen = e->getUserData();
    });
    int payload = 3;
    dispatcher->dispatchCustomEvent("other");
    // The payload is the address of a local, which is valid because the listener has run by the
    // time this call returns.
    dispatcher->dispatchCustomEvent("came_back", &payload);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(seen, &payload);
    // The listener holds references to locals of this test, so it must not outlast the test body.
    dispatcher->removeCustomEventListeners("came_back");
    dispatcher->dispatchCustomEvent("came_back");
    EXPECT_EQ(count, 1);
}

}  // namespace
