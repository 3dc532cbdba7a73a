// Board cells, pieces and the popup routine as nodes in the headless harness.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "puzzle/ObjJewel.h"
#include "puzzle/ObjMode.h"
#include "puzzle/PuzzleGlobals.h"
#include "puzzle/SharedRandom.h"
#include "screens/LayerBase.h"
#include "state/EngineGlueTesting.h"
#include "state/uiData.h"
#include "support/Harness.h"

namespace {

using namespace engine;

class Nodes : public ::testing::Test {
protected:
    // The harness comes first because it supplies the writable directory. The old uiData instance
    // is dropped and the static defaults restored before a new one is made, so that settings such
    // as the 8 x 8 size can't leak in from another test.
    void SetUp() override {
        harness = std::make_unique<testsupport::Harness>();
        glue::testing::setAssetRoot(POLYBLOCK_ASSETS_DIR);
        glue::testing::setWritableDir(harness->writableDir());
        uiData::destroyInstance();
        uiData::restoreDefaults();
        uiData::getInstance();
        scene = harness->runScene();
    }
    void TearDown() override {
        // Replaces the scene and runs a step while the harness still exists, so that nodes go
        // before the state they use. COLOR_BASE is static and would otherwise carry over to the
        // next test; the harness itself goes last.
        harness->runScene(nullptr);
        harness->step();
        ObjMode::COLOR_BASE = 0;
        uiData::destroyInstance();
        uiData::restoreDefaults();
        harness.reset();
    }
    std::unique_ptr<testsupport::Harness> harness;
    // Comes from the harness and is not owned here; TearDown replaces the scene, so the pointer is
    // good only during the test.
    Scene* scene = nullptr;
};

TEST_F(Nodes, ShapeColoursFollowTheRoundsBase) {
    ObjMode::COLOR_BASE = 5;
    // The colour is (shape + base) % 6 + 1, which keeps it in 1 to 6: with base 5, shape 0 gives 6
    // and shape 1 wraps round to 1.
    EXPECT_EQ(ObjMode::getColorId(0), 6);
    EXPECT_EQ(ObjMode::getColorId(1), 1);
    ObjMode::COLOR_BASE = 0;
    EXPECT_EQ(ObjMode::getColorId(5), 6);
    EXPECT_EQ(ObjMode::getColorId(6), 1);
    ObjMode* piece = ObjMode::create(3, -1, 0);
    // With three arguments the second is the colour: -1 takes the one that belongs to the shape,
    // while 2 is used as it is. With two arguments, as in the tests below, the second is the
    // diamond mask.
    EXPECT_EQ(piece->colorId, ObjMode::getColorId(3));
    EXPECT_EQ(ObjMode::create(3, 2, 0)->colorId, 2);
}

TEST_F(Nodes, ARandomDiamondMaskHasExactlyOneCell) {
    // A fixed seed makes the random masks the same in each run.
    puzzle::seedSharedTwister(5);
    for (int shape : {0, 3, 18, 38}) {
        const int n = static_cast<int>(uiData::getInstance()->modeShapes[shape].size());
        for (int i = 0; i < 20; ++i) {
            ObjMode* p = ObjMode::create(shape, -1);
            ASSERT_TRUE(p);
            EXPECT_EQ(__builtin_popcount(p->diamondMask), 1);
            // Bit k stands for cell k, so a mask below 1 << n can't point past the last cell of
            // the shape. A diamond cell shows the look 7 above the plain colour.
            EXPECT_LT(p->diamondMask, 1 << n);
            for (int k = 0; k < n; ++k)
                EXPECT_EQ(p->cellLooks()[k], (p->diamondMask >> k) & 1 ? p->colorId + 7 : p->colorId);
        }
        // A mask of 0 means no diamond at all; only -1 asks for a random one.
        EXPECT_EQ(ObjMode::create(shape, 0)->diamondMask, 0);
    }
}

TEST_F(Nodes, PieceStartsInvisibleAndDimsItsCells) {
    ObjMode* p = ObjMode::create(9, 1 << 2);
    EXPECT_FLOAT_EQ(p->getScale(), 0.0f);
    ASSERT_EQ(p->cellPictures().size(), 4u);
    EXPECT_EQ(p->cellLooks()[2], p->colorId + 7);
    // Dimming replaces the look of each cell with 20 and shows its grey overlay, so the diamond
    // look set at creation is lost here.
    p->setJewelsBright(false);
    EXPECT_FALSE(p->isBright);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(p->cellLooks()[i], 20);
        EXPECT_TRUE(p->greyOverlays()[i]->isVisible());
        EXPECT_EQ(p->greyOverlays()[i]->getName(), "grey");
    }
    p->setJewelsBright(true);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(p->cellLooks()[i], p->colorId);  // the diamond look does not come back
        EXPECT_FALSE(p->greyOverlays()[i]->isVisible());
    }
}

