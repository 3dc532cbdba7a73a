// Char-map cells: which part of the image each character of a number label draws.
#include <gtest/gtest.h>

#include "engine/ui/CharMap.h"

namespace engine {
namespace {

TEST(CharMap, SlashBeforeDigitsInOneRow) {
    // "/0123456789": 11 cells of 20 x 30 in one row
    struct Case {
        char c;
        int x;
    } cases[] = {{'/', 0}, {'0', 20}, {'5', 120}, {'9', 200}};
    for (const auto& k : cases) {
        auto cell = charMapCell(static_cast<unsigned char>(k.c), '/', 20, 30, 220, 30);
        ASSERT_TRUE(cell) << k.c;
        EXPECT_EQ(cell->x, k.x) << k.c;
        EXPECT_EQ(cell->y, 0) << k.c;
    }
    EXPECT_FALSE(charMapCell(':', '/', 20, 30, 220, 30));  // past the map
    EXPECT_FALSE(charMapCell('.', '/', 20, 30, 220, 30));  // before the start char
}

TEST(CharMap, GridWrapsToTheNextRowAndRejectsBadSizes) {
    // 4 columns, 3 rows starting at '0'
    auto cell = charMapCell('5', '0', 10, 12, 40, 36);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->x, 10);
    EXPECT_EQ(cell->y, 12);
    EXPECT_TRUE(charMapCell('0' + 11, '0', 10, 12, 40, 36));
    EXPECT_FALSE(charMapCell('0' + 12, '0', 10, 12, 40, 36));
    EXPECT_FALSE(charMapCell('1', '0', 0, 12, 40, 36));
    EXPECT_FALSE(charMapCell('1', '0', 50, 12, 40, 36));  // item wider than the image
}

}  // namespace
}  // namespace engine
