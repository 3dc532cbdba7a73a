// Splice pieces and board cells as nodes: cell layout around the shape's centre, the pooled
// cell nodes, opacity of ghosts, hit squares and the 8 x 8 cell scale.
#include <gtest/gtest.h>

#include <memory>

#include "engine/FileUtils.h"
#include "engine/ui/LayoutTimeline.h"
#include "splice/SpliceObjJewel.h"
#include "splice/SpliceObjMode.h"
#include "state/uiData.h"
#include "support/Harness.h"

namespace {

// Swaps the global shape table and cell pool for small known ones and puts the originals back
// afterwards, so a test may build pieces from shapes 0 and 1 without touching real data. The pool
// starts empty; a test calls fillPool for the nodes it wants.
class SplicePieces : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<testsupport::Harness>();
        engine::FileUtils::getInstance()->addSearchPath("res");
        auto& shapes = uiData::getInstance()->spliceShapes;
        saved = shapes;
        // Shape 0 is two cells side by side, shape 1 three cells in a column, and shape 2 has no
        // cells.
        shapes = {shape({{0, 0}, {0, 1}}), shape({{0, 0}, {1, 0}, {2, 0}}), {}};
        savedPool = uiData::moduleMap;
        uiData::moduleMap.clear();
        uiData::moduleIdx = 0;
    }
    void TearDown() override {
        // moduleMap holds raw pointers with one reference each from fillPool, so they must be
        // released before the saved pool overwrites them.
        for (engine::Node* node : uiData::moduleMap) node->release();
        uiData::moduleMap = savedPool;
        uiData::moduleIdx = 0;
        uiData::getInstance()->spliceShapes = saved;
        uiData::engineCol = 10;
        harness.reset();
    }
    static ShapeCells shape(std::initializer_list<std::pair<int, int>> cells) {
        ShapeCells out;
        int minR = 0, maxR = 0, minC = 0, maxC = 0;
        for (auto [r, c] : cells) {
            minR = std::min(minR, r), maxR = std::max(maxR, r), minC = std::min(minC, c),
            maxC = std::max(maxC, c);
        }
        // Offsets are in cell pitches, and y grows upwards while rows count down. For the
        // three-cell column the rows run 0 to 2, giving a y offset of 1, so row 0 lands one pitch
        // above the centre. The bounds start at 0, so a shape must have cells in row 0 and column
        // 0 to be centred properly.
        for (auto [r, c] : cells) out.push_back({r, c, -(minC + maxC) / 2.0f, (minR + maxR) / 2.0f});
        return out;
    }
    void fillPool(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Node* node = createSpliceCellNode(1, nullptr);
            // The vector does not own its nodes; this reference keeps them alive between pieces,
            // and TearDown gives it back.
            node->retain();
            uiData::moduleMap.push_back(node);
        }
    }

    std::unique_ptr<testsupport::Harness> harness;
    ShapeTable saved;
    std::vector<engine::Node*> savedPool;
};

TEST_F(SplicePieces, CellsAreLaidOutAroundTheShapeCentre) {
    fillPool(10);
    const float p = uiData::engineSpaceW;
    engine::RefPtr<SpliceObjMode> domino = SpliceObjMode::create(0, 3, 0);
    ASSERT_TRUE(domino);
    ASSERT_EQ(domino->cells().size(), 2u);
    EXPECT_FLOAT_EQ(domino->cells()[0]->getPositionX(), -p / 2);
    EXPECT_FLOAT_EQ(domino->cells()[1]->getPositionX(), p / 2);
    EXPECT_FLOAT_EQ(domino->cells()[1]->getPositionY(), 0.f);
    EXPECT_FLOAT_EQ(domino->getScale(), 0.f);  // the caller pops it in

    engine::RefPtr<SpliceObjMode> bar = SpliceObjMode::create(1, 2, 0);
    EXPECT_FLOAT_EQ(bar->cells()[0]->getPositionY(), p);  // the first cell is the top one
    EXPECT_FLOAT_EQ(bar->cells()[1]->getPositionY(), 0.f);
    EXPECT_FLOAT_EQ(bar->cells()[2]->getPositionY(), -p);

    // the reference cell and the hit squares, in the world
    bar->setScale(1.f);
    bar->setPosition(200.f, 300.f);
    EXPECT_FLOAT_EQ(bar->getJewelPosition().x, 200.f);
    EXPECT_FLOAT_EQ(bar->getJewelPosition().y, 300.f + p);
    // A hit square reaches half a pitch from its cell's centre: one point inside that edge hits,
    // one point outside misses. The last probe is two pitches below the centre, past the bottom
    // cell's edge at one and a half.
    EXPECT_TRUE(bar->containsPoint({200.f + p / 2 - 1, 300.f - p}));
    EXPECT_FALSE(bar->containsPoint({200.f + p / 2 + 1, 300.f - p}));
    EXPECT_FALSE(bar->containsPoint({200.f, 300.f - 2 * p}));

    // an unknown or empty shape makes no piece
    EXPECT_EQ(SpliceObjMode::create(7, 1, 0), nullptr);
    EXPECT_EQ(SpliceObjMode::create(-1, 1, 0), nullptr);
}

