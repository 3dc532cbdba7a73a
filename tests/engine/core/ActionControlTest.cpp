// Stopping, tagging, removal and pausing of actions.
#include <gtest/gtest.h>

#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

// The harness is declared first because the scene's initializer uses it. One h.step() advances a
// frame of 1/60 s, which the frame counts in these tests rely on.
struct ActionControl : ::testing::Test {
    Harness h;
    Scene* scene = h.runScene();
};

TEST_F(ActionControl, StopByTagStopsOnlyThatAction) {
    Node* n = Node::create();
    scene->addChild(n);
    Action* fly = n->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    fly->setTag(1);
    n->runAction(ScaleTo::create(1.0f, 2.0f));
    EXPECT_EQ(n->getActionByTag(1), fly);
    // 30 frames are half of both one-second actions. The move is then stopped halfway, and the
    // second 30 frames let the scaling reach its end.
    h.step(30);
    n->stopActionByTag(1);
    float x = n->getPositionX();
    h.step(30);
    EXPECT_EQ(n->getPositionX(), x);
    EXPECT_EQ(n->getScale(), 2.0f);
    EXPECT_EQ(n->getActionByTag(1), nullptr);
}

TEST_F(ActionControl, RemoveSelfTakesTheNodeOutAndFreesIt) {
    RefPtr<Node> watcher;
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), nullptr));
    // Without this reference the node would be freed on removal and could not be examined. The
    // delay of 0.1 s ends on the sixth frame, and the removal follows in that same frame.
    watcher = n;
    h.step(6);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->getReferenceCount(), 1u);  // only our watcher is left
}

TEST_F(ActionControl, RemovalWithCleanupStopsActionsAndTimers) {
    // The RefPtr keeps the node alive while it has no parent, so it can be added again below.
    RefPtr<Node> n = Node::create();
    scene->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    n->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    h.step(3);
    n->removeFromParent();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(n->isScheduled("tick"));
    scene->addChild(n);  // coming back does not revive them
    int before = ticks;
    float x = n->getPositionX();
    h.step(3);
    EXPECT_EQ(ticks, before);
    EXPECT_EQ(n->getPositionX(), x);
}

TEST_F(ActionControl, RemovalWithoutCleanupPausesAndResumesOnReturn) {
    RefPtr<Node> n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    h.step(10);
    n->removeFromParentAndCleanup(false);
    // A third of the 30-frame move is done here. The 10 frames outside the scene must not count,
    // so the 20 after the return finish it exactly.
    float x = n->getPositionX();
    h.step(10);
    EXPECT_EQ(n->getPositionX(), x);
    scene->addChild(n);
    h.step(20);
    EXPECT_EQ(n->getPositionX(), 30.0f);
}

TEST_F(ActionControl, ActionsOnANodeNotYetInTheSceneWaitForIt) {
    RefPtr<Node> n = Node::create();
    n->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    // Long enough for the 6-frame move to finish if it were running. The 6 frames after addChild()
    // are then just enough, which shows that no time was saved up either.
    h.step(10);
    EXPECT_EQ(n->getPositionX(), 0.0f);
    scene->addChild(n);
    h.step(6);
    EXPECT_EQ(n->getPositionX(), 10.0f);
}

TEST_F(ActionControl, CallbackMayStopItsOwnNodesActionsOrRemoveTheNode) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    // The callback stops the very sequence that is calling it. The move behind it must not start,
    // so the node stays at 0.
    a->runAction(
        Sequence::create(CallFunc::create([a] { a->stopAllActions(); }), MoveBy::create(1, Vec2(5, 0))));
    b->runAction(
        Sequence::create(CallFunc::create([b] { b->removeFromParent(); }), MoveBy::create(1, Vec2(5, 0))));
    // A second action on b, so that the removal happens while the node still has another one to be
    // dropped.
    b->runAction(MoveBy::create(1.0f, Vec2(0, 5)));
    h.step(3);
    EXPECT_EQ(a->getPositionX(), 0.0f);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // b is gone and freed (ASan would catch a use)
}

TEST_F(ActionControl, DirectorPauseFreezesActionsAndTimersButNotTheQueue) {
    Node* n = Node::create();
    scene->addChild(n);
    int ticks = 0, posted = 0;
    // 12 frames long: six run before the pause and six after it, with the 30 paused frames not
    // counted.
    n->runAction(MoveBy::create(0.2f, Vec2(100, 0)));
    n->schedule([&](float) { ++ticks; }, "tick");
    h.step(6);
    Director::getInstance()->pause();
    float x = n->getPositionX();
    int t = ticks;
    // Posted while paused, and expected to run once all the same.
    Director::getInstance()->runOnMainThread([&] { ++posted; });
    h.step(30);
    EXPECT_EQ(n->getPositionX(), x);
    EXPECT_EQ(ticks, t);
    EXPECT_EQ(posted, 1);
    Director::getInstance()->resume();
    h.step(6);
    EXPECT_EQ(n->getPositionX(), 100.0f);
    EXPECT_GT(ticks, t);
}

TEST_F(ActionControl, PausedNodeKeepsLaterActionsAndTimersPausedUntilResumed) {
    Node* n = Node::create();
    scene->addChild(n);
    n->pause();
    int ticks = 0;
    // Both are added after pause(), so the paused state has to apply to newcomers and not only to
    // what was there already.
    n->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    n->schedule([&](float) { ++ticks; }, "tick");
    h.step(10);
    EXPECT_EQ(n->getPositionX(), 0.0f);
    EXPECT_EQ(ticks, 0);
    n->resume();
    h.step(6);
    EXPECT_EQ(n->getPositionX(), 10.0f);
    // One tick per frame since resume(): the ten paused frames are not made up for.
    EXPECT_EQ(ticks, 6);
}

TEST_F(ActionControl, CloneRunsTheSameActionOnAnotherNode) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    auto* seq = Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), FadeOut::create(0.1f));
    a->runAction(seq);
    // Cloned after the original was started on a; each node needs an action of its own, as a
    // running action keeps its target and progress.
    b->runAction(seq->clone());
    // Six frames for the move and six for the fade.
    h.step(12);
    EXPECT_EQ(a->getPositionX(), 10.0f);
    EXPECT_EQ(b->getPositionX(), 10.0f);
    EXPECT_EQ(b->getOpacity(), 0);
}

TEST_F(ActionControl, ReversesUndoTheirActions) {
    Node* n = Node::create();
    scene->addChild(n);
    auto* go = Sequence::create(MoveBy::create(0.1f, Vec2(10, 5)), RotateBy::create(0.1f, 90),
                                ScaleBy::create(0.1f, 2));
    n->runAction(Sequence::create(go, go->reverse()));
    // Three steps of 6 frames forward and three back. The reverse has to undo them from last to
    // first, and the small tolerances allow for rounding in the relative steps.
    h.step(36);
    EXPECT_NEAR(n->getPositionX(), 0.0f, 1e-4);
    EXPECT_NEAR(n->getPositionY(), 0.0f, 1e-4);
    EXPECT_NEAR(n->getRotation(), 0.0f, 1e-4);
    EXPECT_NEAR(n->getScale(), 1.0f, 1e-6);
}

}  // namespace
