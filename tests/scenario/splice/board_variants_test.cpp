// The splice board on both main-board variants: the same 67-point pitch for the board cells
// and the pieces, every figure on screen and clear of the tray, and play by touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SpliceDriver.h"
#include "splice/SpliceBoard.h"
#include "splice/SpliceObjJewel.h"
#include "splice/SpliceObjMode.h"
#include "state/uiData.h"

namespace {

using splicetest::SpliceDriver;
using splicetest::SpliceDriverOptions;

// The levels whose figures reach farthest: the tallest and widest, and level 350.
std::vector<int> farReachingLevels() {
    const auto& levels = uiData::getInstance()->spliceLevels;
    std::vector<int> order(levels.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    auto extent = [&](int i) {
        int r1 = 0, c1 = 0, c0 = 99;
        const auto& grid = levels[static_cast<std::size_t>(i)].DataArray_;
        for (std::size_t r = 0; r < grid.size(); ++r)
            for (std::size_t c = 0; c < grid[r].size(); ++c)
                if (grid[r][c] != 0) {
                    r1 = std::max(r1, static_cast<int>(r));
                    c1 = std::max(c1, static_cast<int>(c));
                    c0 = std::min(c0, static_cast<int>(c));
                }
        return r1 * 100 + (c1 - c0);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return extent(a) > extent(b); });
    order.resize(4);
    order.push_back(349);
    return order;
}

TEST(SpliceBoardVariants, TheBoardKeepsItsPitchAndStaysClearOfTheTray) {
    std::vector<int> levels;
    {
        SpliceDriver probe(0);  // the shipped level file
        levels = farReachingLevels();
    }
    for (bool small : {false, true}) {
        for (int level : levels) {
            SCOPED_TRACE(std::string(small ? "8 x 8" : "10 x 10") + " level " + std::to_string(level + 1));
            SpliceDriver game(SpliceDriverOptions{.level = level, .smallBoard = small});
            LayerSplice* layer = game.layer();
            ASSERT_NE(layer, nullptr);
            const engine::Rect tray = layer->trayImage()->getBoundingBox();
            const float trayTop = layer->trayImage()->getParent()->convertToWorldSpace({0, tray.getMaxY()}).y;
            const SpliceBoard& board = layer->round().board();
            for (int r = 0; r < board.rows(); ++r) {
                for (int c = 0; c < board.cols(); ++c) {
                    const int id = board.id(r, c);
                    if (id == 0) continue;
                    engine::Node* node = uiData::bgobjmap[r][c]->getNode();
                    const engine::Vec2 at = node->getPosition();
                    EXPECT_NEAR(at.x, uiData::engineStarX + c * kSplicePitch, 1.f) << r << "," << c;
                    EXPECT_NEAR(at.y, uiData::engineStarY - r * kSplicePitch, 1.f) << r << "," << c;
                    EXPECT_FLOAT_EQ(node->getScale(), 1.f);
                    if (id >= 10) continue;  // a frame tile may be cut by the screen edge
                    const float half = kSplicePitch / 2;
                    EXPECT_GE(at.x - half, 0.f) << r << "," << c;
                    EXPECT_LE(at.x + half, 720.f) << r << "," << c;
                    EXPECT_GE(at.y - half, trayTop) << "figure cell " << r << "," << c << " under the tray";
                }
            }
            // piece cells sit a pitch apart, at the board cells' size
            SpliceObjMode* piece = layer->piece(0);
            ASSERT_NE(piece, nullptr);
            const auto& cells = piece->cells();
            const auto& shape = piece->shapeCells();
            for (std::size_t k = 1; k < cells.size(); ++k) {
                EXPECT_FLOAT_EQ(cells[k]->getPosition().x - cells[0]->getPosition().x,
                                (shape[k].col - shape[0].col) * kSplicePitch);
                EXPECT_FLOAT_EQ(cells[0]->getPosition().y - cells[k]->getPosition().y,
                                (shape[k].row - shape[0].row) * kSplicePitch);
            }
            piece->setJewelsScale(1.f);
            EXPECT_FLOAT_EQ(cells[0]->getScale(), 1.f);

            game.solveFromSolution();
            EXPECT_TRUE(layer->isFinished());
            EXPECT_EQ(layer->round().board().openCount(), 0);
        }
    }
}

}  // namespace
