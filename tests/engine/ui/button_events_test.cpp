// Widget touch events as a player produces them: press, slide, release, cancel, and the cases
// where the widget must not take the touch at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "support/Harness.h"

namespace engine::ui {
namespace {

using testsupport::Harness;
using Type = Widget::TouchEventType;

// The listeners capture this, so a Recorder has to stay at its address for as long as the widget
// can still deliver touches to it.
struct Recorder {
    std::vector<int> events;
    int clicks = 0;
    void attach(Widget* w) {
        // Types are kept as ints so that a whole run compares with a plain list. In the cases
        // below 0 is the press, 1 a move, 2 a release inside and 3 a cancel.
        w->addTouchEventListener([this](Ref*, Type t) { events.push_back(static_cast<int>(t)); });
        w->addClickEventListener([this](Ref*) { ++clicks; });
    }
};

// A 200 x 100 button centred at (360, 640).
Button* addButton(Node* parent) {
    auto* b = Button::create();
    // With its centre at (360, 640) the button covers x 260 to 460 and y 590 to 690; the touch
    // points below are chosen against these bounds.
    b->setContentSize(Size(200, 100));
    b->setPosition(Vec2(360, 640));
    parent->addChild(b);
    return b;
}

enum class Step { Down, Move, Up, Cancel };
struct Input {
    Step step;
    Vec2 at;
};

// events and clicks are the expected results, kept apart because a click is reported through its
// own listener; what labels a failing case.
struct Sequence {
    const char* what;
    std::vector<Input> inputs;
    std::vector<int> events;
    int clicks;
};

const Vec2 kInside(360, 640);
// 80 right of and 40 below the centre: near the corner, but still within the half sizes of 100 and
// 50.
const Vec2 kInside2(440, 600);
const Vec2 kOutside(360, 900);

// Where the finger lifts decides the result, not the path it took: sliding off still reports moves
// and coming back still clicks. A press that starts outside gives the button nothing, even if the
// release is inside.
TEST(ButtonEvents, SequencesReportEndedOnlyForAReleaseInside) {
    const Sequence cases[] = {
        {"tap", {{Step::Down, kInside}, {Step::Up, kInside}}, {0, 2}, 1},
        {"press, move inside, release",
         {{Step::Down, kInside}, {Step::Move, kInside2}, {Step::Up, kInside2}}, {0, 1, 2}, 1},
        {"press, slide off, release outside",
         {{Step::Down, kInside}, {Step::Move, kOutside}, {Step::Up, kOutside}}, {0, 1, 3}, 0},
        {"slide off and back, release inside",
         {{Step::Down, kInside}, {Step::Move, kOutside}, {Step::Move, kInside}, {Step::Up, kInside}},
         {0, 1, 1, 2}, 1},
        {"released outside without a move", {{Step::Down, kInside}, {Step::Up, kOutside}}, {0, 3}, 0},
        {"cancelled by the system", {{Step::Down, kInside}, {Step::Cancel, kInside}}, {0, 3}, 0},
        {"press outside, slide in, release inside",
         {{Step::Down, kOutside}, {Step::Move, kInside}, {Step::Up, kInside}}, {}, 0},
    };
    for (const auto& c : cases) {
        // A new harness for each case keeps a touch or highlight from carrying over into the next
        // one.
        Harness h;
        Scene* scene = h.runScene();
        Button* b = addButton(scene);
        Recorder r;
        r.attach(b);
        h.step();
        for (const auto& in : c.inputs) {
            switch (in.step) {
            case Step::Down: h.touchDown(in.at); break;
            case Step::Move: h.touchMove(in.at); break;
            case Step::Up: h.touchUp(in.at); break;
            case Step::Cancel: h.touchCancel(in.at); break;
            }
            // A frame passes after each input, so no two inputs fall into the same frame.
            h.step();
        }
        EXPECT_EQ(r.events, c.events) << c.what;
        EXPECT_EQ(r.clicks, c.clicks) << c.what;
        EXPECT_FALSE(b->isHighlighted()) << c.what;
    }
}

TEST(ButtonEvents, HighlightFollowsTheFingerAndShowsThePressedImage) {
    Harness h;
    Scene* scene = h.runScene();
    Button* b = addButton(scene);
    // the images need not exist for the look to be chosen; missing ones fall back to normal
    b->loadTextures("", "", "");
    h.step();
    // No frame is stepped between the touches and the checks, so the highlight has to change while
    // the touch itself is handled.
    h.touchDown(kInside);
    EXPECT_TRUE(b->isHighlighted());
    h.touchMove(kOutside);
    EXPECT_FALSE(b->isHighlighted());
    h.touchMove(kInside);
    EXPECT_TRUE(b->isHighlighted());
    h.touchUp(kInside);
    EXPECT_FALSE(b->isHighlighted());
}

// Each case changes one thing on a button that would otherwise take the tap. Even the press must
// go unreported, so the events are checked as well as the clicks.
TEST(ButtonEvents, NoTouchWhenTurnedOffDisabledHiddenOrOffScene) {
    struct Case {
        const char* what;
        void (*prepare)(Button*, Node* parent);
    } cases[] = {
        {"touch turned off", [](Button* b, Node*) { b->setTouchEnabled(false); }},
        {"disabled", [](Button* b, Node*) { b->setEnabled(false); }},
        {"hidden", [](Button* b, Node*) { b->setVisible(false); }},
        {"parent hidden", [](Button*, Node* parent) { parent->setVisible(false); }},
        {"removed", [](Button* b, Node*) { b->removeFromParent(); }},
    };
    for (const auto& c : cases) {
        Harness h;
        Scene* scene = h.runScene();
        // The extra node lets a case hide the button's parent without hiding the whole scene.
        Node* holder = Node::create();
        scene->addChild(holder);
        Button* b = addButton(holder);
        // The "removed" case takes the button out of its parent; this reference keeps b valid
        // until the release at the end of the loop.
        b->retain();
        Recorder r;
        r.attach(b);
        c.prepare(b, holder);
        h.step();
        h.tap(kInside);
        h.step();
        EXPECT_TRUE(r.events.empty()) << c.what;
        EXPECT_EQ(r.clicks, 0) << c.what;
        b->release();
    }
}

TEST(ButtonEvents, TouchTurnedBackOnWorksAndTheTopButtonSwallows) {
    Harness h;
    Scene* scene = h.runScene();
    Button* below = addButton(scene);
    Button* above = addButton(scene);  // added later: drawn on top
    Recorder rb, ra;
    rb.attach(below);
    ra.attach(above);
    // Turning touch off and on again must leave the upper button first in line for the tap.
    above->setTouchEnabled(false);
    above->setTouchEnabled(true);
    h.step();
    h.tap(kInside);
    EXPECT_EQ(ra.clicks, 1);
    EXPECT_EQ(rb.clicks, 0);

    // The counts run on from the first tap: the upper button goes from 1 to 2, and the lower one
    // gets its first click now that the touch is passed on.
    above->setSwallowTouches(false);
    h.tap(kInside);
    EXPECT_EQ(ra.clicks, 2);
    EXPECT_EQ(rb.clicks, 1);
}

TEST(ButtonEvents, AHandlerMayRemoveItsButton) {
    Harness h;
    Scene* scene = h.runScene();
    Button* b = addButton(scene);
    int clicks = 0;
    b->addTouchEventListener([](Ref* sender, Type t) {
        // The button leaves the scene in the middle of its own touch handling, yet the click must
        // still be counted, so it has to outlive the removal until its listeners have run.
        if (t == Type::ENDED) static_cast<Node*>(sender)->removeFromParent();
    });
    b->addClickEventListener([&](Ref*) { ++clicks; });
    h.step();
    h.tap(kInside);  // must not touch freed memory (the sanitizer build checks)
    h.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST(ButtonEvents, HitTestFollowsTheWorldTransform) {
    Harness h;
    Scene* scene = h.runScene();
    Node* parent = Node::create();
    parent->setPosition(Vec2(100, 0));
    parent->setScale(0.5f);
    scene->addChild(parent);
    Button* b = addButton(parent);  // centre at (100 + 180, 320) in the scene, 100 x 50
    Recorder r;
    r.attach(b);
    h.step();
    h.tap(Vec2(360, 640));  // where it would be without the parent
    EXPECT_EQ(r.clicks, 0);
    // (325, 340) is 45 right of and 20 above the scaled centre, just inside the half sizes of 50
    // and 25. A hit test that ignored the parent's scale or offset would miss it.
    h.tap(Vec2(280 + 45, 320 + 20));
    EXPECT_EQ(r.clicks, 1);
}

}  // namespace
}  // namespace engine::ui
