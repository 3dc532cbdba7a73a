// The splice figure as a level starts (open cells, fixed cells, outline) drawn once, on a phone
// (9:16) and a tablet (3:4) at the window's scale: it looks as when every cell draws itself, at
// the start and with pieces laid, and a laid cell draws itself again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "SpliceDriver.h"
#include "engine/engine.h"
#include "engine/render/ComposedPicture.h"
#include "screens/BoardBackdrop.h"

namespace {

using splicetest::SpliceDriver;

// Colours kept in 8 bits in between round a little differently from blending in place.
constexpr int kTolerance = 2;

// The frame composed, then the same frame with every cell drawing itself; the cells shown by
// the backdrop.
int compareWithDirect(SpliceDriver& game) {
    BoardBackdrop* backdrop = game.layer()->boardBackdrop();
    EXPECT_NE(backdrop, nullptr);
    if (!backdrop) return -1;
    for (int i = 0; i < 4 && !backdrop->withCells()->isCurrent(); ++i) game.harness().step();
    engine::Director::getInstance()->pause();
    game.harness().step();
    const std::vector<uint8_t> composed = game.view()->readPixels();
    const int shown =
        static_cast<int>(std::count(backdrop->cellsShown().begin(), backdrop->cellsShown().end(), true));
    backdrop->setComposing(false);
    game.harness().step();
    const std::vector<uint8_t> direct = game.view()->readPixels();
    backdrop->setComposing(true);
    engine::Director::getInstance()->resume();
    EXPECT_EQ(composed.size(), direct.size());
    int worst = composed.size() == direct.size() ? 0 : 256;
    for (size_t i = 0; i < composed.size() && i < direct.size(); ++i)
        worst = std::max(worst, std::abs(composed[i] - direct[i]));
    EXPECT_LE(worst, kTolerance);
    return shown;
}

TEST(SpliceBackdrop, LooksAsCellByCellAtTheStartAndWithPiecesLaid) {
    int eleven = -1;
    {
        SpliceDriver probe(0);  // the shipped data files
        const auto& levels = splicetest::gameLevels();
        for (size_t i = 0; i < levels.size() && eleven < 0; ++i)
            if (levels[i].Width_ == 11 && levels[i].Height_ == 11) eleven = static_cast<int>(i);
    }
    ASSERT_GE(eleven, 0);
    for (bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        splicetest::SpliceDriverOptions options;
        options.level = eleven;
        options.render = true;
        options.frameWidth = tablet ? 660 : 495;
        options.frameHeight = 880;
        options.policy =
            tablet ? engine::ResolutionPolicy::FIXED_HEIGHT : engine::ResolutionPolicy::FIXED_WIDTH;
        SpliceDriver game(options);
        ASSERT_TRUE(game.rendering()) << "no surfaceless EGL context";
        game.settle();
        const int atStart = compareWithDirect(game);
        const auto& cells = game.layer()->boardBackdrop()->cellsShown();
        EXPECT_EQ(atStart, static_cast<int>(cells.size()));  // every cell of the figure at rest
        EXPECT_GT(atStart, 60);

        game.solveFromSolution();
        game.harness().stepSeconds(0.3f);  // laid, before the success dialog
        const int laid = compareWithDirect(game);
        EXPECT_LT(laid, atStart);  // the laid cells draw themselves
        EXPECT_GE(laid, 0);
    }
}

}  // namespace
