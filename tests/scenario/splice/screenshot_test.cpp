// Headless pictures of splice levels (a small one, 9 x 9 and 11 x 11 figures with fixed cells)
// and of the success dialog, drawn by the real renderer; written under build/.../screenshots.
#include <gtest/gtest.h>

#include <set>

#include "SpliceDriver.h"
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
    const auto& levels = uiData::getInstance()->spliceLevels;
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
    uiData::getInstance();
    const int small = 0;
    const int nine = levelOfSize(9, 9, true);
    const int eleven = levelOfSize(11, 11, true);
    ASSERT_GE(nine, 0);
    ASSERT_GE(eleven, 0);
    for (auto [level, name] :
         {std::pair{small, "splice_small"}, {nine, "splice_9x9"}, {eleven, "splice_11x11"}}) {
        SpliceDriver game(level, 5, true);
        if (!game.rendering()) GTEST_SKIP() << "no GL context here";
        game.settle(0.5f);
        shoot(game, name);
    }
    SpliceDriver game(small, 5, true);
    game.solveFromSolution();
    game.settle(2.0f);
    ASSERT_NE(game.layer()->successDialog(), nullptr);
    shoot(game, "splice_success");
}

}  // namespace
