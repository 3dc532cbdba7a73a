// The screen shake after three or more lines, drawn headless on a phone (9:16) and a tablet
// (3:4): the backgrounds cover every edge of the screen in every frame of the shake.
#include "PuzzleFixture.h"
#include "engine/render/GLViewHeadless.h"

namespace puzzletest {
namespace {

using namespace puzzle;

class ShakePictures : public PuzzleScene, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        const bool tablet = GetParam();
        width = tablet ? 1536 : 720;
        height = tablet ? 2048 : 1280;
        harnessOptions.frameSize = engine::Size(static_cast<float>(width), static_cast<float>(height));
        harnessOptions.policy = tablet ? engine::ResolutionPolicy::FIXED_HEIGHT : engine::ResolutionPolicy::FIXED_WIDTH;
        PuzzleScene::SetUp();
        view = engine::GLViewHeadless::install(width, height);
        if (!view) GTEST_SKIP() << "no surfaceless EGL context";
        view->setDesignResolutionSize(720, 1280, harnessOptions.policy);
    }

    // Pixels of the outermost two rows and columns that nothing was drawn on (left black).
    int bareEdgePixels() {
        const std::vector<uint8_t> px = view->readPixels();
        int bare = 0;
        auto check = [&](int x, int y) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            bare += p[0] < 4 && p[1] < 4 && p[2] < 4;
        };
        for (int x = 0; x < width; x += 3)
            for (int y : {0, 1, height - 2, height - 1}) check(x, y);
        for (int y = 0; y < height; y += 3)
            for (int x : {0, 1, width - 2, width - 1}) check(x, y);
        return bare;
    }

    int width = 720, height = 1280;
    engine::GLViewHeadless* view = nullptr;
};

TEST_P(ShakePictures, BackgroundsCoverTheScreenThroughTheWholeShake) {
    // Rows 5 to 9 full but column 0; a straight three in the tray clears three of them at once.
    uiData::gridData_.assign(10, std::vector<int>(10, 0));
    for (int r = 5; r < 10; ++r)
        for (int c = 1; c < 10; ++c) uiData::gridData_[r][c] = 1 + (r + c) % 6;
    uiData::waitGroupData_ = {4, -1, -1};
    ASSERT_TRUE(start());
    settle();
    harness->step();
    EXPECT_EQ(bareEdgePixels(), 0) << "before the shake";

    int row = -1;
    for (int r = 5; r < 10 && row < 0; ++r)
        if (layer->canFillToMap(r, 0, 0)) row = r;
    ASSERT_GE(row, 0);
    engine::Node* scene = harness->scene();
    harness->drag(traySlotPos[0], dropPoint(0, row, 0), 4);
    ASSERT_TRUE(layer->isClearing());
    int moved = 0, worst = 0;
    for (int frame = 0; frame < 18; ++frame) {  // the shake: five steps of 0.05 s
        harness->step();
        moved += scene->getPosition() != engine::Vec2(0, 0);
        worst = std::max(worst, bareEdgePixels());
    }
    EXPECT_GT(moved, 5);  // it did shake
    EXPECT_EQ(worst, 0);
    EXPECT_EQ(scene->getPosition(), engine::Vec2(0, 0));  // and came back to rest
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, ShakePictures, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("Tablet") : std::string("Phone"); });

}  // namespace
}  // namespace puzzletest