TEST_F(SplicePieces, ColourFromTheLevelBaseWhenNoneIsGiven) {
    fillPool(4);
    SpliceObjMode::COLOR_BASE = 4;
    engine::RefPtr<SpliceObjMode> piece = SpliceObjMode::create(1, -1, 0);
    // Shape 1 with base 4 gives 5 % 6 + 1 = 6; the formula keeps colours within 1 to 6.
    EXPECT_EQ(piece->colorId, (1 + 4) % 6 + 1);
}

TEST_F(SplicePieces, PoolNodesComeBackInTurnButNeverFromALivePiece) {
    fillPool(3);
    engine::Node* first = uiData::moduleMap[0];
    {
        engine::RefPtr<SpliceObjMode> ghost = SpliceObjMode::create(0, 1, 0);
        ghost->setOpacity(static_cast<unsigned char>(150));
        // The first piece takes pool nodes 0 and 1, which leaves the turn at node 2 for the next
        // one.
        EXPECT_EQ(ghost->cells()[0], first);
    }
    harness->step();  // the release pool lets the ghost go
    // a destroyed ghost leaves its nodes faded until the next piece takes them
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->getOpacity(), 150);

    engine::RefPtr<SpliceObjMode> a = SpliceObjMode::create(1, 1, 0);  // pool nodes 2, 0, 1
    EXPECT_EQ(a->cells()[1], first);
    // Taking a node from the pool has to restore full opacity, or a new piece would inherit the
    // ghost's 150.
    EXPECT_EQ(first->getOpacity(), 255);
    // the pool is all in use: the next piece gets fresh nodes instead of stealing a's
    engine::RefPtr<SpliceObjMode> b = SpliceObjMode::create(0, 1, 0);
    for (engine::Node* cell : b->cells()) EXPECT_EQ(cell->getParent(), b.get());
    for (engine::Node* cell : a->cells()) EXPECT_EQ(cell->getParent(), a.get());
    EXPECT_EQ(a->cells().size(), 3u);
}

TEST_F(SplicePieces, CellsKeepTheSplicePitchAndScaleInTheSmallBoardVariant) {
    fillPool(4);
    uiData::engineCol = 8;
    uiData::engineSpaceW = uiData::engineSpaceH = 84.f;
    engine::RefPtr<SpliceObjMode> piece = SpliceObjMode::create(0, 1, 0);
    // The pitch changes only after the piece is built. Cells at plus and minus 33.5 are half of
    // 67, whereas following the 84 in force at creation would have given 42.
    uiData::engineSpaceW = uiData::engineSpaceH = 67.f;
    EXPECT_FLOAT_EQ(piece->cells()[0]->getPosition().x, -33.5f);
    EXPECT_FLOAT_EQ(piece->cells()[1]->getPosition().x, 33.5f);
    piece->setJewelsScale(1.f);
    EXPECT_FLOAT_EQ(piece->cells()[0]->getScale(), 1.f);
}

TEST_F(SplicePieces, BoardCellShowsItsIdAtItsCentre) {
    SpliceObjJewel cell;
    EXPECT_EQ(cell.cellId, 1);
    ASSERT_TRUE(cell.timeline);
    // The timeline frame is five times the id: id 1 shows frame 5, and id 52 below shows frame
    // 260.
    EXPECT_EQ(cell.timeline->getCurrentFrame(), 5);
    cell.setXY(120, 640);
    // Scale, position and z order are all disturbed first, so the checks below prove that
    // setIdImmediate resets each of them and takes the position from setXY.
    cell.getNode()->setScale(2.f);
    cell.getNode()->setPosition(0, 0);
    cell.getNode()->setLocalZOrder(7);
    cell.setIdImmediate(52);
    EXPECT_EQ(cell.cellId, 52);
    EXPECT_EQ(cell.timeline->getCurrentFrame(), 260);
    EXPECT_FLOAT_EQ(cell.getNode()->getScale(), 1.f);
    EXPECT_EQ(cell.getNode()->getLocalZOrder(), 0);
    EXPECT_FLOAT_EQ(cell.getNode()->getPositionX(), 120.f);
    EXPECT_FLOAT_EQ(cell.getNode()->getPositionY(), 640.f);
}

}  // namespace
