// Number labels from a char map: which cell each character draws, including the "/" glyph
// placed before the digits.
#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/ui/TextAtlas.h"
#include "support/Harness.h"

namespace engine::ui {
namespace {

using testsupport::Harness;

// "/0123456789" in 11 cells of 20 x 30, each cell a different grey.
std::string writeCharMap(Harness& h) {
    // 220 is 11 cells of 20, so the map is a single row and a glyph's cell depends on x alone.
    const int w = 220, hgt = 30;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * hgt * 4);
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Integer division gives a whole cell one grey: x 60 to 79 yields 3 * 20 = 60, and the
            // last cell yields 200, which still fits a byte.
            p[0] = p[1] = p[2] = static_cast<uint8_t>((x / 20) * 20);
            p[3] = 255;
        }
    std::string path = h.writableDir() + "/num.png";
    EXPECT_TRUE(writePng(path, w, hgt, rgba));
    // The tests pass on the bare file name, so the folder must be a search path before a label is
    // created.
    FileUtils::getInstance()->addSearchPath(h.writableDir(), true);
    return "num.png";
}

TEST(TextAtlas, EachCharacterDrawsItsCell) {
    Harness h;
    std::string map = writeCharMap(h);
    // The last argument is the character in cell 0. '2' comes three after '/' in ASCII, so its
    // cell starts at 3 * 20 = 60.
    TextAtlas* label = TextAtlas::create("/25", map, 20, 30, "/");
    ASSERT_NE(label, nullptr);
    auto rects = label->getGlyphRects();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], Rect(0, 0, 20, 30));    // '/'
    EXPECT_EQ(rects[1], Rect(60, 0, 20, 30));   // '2'
    EXPECT_EQ(rects[2], Rect(120, 0, 20, 30));  // '5'
    EXPECT_EQ(label->getContentSize(), Size(60, 30));
    EXPECT_EQ(label->getShownContent(), "/25");
}

TEST(TextAtlas, CharactersOutsideTheMapKeepTheirPlace) {
    Harness h;
    std::string map = writeCharMap(h);
    // ':' follows '9' in ASCII and would be cell 11 at x 220, just past the image. It gets an
    // empty rect but still counts 20 points of width.
    TextAtlas* label = TextAtlas::create("9:0", map, 20, 30, "/");
    auto rects = label->getGlyphRects();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], Rect(200, 0, 20, 30));
    EXPECT_EQ(rects[1], Rect());
    EXPECT_EQ(rects[2], Rect(20, 0, 20, 30));
    EXPECT_EQ(label->getDrawnGlyphCount(), 2);
    EXPECT_EQ(label->getContentSize(), Size(60, 30));

    label->setString("12345");
    EXPECT_EQ(label->getDrawnGlyphCount(), 5);
    EXPECT_EQ(label->getContentSize(), Size(100, 30));
}

TEST(TextAtlas, AMissingMapDrawsNothingButKeepsTheSize) {
    Harness h;
    // With no image to measure, the size can only come from the arguments: 2 characters * 20 wide,
    // 30 high.
    TextAtlas* label = TextAtlas::create("42", "no_such_map.png", 20, 30, "0");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getDrawnGlyphCount(), 0);
    EXPECT_EQ(label->getContentSize(), Size(40, 30));
}

}  // namespace
}  // namespace engine::ui