TEST_F(Nodes, CellsOfThePieceSitOnThePitchAroundTheCentre) {
    // shape 3: a bar of three (0,0) (0,1) (0,2), centred: offsetX -1
    ObjMode* p = ObjMode::create(3, 0);
    ASSERT_EQ(p->cellPictures().size(), 3u);
    // The pitch is 67, so the three cells lie at -67, 0 and 67 around the piece's own position.
    EXPECT_FLOAT_EQ(p->cellPictures()[0]->getPositionX(), -67.0f);
    EXPECT_FLOAT_EQ(p->cellPictures()[2]->getPositionX(), 67.0f);
    scene->addChild(p);
    p->setPosition(Vec2(300, 400));
    // A piece starts at scale 0, which would put all its cells on the piece's own position. At
    // full size the first cell is at 300 - 67 = 233.
    p->setScale(1.0f);
    EXPECT_NEAR(p->getJewelPosition().x, 233.0f, 1e-3);
    EXPECT_NEAR(p->getJewelPosition().y, 400.0f, 1e-3);
    // The offset (-67, 0) turns into (0, 67), so the first cell moves to y = 400 + 67.
    p->setRotation(90);  // clockwise: the first cell goes above the centre
    EXPECT_NEAR(p->getJewelPosition().x, 300.0f, 1e-3);
    EXPECT_NEAR(p->getJewelPosition().y, 467.0f, 1e-3);
}

TEST_F(Nodes, SmallBoardCellsAreDrawnLarger) {
    // Has to be set before the piece is created, as the size is static and the cells take their
    // scale from it.
    uiData::engineCol = uiData::engineRow = 8;
    ObjMode* p = ObjMode::create(1, 0);
    EXPECT_FLOAT_EQ(p->cellPictures()[0]->getScale(), 1.2f);
    // The argument is relative to the board's own cell scale: 1.0 gives 1.2 here, not a cell
    // shrunk to 1.0.
    p->setJewelsScale(1.0f);
    EXPECT_FLOAT_EQ(p->cellPictures()[0]->getScale(), 1.2f);
    ObjJewel cell;
    cell.setIdImmediate(3, false);
    EXPECT_FLOAT_EQ(cell.picture()->getScale(), 1.2f);
}

TEST_F(Nodes, CellPreviewShiftAndFlyOff) {
    ObjJewel cell;
    scene->addChild(cell.picture());
    cell.setXY(200, 300);
    // Clearing a shift that was never applied must not move the cell, or repeated clears would
    // make it drift. The shift itself is one unit left and one up.
    cell.setShadowXY(false, false);  // never shifted: stays
    EXPECT_EQ(cell.picture()->getPosition(), Vec2(200, 300));
    cell.setShadowXY(true, false);
    EXPECT_EQ(cell.picture()->getPosition(), Vec2(199, 301));
    cell.setShadowXY(false, false);
    EXPECT_EQ(cell.picture()->getPosition(), Vec2(200, 300));

    // The id changes at once and only the picture is animated, growing from 0.1 to full size. Game
    // logic can therefore read cellId without waiting.
    cell.setID(4, true, 1);
    EXPECT_EQ(cell.cellId, 4);
    EXPECT_EQ(cell.shadowId, 0);
    EXPECT_FLOAT_EQ(cell.picture()->getScale(), 0.1f);
    harness->stepSeconds(0.35f);
    EXPECT_FLOAT_EQ(cell.picture()->getScale(), 1.0f);
    EXPECT_EQ(cell.look(), 4);

    cell.isDiamond = true;
    // The cell is free for the rules at once, while its picture still flies in the old colour,
    // raised to 1009 to pass over its neighbours.
    cell.setDisExp(1);
    EXPECT_EQ(cell.cellId, 0);
    EXPECT_FALSE(cell.isDiamond);
    EXPECT_EQ(cell.look(), 4);  // flies off in the colour it had
    EXPECT_EQ(cell.picture()->getLocalZOrder(), 1009);
    harness->step(5);
    EXPECT_NE(cell.picture()->getPosition(), Vec2(200, 300));
    harness->stepSeconds(0.8f);
    // After the flight the same picture is back at its place, empty and at its old depth, ready
    // for the next block.
    EXPECT_EQ(cell.picture()->getPosition(), Vec2(200, 300));
    EXPECT_EQ(cell.look(), 0);
    EXPECT_EQ(cell.picture()->getLocalZOrder(), 0);
    // The cell is local to the test, so its picture is taken out of the scene before the cell
    // goes.
    cell.picture()->removeFromParent();
}

