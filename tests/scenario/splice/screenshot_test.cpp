// Headless pictures of splice levels (a small one, 9 x 9 and 11 x 11 figures with fixed cells)
// and of the success dialog, drawn by the real renderer; written under build/.../screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "SpliceDriver.h"
#include "state/Tools.h"
#include "state/uiData.h"

namespace {

using splicetest::SpliceDriver;

bool hasFixedCell(const SpliceLevelData& level) {
    for (const auto& row : level.DataArray_)
        for (int v : row)
            if (v == 2) return true;
    return false;
}

int levelOfSize(int width, int height, bool fixed) {
    const auto& levels = splicetest::gameLevels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].Width_ == width && levels[i].Height_ == height && (!fixed || hasFixedCell(levels[i])))
            return static_cast<int>(i);
    }
    return -1;
}

// A drawn frame has many colours; a blank or failed one has one or two.
std::size_t colours(engine::GLViewHeadless* view) {
    const auto pixels = view->readPixels();
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4 * 97)
        seen.insert(pixels[i] | pixels[i + 1] << 8 | pixels[i + 2] << 16);
    return seen.size();
}

// Writes the frame and checks that something was drawn.
void shoot(SpliceDriver& game, const std::string& name) {
    const std::string path = game.screenshot(name);
    ASSERT_FALSE(path.empty()) << name;
    EXPECT_GT(colours(game.view()), 20u) << name;
}

TEST(SpliceScreenshots, LevelsAndTheSuccessDialog) {
    const int small = 0;
    int nine = -1, eleven = -1;
    {
        SpliceDriver probe(small);  // the shipped data files
        nine = levelOfSize(9, 9, true);
        eleven = levelOfSize(11, 11, true);
    }
    ASSERT_GE(nine, 0);
    ASSERT_GE(eleven, 0);
    // at 9:16, and at 3:4 keeping the design width: the shortest room the board meets
    for (auto [w, h, suffix] : {std::tuple{720, 1280, ""}, {1536, 2048, "_1536x2048_width"}}) {
        const splicetest::SpliceDriverOptions screen{.render = true, .frameWidth = w, .frameHeight = h};
        for (auto [level, name] :
             {std::pair{small, "splice_small"}, {nine, "splice_9x9"}, {eleven, "splice_11x11"}}) {
            splicetest::SpliceDriverOptions options = screen;
            options.level = level;
            SpliceDriver game(options);
            if (!game.rendering()) GTEST_SKIP() << "no GL context here";
            game.settle(0.5f);
            shoot(game, name + std::string(suffix));
        }
        splicetest::SpliceDriverOptions options = screen;
        options.level = eleven;
        SpliceDriver game(options);
        game.solveFromSolution();
        game.settle(2.0f);
        ASSERT_NE(game.layer()->successDialog(), nullptr);
        shoot(game, "splice_success" + std::string(suffix));
    }
}

// Full trays on both main-board variants and both screen shapes: 9 pieces with the widest
// shapes of their levels, and 10 pieces.
TEST(SpliceScreenshots, FullTraysOnBothBoardsAndScreens) {
    std::vector<SpliceLevelData> levels;
    ShapeTable shapes;
    {
        SpliceDriver probe(0);  // the shipped data files
        levels = uiData::getInstance()->spliceLevels;
        shapes = uiData::getInstance()->spliceShapes;
    }
    int nine = -1, ten = -1, widest = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string& modes = levels[i].SelectModes_;
        const int count = 1 + static_cast<int>(std::count(modes.begin(), modes.end(), '_'));
        if (count == 10 && ten < 0) ten = static_cast<int>(i);
        if (count == 9) {
            // the level whose tray is widest: most cells in the lower row's five pieces
            int cells = 0, piece = 0;
            std::string text = modes;
            for (int shape : Tools::splitToIntArray(text, "_"))
                if (piece++ < 5) cells += static_cast<int>(shapes[static_cast<std::size_t>(shape)].size());
            if (cells > widest) widest = cells, nine = static_cast<int>(i);
        }
    }
    ASSERT_GE(nine, 0);
    ASSERT_GE(ten, 0);
    for (auto [w, h] : {std::pair{720, 1280}, {1536, 2048}}) {
        for (bool small : {false, true}) {
            for (int level : {nine, ten}) {
                SpliceDriver game(splicetest::SpliceDriverOptions{
                    .level = level, .render = true, .smallBoard = small, .frameWidth = w, .frameHeight = h});
                if (!game.rendering()) GTEST_SKIP() << "no GL context here";
                game.settle(0.5f);
                shoot(game, "splice_tray_" + std::to_string(level + 1) + (small ? "_8x8_" : "_10x10_") +
                                std::to_string(w) + "x" + std::to_string(h));
            }
        }
    }
}

}  // namespace
