// Transforms, space conversion, bounding boxes, cascaded opacity and colour.
#include <gtest/gtest.h>

#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

// Compares within a tolerance, because rotation and scaling in floating point rarely give exact
// results. The labels tell which axis was off.
void expectNear(const Vec2& a, const Vec2& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << "x";
    EXPECT_NEAR(a.y, b.y, 1e-3) << "y";
}

TEST(NodeGeometry, PositionIsWhereTheAnchorSits) {
    Harness h;
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    // Half of 100 by 50 is (50, 25), so the content's lower left corner lands at (200 - 50, 300 -
    // 25) = (150, 275).
    n->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    n->setPosition(200, 300);
    expectNear(n->convertToWorldSpace(Vec2(0, 0)), Vec2(150, 275));
    expectNear(n->convertToWorldSpace(Vec2(50, 25)), Vec2(200, 300));
    EXPECT_EQ(n->getBoundingBox(), Rect(150, 275, 100, 50));
    // From here the position places the lower left corner of the content and no longer the anchor.
    n->setIgnoreAnchorPointForPosition(true);
    expectNear(n->convertToWorldSpace(Vec2(0, 0)), Vec2(200, 300));
}

TEST(NodeGeometry, RotationIsClockwiseAndScaleIsAboutTheAnchor) {
    Harness h;
    Node* n = Node::create();
    n->setContentSize(Size(10, 10));
    n->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    n->setPosition(100, 100);
    n->setRotation(90);
    // the right-hand middle of the content (local +x) points down after a clockwise quarter turn
    expectNear(n->convertToWorldSpace(Vec2(10, 5)), Vec2(100, 95));
    // The rotation is undone first, so that the scale is checked on its own.
    n->setRotation(0);
    n->setScale(2.0f, 3.0f);
    // The corner lies (5, 5) from the anchor. Scaled by 2 and 3 that becomes (10, 15), giving
    // (110, 115). The box is likewise 20 by 30 around (100, 100), so it starts at (90, 85).
    expectNear(n->convertToWorldSpace(Vec2(10, 10)), Vec2(110, 115));
    EXPECT_EQ(n->getBoundingBox(), Rect(90, 85, 20, 30));
}

TEST(NodeGeometry, WorldAndNodeSpaceRoundTripThroughNestedTransforms) {
    Harness h;
    Node* outer = Node::create();
    outer->setPosition(50, 60);
    outer->setRotation(30);
    outer->setScale(1.5f);
    Node* inner = Node::create();
    inner->setContentSize(Size(40, 40));
    inner->setAnchorPoint(Vec2(0.25f, 0.75f));
    inner->setPosition(-20, 10);
    inner->setRotation(-75);
    outer->addChild(inner);
    // The last two points lie outside the 40 by 40 content: conversion is plain geometry and does
    // not clip to the node.
    for (Vec2 p : {Vec2(0, 0), Vec2(13, -7), Vec2(400, 900)}) {
        expectNear(inner->convertToNodeSpace(inner->convertToWorldSpace(p)), p);
    }
    // AR variants measure from the anchor point
    expectNear(inner->convertToWorldSpaceAR(Vec2::ZERO), outer->convertToWorldSpace(inner->getPosition()));
    // The inner node's position is given in the outer node's space, so the outer node has to
    // convert it to world space. That point is the inner anchor, hence zero.
    expectNear(inner->convertToNodeSpaceAR(outer->convertToWorldSpace(inner->getPosition())), Vec2::ZERO);
}

TEST(NodeGeometry, HitTestUsesTheContentRectangleInWorldSpace) {
    Harness h;
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    Node* button = Node::create();
    button->setContentSize(Size(80, 40));
    button->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The button sits on the parent's origin, so its rectangle spans 60 to 140 across and 80 to
    // 120 up. The points tested next lie one unit inside the corner and one unit outside the right
    // edge.
    parent->addChild(button);
    EXPECT_TRUE(button->hitTest(Vec2(100, 100)));
    EXPECT_TRUE(button->hitTest(Vec2(139, 119)));
    EXPECT_FALSE(button->hitTest(Vec2(141, 100)));
    button->setScale(0.0f);  // a node scaled to nothing is hit nowhere sensible, and must not crash
    // A scale of zero has no inverse to map the point back with. The result is left unchecked on
    // purpose, as only returning normally matters.
    button->hitTest(Vec2(100, 100));
}

TEST(NodeGeometry, OpacityAndColourCascadeUnlessTurnedOff) {
    Harness h;
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64. The leaf is fully
    // opaque itself, so it shows the same 64 as its parent.
    root->setOpacity(128);
    mid->setOpacity(128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    EXPECT_EQ(mid->getDisplayedOpacity(), 64);
    root->setColor(Color3B(255, 0, 128));
    leaf->setColor(Color3B(128, 255, 255));
    // Colours multiply per channel: 255 * 128 / 255 is 128 for red, green is wiped out by the
    // root's 0, and blue is 128 * 255 / 255.
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(128, 0, 128));
    // The flag on the middle node governs what it passes down. The leaf falls back to its own 255,
    // and below to its own colour.
    mid->setCascadeOpacityEnabled(false);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    mid->setCascadeColorEnabled(false);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(128, 255, 255));
}

TEST(AffineTransform, ConcatAppliesFirstThenSecondAndInverseUndoes) {
    AffineTransform move = AffineTransform::translation(10, 0);
    AffineTransform scale = AffineTransform::scaling(2, 2);
    // Moving first gives (1 + 10) * 2 = 22, while scaling first gives 1 * 2 + 10 = 12. The order
    // of the arguments is the order of application.
    expectNear(concat(move, scale).apply(Vec2(1, 1)), Vec2(22, 2));
    expectNear(concat(scale, move).apply(Vec2(1, 1)), Vec2(12, 2));
    // Combines scale, rotation and move, so the inverse has to undo all three in reverse order.
    AffineTransform t = concat(concat(scale, AffineTransform::rotation(0.7f)), move);
    expectNear(t.inverse().apply(t.apply(Vec2(3, -4))), Vec2(3, -4));
}

}  // namespace