TEST_F(Nodes, PopupOverADimmingLayerAndClosingIt) {
    Node* popup = Node::create();
    showPopupWindow(scene, popup, 0.5f);
    EXPECT_EQ(popup->getTag(), kPopupTag);
    EXPECT_EQ(popup->getLocalZOrder(), kPopupZ);
    EXPECT_FLOAT_EQ(popup->getScale(), 0.0f);
    // The backdrop is a child of the scene beside the popup, not of the popup, so closing has to
    // remove both.
    Node* backdrop = scene->getChildByName(kPopupBackdropName);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getLocalZOrder(), kPopupBackdropZ);
    EXPECT_EQ(backdrop->getContentSize(), Director::getInstance()->getVisibleSize());
    harness->stepSeconds(0.55f);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.0f);

    // the backdrop takes touches away from what lies below
    bool below = false;
    auto* listener = EventListenerTouchOneByOne::create();
    // The assignment also returns true, which claims the touch.
    listener->onTouchBegan = [&below](Touch*, Event*) { return below = true; };
    Node* under = Node::create();
    scene->addChild(under, 1);
    // Scene graph priority offers a touch to the topmost node first, so the backdrop gets it
    // before this node at depth 1.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, under);
    harness->tap(Vec2(100, 100));
    EXPECT_FALSE(below);

    closePopupWindow(popup);
    EXPECT_EQ(scene->getChildByName(kPopupBackdropName), nullptr);
    EXPECT_EQ(scene->getChildByTag(kPopupTag), nullptr);
    // The same tap now arrives, which proves that the listener worked all along and that the
    // backdrop was what held the first tap back. No step is needed after closing.
    harness->tap(Vec2(100, 100));
    EXPECT_TRUE(below);
}

TEST_F(Nodes, ComponentsPopInOneAfterAnother) {
    Node* a = Node::create();
    Node* c = Node::create();
    scene->addChild(a);
    scene->addChild(c);
    // The empty entry is skipped but keeps its turn, so the third node starts two turns after the
    // first.
    Node* nodes[3] = {a, nullptr, c};
    fadeOutComponents(3, nodes);
    EXPECT_FLOAT_EQ(a->getScale(), 0.0f);
    // Just before the first node's start: despite its name, the routine hides the nodes at once
    // and then lets them grow to full size.
    harness->stepSeconds(0.45f);
    EXPECT_FLOAT_EQ(a->getScale(), 0.0f);
    harness->stepSeconds(0.35f);  // 0.8 s: the first has popped
    EXPECT_FLOAT_EQ(a->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(c->getScale(), 0.0f);
    harness->stepSeconds(0.5f);  // 1.3 s: the third started at 1.0 s and ran 0.25 s
    EXPECT_FLOAT_EQ(c->getScale(), 1.0f);

    Node* n = Node::create();
    scene->addChild(n);
    // Sets the anchor to the middle and adds the offset to the centre of the visible area, so the
    // result doesn't depend on the anchor the node had.
    centerNode(n, Vec2(10, -20));
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0.5f, 0.5f));
    const Size v = Director::getInstance()->getVisibleSize();
    EXPECT_EQ(n->getPosition(), Vec2(v.width / 2 + 10, v.height / 2 - 20));
    // Also hides first and then grows, here over the 0.2 s given, with no start delay that would
    // keep it from full size at 0.25 s.
    fadeOutRootNode(n, 0.2f);
    EXPECT_FLOAT_EQ(n->getScale(), 0.0f);
    harness->stepSeconds(0.25f);
    EXPECT_FLOAT_EQ(n->getScale(), 1.0f);
}

}  // namespace
