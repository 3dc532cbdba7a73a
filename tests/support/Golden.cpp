/*
 * Checks a rendered RGBA picture against a stored PNG, both at a quarter of the size per side so
 * that fine detail averages out. The overload taking a path loads the file and hands its pixels to
 * the other, which does all the checking. With POLYBLOCK_UPDATE_GOLDENS set to 1 it writes the
 * golden and compares nothing; otherwise a mismatch saves the shrunk picture in the failures
 * directory and names it in the message.
 */
#include "support/Golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/render/Image.h"

namespace testsupport {

namespace {

constexpr int kShrink = 4;
// A pixel differs when a channel is off by more than this (out of 255) after the shrink...
constexpr int kChannelTolerance = 24;
// ...and a picture differs when more than this share of its pixels do.
constexpr double kPixelShare = 0.005;

// Averages each 4 x 4 block per channel, rounding down. Columns and rows beyond the last full
// block are dropped: a width of 722 gives 180, and the last 2 columns count for nothing.
engine::Image shrink(int width, int height, const std::vector<uint8_t>& rgba) {
    engine::Image out;
    out.width = width / kShrink;
    out.height = height / kShrink;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kShrink; ++dy)
                    for (int dx = 0; dx < kShrink; ++dx)
                        sum += rgba[((static_cast<size_t>(y) * kShrink + dy) * width + x * kShrink + dx) * 4 +
                                    c];
                out.pixels[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
                    static_cast<uint8_t>(sum / (kShrink * kShrink));
            }
    return out;
}

std::string goldenPath(const std::string& name) {
    return std::string(POLYBLOCK_SOURCE_DIR) + "/tests/goldens/" + name + ".png";
}

}  // namespace

::testing::AssertionResult matchesGolden(const std::string& name, int width, int height,
                                         const std::vector<uint8_t>& rgba) {
    // shrink indexes rgba by width and height without checking, so a buffer of another size must
    // be turned away here.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return ::testing::AssertionFailure() << name << ": no picture to compare";
    const engine::Image actual = shrink(width, height, rgba);
    const std::string golden = goldenPath(name);
    const char* update = std::getenv("POLYBLOCK_UPDATE_GOLDENS");
    // Only the exact value 1 switches to writing; any other value still compares.
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        if (!engine::writePng(golden, actual.width, actual.height, actual.pixels))
            return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess() << "wrote " << golden;
    }

    const std::string failures = std::string(POLYBLOCK_BINARY_DIR) + "/golden-failures/";
    std::filesystem::create_directories(failures);
    const std::string seen = failures + name + ".png";
    const std::string howToUpdate = "; the picture seen is " + seen +
                                    ". If the change is meant, run the test again with "
                                    "POLYBLOCK_UPDATE_GOLDENS=1 and commit " +
                                    golden;
    engine::Image expected;
    // A missing golden fails the test rather than being created, and the picture seen is saved for
    // a look.
    if (!expected.loadFile(golden)) {
        engine::writePng(seen, actual.width, actual.height, actual.pixels);
        return ::testing::AssertionFailure() << name << ": no golden picture " << golden << howToUpdate;
    }
    // Has to come before the pixel loop, which indexes both pictures with the offsets of the
    // actual one.
    if (expected.width != actual.width || expected.height != actual.height) {
        engine::writePng(seen, actual.width, actual.height, actual.pixels);
        return ::testing::AssertionFailure()
               << name << ": " << actual.width << " x " << actual.height << " against a golden of "
               << expected.width << " x " << expected.height << howToUpdate;
    }
    long differing = 0;
    int worst = 0;
    // Alpha is left out, and a pixel is judged by its worst colour channel: differences of 10, 25
    // and 0 make it differ, while 24 in all three do not.
    for (size_t i = 0; i < actual.pixels.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(actual.pixels[i + c]) - int(expected.pixels[i + c])));
        worst = std::max(worst, d);
        differing += d > kChannelTolerance;
    }
    // A 720 x 1280 picture shrinks to 180 x 320, or 57600 pixels, so 288 differing pixels still
    // pass and 289 fail.
    const double share = double(differing) / double(actual.width * actual.height);
    if (share > kPixelShare) {
        engine::writePng(seen, actual.width, actual.height, actual.pixels);
        return ::testing::AssertionFailure()
               << name << ": " << differing << " of " << actual.width * actual.height
               << " pixels differ from the golden (worst by " << worst << ")" << howToUpdate;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult matchesGolden(const std::string& name, const std::string& pngPath) {
    engine::Image image;
    // Reports an unreadable file by its path here, before the size check of the other overload
    // could call it an empty picture.
    if (!image.loadFile(pngPath)) return ::testing::AssertionFailure() << name << ": cannot read " << pngPath;
    return matchesGolden(name, image.width, image.height, image.pixels);
}

}  // namespace testsupport
