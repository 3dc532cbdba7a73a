// The still board (panel and empty cells) drawn once, on a phone (9:16) and a tablet (3:4) at
// the window's scale, 10 x 10 and 8 x 8: the board looks as when every cell draws itself, with pieces on it
// and under a dragged piece's preview, and the empty cells at rest no longer fill the screen.
#include <algorithm>
#include <cstdlib>
#include <tuple>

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

class BoardBackdropPictures : public PuzzleScene,
                              public ::testing::WithParamInterface<std::tuple<bool, bool>> {
protected:
    void SetUp() override {
        const auto [tablet, eight] = GetParam();
        width = tablet ? 660 : 495;  // the desktop window's sizes: the design at 0.6875
        height = 880;
        harnessOptions.frameSize = engine::Size(static_cast<float>(width), static_cast<float>(height));
        harnessOptions.policy =
            tablet ? engine::ResolutionPolicy::FIXED_HEIGHT : engine::ResolutionPolicy::FIXED_WIDTH;
        PuzzleScene::SetUp();
        view = engine::GLViewHeadless::install(width, height);
        ASSERT_NE(view, nullptr) << "no surfaceless EGL context";
        view->setDesignResolutionSize(720, 1280, harnessOptions.policy);
        side = eight ? 8 : 10;
        if (eight) {  // the 8 x 8 board: larger cells, drawn at 1.2
            uiData::engineRow = uiData::engineCol = 8;
            uiData::engineSpaceW = uiData::engineSpaceH = 84.0f;
        }
    }

    void TearDown() override {
        engine::Director::getInstance()->resume();
        PuzzleScene::TearDown();
        uiData::engineRow = uiData::engineCol = 10;
        uiData::engineSpaceW = uiData::engineSpaceH = 67.0f;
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
        // every 64 x 64 cell it shows (at its scale) is saved
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        const double scale = ObjJewel::normalScale();
        const double cell = 64.0 * 64.0 * scale * scale / (static_cast<double>(screen.width) * screen.height);
        EXPECT_LT(composed.fill, direct.fill - 0.8 * cell * shown);
    }

    int width = 0, height = 0, side = 10;
    engine::GLViewHeadless* view = nullptr;
};

TEST_P(BoardBackdropPictures, LooksAsCellByCellWithPiecesAndUnderAPreview) {
    // a few pieces on the board, the rest empty
    uiData::gridData_.assign(side, std::vector<int>(side, 0));
    for (int c = 0; c < 7; ++c) uiData::gridData_[side - 1][c] = 1 + c % 6;
    uiData::gridData_[4][4] = 3;
    uiData::gridData_[0][side - 1] = 5;
    uiData::waitGroupData_ = {0, -1, -1};  // one cell
    ASSERT_TRUE(start());
    settle();
    const int cells = side * side;
    compare("at rest", cells - 9);

    // held over an empty cell: its preview shows there, over the panel alone
    harness->touchDown(traySlotPos[0]);
    const engine::Vec2 over = dropPoint(0, 2, 3);
    for (int k = 1; k <= 4; ++k) {
        harness->touchMove(traySlotPos[0] + (over - traySlotPos[0]) * (k / 4.f));
        harness->step();
    }
    compare("preview", cells - 10);
    harness->touchUp(over);
    harness->stepSeconds(0.5f);
    compare("placed", cells - 10);
}

INSTANTIATE_TEST_SUITE_P(Screens, BoardBackdropPictures,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()), [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Tablet" : "Phone") +
                                    (std::get<1>(info.param) ? "_8x8" : "_10x10");
                         });

}  // namespace
}  // namespace puzzletest
