// Headless pictures of the main puzzle: a round in progress, a line preview while a piece is
// held, and the grey board at game over. Written to build/<preset>/screenshots/ for a look.
#include <filesystem>

#include "PuzzleFixture.h"
#include "engine/render/GLViewHeadless.h"
#include "support/Golden.h"

namespace puzzletest {
namespace {

using namespace puzzle;

class PuzzlePictures : public PuzzleScene {
protected:
    void SetUp() override {
        PuzzleScene::SetUp();
        view = engine::GLViewHeadless::install(720, 1280);
        if (!view) GTEST_SKIP() << "no surfaceless EGL context";
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
        dir = std::string(POLYBLOCK_BINARY_DIR) + "/screenshots/";
        std::filesystem::create_directories(dir);
    }

    // Draws a frame, saves it for a look, and compares it with its golden picture.
    ::testing::AssertionResult shoot(const std::string& name) {
        harness->step();
        EXPECT_TRUE(view->saveScreenshot(dir + name + ".png")) << name;
        return testsupport::matchesGolden(name, 720, 1280, view->readPixels());
    }

    engine::GLViewHeadless* view = nullptr;
    std::string dir;
};

TEST_F(PuzzlePictures, RoundInProgressAndALinePreview) {
    uiData::gridData_.assign(10, std::vector<int>(10, 0));
    for (int c = 0; c < 10; ++c)
        if (c != 6) uiData::gridData_[7][c] = 1 + c % 6;
    for (int r = 2; r < 7; ++r) uiData::gridData_[r][2] = 4;
    uiData::gridData_[8][8] = 10;  // a diamond
    uiData::waitGroupData_ = {0, 9, 3};
    uiData::curScore = 260;
    ASSERT_TRUE(start());
    harness->stepSeconds(0.5f);
    EXPECT_TRUE(shoot("puzzle_round"));

    // hold the dot over the gap of row 7: the row shows in the dot's colour
    harness->touchDown(traySlotPos[0]);
    harness->touchMove(dropPoint(0, 7, 6));
    EXPECT_EQ(layer->cellAt(7, 0)->shadowId, tray[0]->colorId);
    EXPECT_TRUE(shoot("puzzle_line_preview"));
    harness->touchUp(dropPoint(0, 7, 6));
}

TEST_F(PuzzlePictures, GameOverBoardAndTheReviveOffer) {
    bools["reviveable"] = true;
    videos(true);
    // a lost round: only lone cells are free, the tray holds bars and an L
    uiData::gridData_.assign(10, std::vector<int>(10, 0));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) uiData::gridData_[r][c] = (r * 3 + c * 5) % 7 == 0 ? 0 : 1 + (r + c) % 6;
    uiData::waitGroupData_ = {3, 9, 21};
    ASSERT_TRUE(start());
    ASSERT_TRUE(layer->roundOver());  // the restored tray fits nowhere
    harness->stepSeconds(1.1f);  // the notice has scaled in
    EXPECT_FALSE(layer->greyOverlays().empty());
    EXPECT_TRUE(shoot("puzzle_game_over"));
    harness->stepSeconds(1.2f);  // the notice goes, the revive offer comes over the grey board
    ASSERT_NE(layer->reviveDialog(), nullptr);
    harness->stepSeconds(0.3f);
    EXPECT_TRUE(shoot("puzzle_revive_offer"));
}

}  // namespace
}  // namespace puzzletest
