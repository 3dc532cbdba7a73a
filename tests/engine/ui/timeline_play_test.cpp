// Playing a layout's timeline on an instance: ranges once and looped, stopping at a frame,
// named ranges, the last-frame callback, and the frame timing at 60 frames per second.
#include <gtest/gtest.h>

#include "LayoutFiles.h"
#include "engine/ui/LayoutTimeline.h"

namespace engine {
namespace {

using testsupport::Harness;

// "mark" moves x from 0 at frame 0 to 120 at frame 120; "flag" is hidden from frame 40 on.
const char* kFile = R"({
  "format": "polyblock-layout", "version": 1,
  "root": { "name": "Node_Background_Main", "children": [
    { "type": "Node", "name": "holder", "children": [ { "type": "Node", "name": "mark" } ] },
    { "type": "Node", "name": "flag" } ] },
  "timeline": { "duration": 120,
    "animations": [ { "name": "stage2", "start": 40, "end": 80 } ],
    "tracks": [
      { "target": "mark", "property": "position",
        "keys": [ { "frame": 0, "value": [0, 0] }, { "frame": 120, "value": [120, 0] } ] },
      { "target": "flag", "property": "visible",
        "keys": [ { "frame": 0, "value": true }, { "frame": 40, "value": false } ] } ] }
})";

struct Instance {
    Node* root = nullptr;
    LayoutTimeline* timeline = nullptr;
    Node* mark = nullptr;
    float x() const { return mark->getPositionX(); }
};

Instance load(Harness& h) {
    writeLayoutFile(h, "Node_Background_Main.csb", kFile);
    Instance in;
    in.root = LayoutLoader::createNode("Node_Background_Main.csb");
    in.timeline = LayoutLoader::createTimeline("Node_Background_Main.csb");
    EXPECT_NE(in.root, nullptr);
    EXPECT_NE(in.timeline, nullptr);
    h.scene()->addChild(in.root);
    in.root->runAction(in.timeline);
    in.mark = in.root->getChildByName("holder")->getChildByName("mark");
    return in;
}

TEST(TimelinePlay, OnceFromAToBStopsOnBAndCallsBackOnce) {
    Harness h;
    h.runScene();
    Instance in = load(h);
    int calls = 0;
    in.timeline->setLastFrameCallFunc([&] { ++calls; });
    in.timeline->gotoFrameAndPlay(40, 80, false);
    EXPECT_FLOAT_EQ(in.x(), 40);  // the first frame shows at once
    h.step(20);
    EXPECT_FLOAT_EQ(in.x(), 60);
    h.step(19);
    EXPECT_FLOAT_EQ(in.x(), 79);
    EXPECT_EQ(calls, 0);
    h.step();
    EXPECT_FLOAT_EQ(in.x(), 80);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(in.timeline->isPlaying());
    h.step(30);
    EXPECT_FLOAT_EQ(in.x(), 80);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(in.timeline->getCurrentFrame(), 80);
}

TEST(TimelinePlay, LoopGoesBackToTheStartAfterTheEnd) {
    Harness h;
    h.runScene();
    Instance in = load(h);
    int calls = 0;
    in.timeline->setLastFrameCallFunc([&] { ++calls; });
    in.timeline->gotoFrameAndPlay(0, 10, true);
    h.step(10);
    EXPECT_FLOAT_EQ(in.x(), 10);
    EXPECT_EQ(calls, 1);
    h.step();  // after frame 10 comes frame 0
    EXPECT_FLOAT_EQ(in.x(), 0);
    h.step(11 * 3);  // three more periods of 11 frames
    EXPECT_FLOAT_EQ(in.x(), 0);
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(in.timeline->isPlaying());
}

TEST(TimelinePlay, PauseAtAFrameHoldsItAndNamedRangesPlay) {
    Harness h;
    h.runScene();
    Instance in = load(h);
    Node* flag = in.root->getChildByName("flag");
    in.timeline->gotoFrameAndPause(25);
    EXPECT_FLOAT_EQ(in.x(), 25);
    EXPECT_TRUE(flag->isVisible());
    h.step(30);
    EXPECT_FLOAT_EQ(in.x(), 25);
    in.timeline->gotoFrameAndPause(45);
    EXPECT_FALSE(flag->isVisible());

    EXPECT_FALSE(in.timeline->play("no_such_range", false));
    ASSERT_TRUE(in.timeline->play("stage2", false));
    EXPECT_FLOAT_EQ(in.x(), 40);
    h.step(60);
    EXPECT_FLOAT_EQ(in.x(), 80);
}

TEST(TimelinePlay, PlaysOnAChildOfTheInstanceAndSurvivesStopAllActions) {
    Harness h;
    h.runScene();
    Instance in = load(h);
    in.root->stopAllActions();
    // a timeline of the file run on the "holder" child finds "mark" below it
    LayoutTimeline* t = LayoutLoader::createTimeline("Node_Background_Main.csb");
    Node* holder = in.root->getChildByName("holder");
    holder->runAction(t);
    t->gotoFrameAndPlay(0, false);
    h.step(60);
    EXPECT_FLOAT_EQ(in.x(), 60);
    EXPECT_EQ(t->getEndFrame(), 120);
    // "flag" is not below "holder": untouched
    EXPECT_TRUE(in.root->getChildByName("flag")->isVisible());
}

TEST(TimelinePlay, AFrameChosenBeforeRunningShowsAtStartAndADeadNodeIsLeftAlone) {
    Harness h;
    h.runScene();
    writeLayoutFile(h, "Node_Background_Main.csb", kFile);
    RefPtr<Node> root(LayoutLoader::createNode("Node_Background_Main.csb"));
    RefPtr<LayoutTimeline> timeline(LayoutLoader::createTimeline("Node_Background_Main.csb"));
    timeline->gotoFrameAndPause(30);
    Node* mark = root->getChildByName("holder")->getChildByName("mark");
    EXPECT_FLOAT_EQ(mark->getPositionX(), 0);
    root->runAction(timeline.get());
    EXPECT_FLOAT_EQ(mark->getPositionX(), 30);
    EXPECT_EQ(timeline->getNode(), root.get());

    root = nullptr;  // the node dies while the game still holds its timeline
    h.step();
    EXPECT_EQ(timeline->getNode(), nullptr);
    timeline->gotoFrameAndPause(50);  // touches nothing (the sanitizer build checks)
    EXPECT_EQ(timeline->getCurrentFrame(), 50);
}

TEST(TimelinePlay, SpeedScalesTheFrameRate) {
    Harness h;
    h.runScene();
    Instance in = load(h);
    in.timeline->setTimeSpeed(0.5f);
    in.timeline->gotoFrameAndPlay(0, 120, false);
    h.step(60);
    EXPECT_FLOAT_EQ(in.x(), 30);
}

}  // namespace
}  // namespace engine
