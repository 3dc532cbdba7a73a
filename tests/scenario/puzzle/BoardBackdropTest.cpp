// The still board (panel and empty cells) drawn once, on a phone (9:16) and a tablet (3:4) at
// the window's scale: the board looks as when every cell draws itself, with pieces on it and
// under a dragged piece's preview, and the empty cells at rest no longer fill the screen.
#include <algorithm>
#include <cstdlib>

#include "PuzzleFixture.h"
#include "engine/render/ComposedPicture.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GLViewHeadless.h"
#include "screens/BoardBackdrop.h"

namespace puzzletest {
namespace {

using namespace puzzle;

// 8-bit premultiplied colours in between round a little differently from blending in place.
constexpr int kTolerance = 2;

class BoardBackdropPictures : public PuzzleScene, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        const bool tablet = GetParam();
        width = tablet ? 660 : 495;  // the desktop window's sizes: the design at 0.6875
        height = 880;
        harnessOptions.frameSize = engine::Size(static_cast<float>(width), static_cast<float>(height));
        harnessOptions.policy =
            tablet ? engine::ResolutionPolicy::FIXED_HEIGHT : engine::ResolutionPolicy::FIXED_WIDTH;
        PuzzleScene::SetUp();
        view = engine::GLViewHeadless::install(width, height);
        ASSERT_NE(view, nullptr) << "no surfaceless EGL context";
        view->setDesignResolutionSize(720, 1280, harnessOptions.policy);
    }

    void TearDown() override {
        engine::Director::getInstance()->resume();
        PuzzleScene::TearDown();
    }

    struct Frame {
        std::vector<uint8_t> pixels;
        double fill = 0;
    };
    // One frame of the scene as it stands (nothing moves while the director is paused).
    Frame draw() {
        harness->step();
        auto* gl = engine::GLRenderer::from(engine::Director::getInstance()->getRenderer());
        return {view->readPixels(), gl ? gl->fillLastFrame() : 0};
    }

    // The frame composed, then the same frame with every cell drawing itself.
    void compare(const char* situation, int expectShown) {
        SCOPED_TRACE(situation);
        BoardBackdrop* backdrop = layer->boardBackdrop();
        ASSERT_NE(backdrop, nullptr);
        for (int i = 0; i < 4 && !backdrop->withCells()->isCurrent(); ++i) harness->step();
        engine::Director::getInstance()->pause();
        const Frame composed = draw();
        const int shown =
            static_cast<int>(std::count(backdrop->cellsShown().begin(), backdrop->cellsShown().end(), true));
        backdrop->setComposing(false);
        const Frame direct = draw();
        backdrop->setComposing(true);
        engine::Director::getInstance()->resume();

        EXPECT_EQ(shown, expectShown);
        ASSERT_EQ(composed.pixels.size(), direct.pixels.size());
        int worst = 0;
        for (size_t i = 0; i < composed.pixels.size(); ++i)
            worst = std::max(worst, std::abs(composed.pixels[i] - direct.pixels[i]));
        EXPECT_LE(worst, kTolerance);
        // the picture fills the panel's place once (its clear corners too, which the panel skips);
        // every 64 x 64 cell it shows is saved
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        const double cell = 64.0 * 64.0 / (static_cast<double>(screen.width) * screen.height);
        EXPECT_LT(composed.fill, direct.fill - 0.8 * cell * shown);
    }

    int width = 0, height = 0;
    engine::GLViewHeadless* view = nullptr;
};

TEST_P(BoardBackdropPictures, LooksAsCellByCellWithPiecesAndUnderAPreview) {
    // a few pieces on the board, the rest empty
    uiData::gridData_.assign(10, std::vector<int>(10, 0));
    for (int c = 0; c < 7; ++c) uiData::gridData_[9][c] = 1 + c % 6;
    uiData::gridData_[4][4] = 3;
    uiData::gridData_[0][9] = 5;
    uiData::waitGroupData_ = {0, -1, -1};  // one cell
    ASSERT_TRUE(start());
    settle();
    compare("at rest", 100 - 9);

    // held over an empty cell: its preview shows there, over the panel alone
    harness->touchDown(traySlotPos[0]);
    const engine::Vec2 over = dropPoint(0, 2, 3);
    for (int k = 1; k <= 4; ++k) {
        harness->touchMove(traySlotPos[0] + (over - traySlotPos[0]) * (k / 4.f));
        harness->step();
    }
    compare("preview", 100 - 10);
    harness->touchUp(over);
    harness->stepSeconds(0.5f);
    compare("placed", 100 - 10);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, BoardBackdropPictures, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("Tablet") : std::string("Phone");
});

}  // namespace
}  // namespace puzzletest
