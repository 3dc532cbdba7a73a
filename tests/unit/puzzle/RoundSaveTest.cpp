// What a saved round holds and how saved cells come back; the policy on the shipped shapes.
#include <gtest/gtest.h>

#include <random>

#include "ReferencePolicy.h"
#include "ShippedShapes.h"
#include "puzzle/RoundSave.h"

namespace puzzle {
namespace {

// Cells are checked at two opposite corners and at one untouched cell, which must come back as 0.
// In the tray -1 stands for an empty slot, so shape 0 stays distinct from it.
TEST(RoundSave, KeepsBoardAndTrayUnlessTheRoundIsBeingLost) {
    BoardIds b;
    b.at(0, 0) = 3;
    b.at(9, 9) = 10;
    const std::array<TraySlot, 3> tray = {TraySlot{false, 0, 0}, TraySlot{true, 4, 90}, TraySlot{true, 0, 0}};
    const SavedRound s = saveRound(b, tray, false);
    EXPECT_EQ(s.grid.at(0, 0), 3);
    EXPECT_EQ(s.grid.at(9, 9), 10);
    EXPECT_EQ(s.grid.at(5, 5), 0);
    EXPECT_EQ(s.tray, (std::array<int, 3>{-1, 4, 0}));  // angles are not kept
    const SavedRound lost = saveRound(b, tray, true);
    for (int v : lost.grid.id) EXPECT_EQ(v, -1);
    EXPECT_EQ(lost.tray, (std::array<int, 3>{-1, -1, -1}));
}

// The cases sit on both sides of each limit: 7 and 8 for the diamond mark, 19 and 20 for the
// highest id accepted. An id is compared only where the cell is set.
TEST(RoundSave, SavedIdsComeBackUpTo19WithDiamondMarksAbove7) {
    struct Case {
        int saved;
        bool set;
        bool diamond;
    } cases[] = {{-1, false, false}, {0, true, false}, {6, true, false}, {7, true, false},
                 {8, true, true},    {9, true, true},  {19, true, true}, {20, false, false}, {100, false, false}};
    for (const auto& c : cases) {
        const RestoredCell r = restoredCell(c.saved);
        EXPECT_EQ(r.set, c.set) << c.saved;
        EXPECT_EQ(r.diamond, c.diamond) << c.saved;
        if (r.set) {
            EXPECT_EQ(r.id, c.saved);
        }
    }
}

TEST(ShippedShapes, QuickTrialsMatchThePlainOnesOnTheRealCatalogue) {
    const ShapeCatalogue shapes = testing::shippedShapes();
    ASSERT_GE(shapes.size(), 39u);
    // A fixed seed, so the case number printed on a failure can be run again.
    std::mt19937 rng(99);
    for (int i = 0; i < 400; ++i) {
        // Every fourth case is 8 x 8 and every third uses the special range, so the two settings
        // meet in all combinations.
        const int size = i % 4 == 0 ? 8 : 10;
        States s{};
        const int taken = static_cast<int>(rng() % 90);
        // Draws may hit the same cell twice, so `taken` is an upper limit on the filled cells.
        for (int k = 0; k < taken; ++k) s[(rng() % size) * 10 + rng() % size] = 1;
        States fast = s, plain = s;
        const bool special = i % 3 == 0;
        ASSERT_EQ(dealPolicyShapes(fast, shapes, special, size, size),
                  testing::refDeal(plain, shapes, special, size, size))
            << i;
        // Both deals write their pieces into the state, so equal results must also leave equal
        // boards.
        ASSERT_EQ(fast, plain);
    }
}

}  // namespace
}  // namespace puzzle
