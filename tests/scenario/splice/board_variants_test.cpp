// The splice board on both main-board variants and on every screen shape from 9:16 to 3:4: one
// pitch for the board cells and the pieces, every figure on screen, clear of the tray and of the
// score panel's labels, and play by touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SpliceDriver.h"
#include "engine/Director.h"
#include "splice/SpliceBoard.h"
#include "splice/SpliceFit.h"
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

struct Screen {
    const char* name;
    int width;
    int height;
    engine::ResolutionPolicy policy;
};
// The game keeps the whole design width up to 3:5 and the whole height beyond; a 3:4 screen
// that keeps the width (720 x 960 visible) is the shortest space the board can meet.
constexpr Screen kScreens[] = {
    {"720x1280", 720, 1280, engine::ResolutionPolicy::FIXED_WIDTH},
    {"1080x1800", 1080, 1800, engine::ResolutionPolicy::FIXED_WIDTH},
    {"1536x2048", 1536, 2048, engine::ResolutionPolicy::FIXED_HEIGHT},
    {"1536x2048 width kept", 1536, 2048, engine::ResolutionPolicy::FIXED_WIDTH},
};

// The world box of a node.
engine::Rect worldBox(engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    engine::Node* parent = node->getParent();
    const engine::Vec2 lo = parent->convertToWorldSpace({box.getMinX(), box.getMinY()});
    const engine::Vec2 hi = parent->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

TEST(SpliceBoardVariants, TheBoardFitsBetweenTheTrayAndThePanelAndPlaysByTouch) {
    std::vector<int> levels;
    {
        SpliceDriver probe(0);  // the shipped level file
        levels = farReachingLevels();
    }
    for (const Screen& screen : kScreens) {
        for (bool small : {false, true}) {
            for (int level : levels) {
                SCOPED_TRACE(std::string(screen.name) + (small ? " 8 x 8" : " 10 x 10") + " level " +
                             std::to_string(level + 1));
                SpliceDriver game(SpliceDriverOptions{.level = level,
                                                      .smallBoard = small,
                                                      .frameWidth = screen.width,
                                                      .frameHeight = screen.height,
                                                      .policy = screen.policy});
                LayerSplice* layer = game.layer();
                ASSERT_NE(layer, nullptr);
                const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
                const bool shortOfRoom = visible.height < 1000.f;  // the 720 x 960 view only
                EXPECT_EQ(layer->boardScale() < 1.f, shortOfRoom);
                const float pitch = layer->boardPitch();
                EXPECT_FLOAT_EQ(pitch, kSplicePitch * layer->boardScale());

                const float trayTop = worldBox(layer->trayImage()).getMaxY();
                engine::Node* bg = testsupport::Harness::findDescendant(layer, "bg");
                ASSERT_NE(bg, nullptr);
                float labelsBottom = visible.height;
                for (const char* name : {"Panel_score/Level/word_level", "Panel_score/Level/Level_number",
                                         "Panel_score/score_bg_best"}) {
                    engine::Node* label = testsupport::Harness::find(bg, name);
                    ASSERT_NE(label, nullptr) << name;
                    labelsBottom = std::min(labelsBottom, worldBox(label).getMinY());
                }
                const float panelBottom = worldBox(testsupport::Harness::find(bg, "Panel_score")).getMinY();

                const SpliceBoard& board = layer->round().board();
                const float reach = pitch / 2 + kSpliceFrameReach * layer->boardScale();
                for (int r = 0; r < board.rows(); ++r) {
                    for (int c = 0; c < board.cols(); ++c) {
                        const int id = board.id(r, c);
                        if (id == 0) continue;
                        engine::Node* node = uiData::bgobjmap[r][c]->getNode();
                        const engine::Vec2 at = node->getPosition();
                        EXPECT_NEAR(at.x, uiData::engineStarX + c * pitch, 1.f) << r << "," << c;
                        EXPECT_NEAR(at.y, uiData::engineStarY - r * pitch, 1.f) << r << "," << c;
                        EXPECT_FLOAT_EQ(node->getScale(), layer->boardScale());
                        if (id >= 10) continue;  // a frame tile draws only its inner edge
                        // the figure cell with the frame around it
                        EXPECT_GE(at.x - reach, 0.f) << r << "," << c;
                        EXPECT_LE(at.x + reach, visible.width) << r << "," << c;
                        EXPECT_GE(at.y - reach, trayTop) << "figure cell " << r << "," << c << " under the tray";
                        EXPECT_LE(at.y + reach, panelBottom) << "figure cell " << r << "," << c << " in the panel";
                        EXPECT_LT(at.y + reach, labelsBottom) << "figure cell " << r << "," << c << " on the labels";
                    }
                }
                // piece cells sit a pitch apart on screen, at the board cells' size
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

                // piece 0 to its place, off the board again by a touch on it, back; then the rest
                const auto& tip = layer->round().pieces()[0].tip;
                ASSERT_TRUE(tip.has_value());
                game.dragPiece(0, tip->y, tip->x);
                ASSERT_TRUE(layer->round().pieces()[0].placed);
                EXPECT_NEAR(piece->getScale(), layer->boardScale(), 1e-4f);
                const SplicePoint first = spliceCellCenter(uiData::engineStarX, uiData::engineStarY, pitch,
                                                           tip->y + shape[0].row, tip->x + shape[0].col);
                EXPECT_NEAR(piece->getJewelPosition().x, first.x, 1.f);
                EXPECT_NEAR(piece->getJewelPosition().y, first.y, 1.f);
                game.dragPiece(0, tip->y, tip->x);
                EXPECT_EQ(layer->round().steps(), 2);
                game.solveFromSolution();
                EXPECT_TRUE(layer->isFinished());
                EXPECT_EQ(layer->round().board().openCount(), 0);
                game.settle(1.f);
                EXPECT_NE(layer->successDialog(), nullptr);
            }
        }
    }
}

// Where the layout has room, the board is exactly where the layout puts it, at full size.
TEST(SpliceBoardVariants, AtTheDesignSizeTheBoardIsTheLayouts) {
    for (auto [width, height] : {std::pair{9, 9}, {10, 10}, {11, 11}, {9, 11}, {11, 9}}) {
        int level = -1;
        {
            SpliceDriver probe(0);
            const auto& levels = uiData::getInstance()->spliceLevels;
            for (std::size_t i = 0; i < levels.size() && level < 0; ++i)
                if (levels[i].Width_ == width && levels[i].Height_ == height) level = static_cast<int>(i);
        }
        ASSERT_GE(level, 0);
        SpliceDriver game(level);
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        EXPECT_EQ(game.layer()->boardScale(), 1.f);
        engine::Node* panel = testsupport::Harness::findDescendant(game.layer(), "Sprite_map_title");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getScale(), 1.f);
        EXPECT_EQ(panel->getPosition(), engine::Vec2(360, 750));
        // the top-left cell of a 10 x 10 figure at (58.5, 1051.5), odd sizes half a cell off
        const SpliceGridPos origin = spliceBoardOrigin({58.5f, 1051.5f}, width, height, 67.f);
        EXPECT_EQ(uiData::engineStarX, origin.x);
        EXPECT_EQ(uiData::engineStarY, origin.y);
    }
}

}  // namespace
