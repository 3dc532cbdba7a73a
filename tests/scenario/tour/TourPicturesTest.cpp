// Every screen of the scripted tour looks as it did: each screenshot, reduced 4 x 4 to one pixel,
// stays within a small distance of the stored picture, at 9:16 and at 3:4. Drawing-order and
// batching changes move nothing a player could see; a lost sprite, a wrong texture or a layer
// that stopped drawing does.
//
// POLYBLOCK_TOUR_WRITE_REFERENCE=1 writes the stored pictures from this build instead.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/render/Image.h"
#include "support/Harness.h"
#include "tour/ScreenTour.h"

namespace {

constexpr int kReduce = 4;

engine::Image reduce(const engine::Image& full) {
    engine::Image out;
    out.width = full.width / kReduce;
    out.height = full.height / kReduce;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kReduce; ++dy)
                    for (int dx = 0; dx < kReduce; ++dx) sum += full.pixel(x * kReduce + dx, y * kReduce + dy)[c];
                out.pixels[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
                    static_cast<uint8_t>((sum + kReduce * kReduce / 2) / (kReduce * kReduce));
            }
    return out;
}

struct Difference {
    double meanPerChannel = 0;   // over every pixel and colour channel
    double farPixelShare = 0;    // pixels where a channel is off by more than kFar
};
constexpr int kFar = 24;

Difference compare(const engine::Image& a, const engine::Image& b) {
    Difference d;
    long long total = 0, far = 0;
    const size_t n = static_cast<size_t>(a.width) * a.height;
    for (size_t i = 0; i < n; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(a.pixels[i * 4 + c] - b.pixels[i * 4 + c]);
            total += diff;
            worst = std::max(worst, diff);
        }
        far += worst > kFar;
    }
    d.meanPerChannel = static_cast<double>(total) / (3.0 * static_cast<double>(n));
    d.farPixelShare = static_cast<double>(far) / static_cast<double>(n);
    return d;
}

class TourPictures : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TourPictures, EveryScreenLooksAsItDid) {
    const auto [width, height] = GetParam();
    testsupport::Harness harness;  // a temporary directory and a clean engine for the parent
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    tour::TourOptions options;
    options.width = width;
    options.height = height;
    options.assetsDir = POLYBLOCK_ASSETS_DIR;
    options.workDir = harness.writableDir() + "tour";
    options.screenshotDir = harness.writableDir() + "shots";
    std::string error;
    ASSERT_FALSE(tour::runTour(options, &error).empty()) << error;

    const std::string referenceDir = std::string(TOUR_REFERENCE_DIR) + "/" + size;
    const bool writing = std::getenv("POLYBLOCK_TOUR_WRITE_REFERENCE") != nullptr;
    if (writing) std::filesystem::create_directories(referenceDir);
    for (const std::string& screen : tour::screenNames()) {
        SCOPED_TRACE(size + " " + screen);
        engine::Image shot;
        ASSERT_TRUE(shot.loadFile(options.screenshotDir + "/" + screen + ".png"));
        ASSERT_EQ(shot.width, width);
        const engine::Image small = reduce(shot);
        const std::string referencePath = referenceDir + "/" + screen + ".png";
        if (writing) {
            ASSERT_TRUE(engine::writePng(referencePath, small.width, small.height, small.pixels));
            continue;
        }
        engine::Image reference;
        ASSERT_TRUE(reference.loadFile(referencePath)) << referencePath;
        ASSERT_EQ(reference.width, small.width);
        ASSERT_EQ(reference.height, small.height);
        const Difference d = compare(small, reference);
        EXPECT_LT(d.meanPerChannel, 1.0) << "the picture moved";
        EXPECT_LT(d.farPixelShare, 0.002) << "part of the picture changed";
        if (HasFailure()) engine::writePng(options.screenshotDir + "/" + screen + ".reduced.png", small.width, small.height, small.pixels);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TourPictures, ::testing::Values(std::pair{720, 1280}, std::pair{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
