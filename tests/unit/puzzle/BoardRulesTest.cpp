// Fit rule, rotation and landing (snapping, nudge, memory) over plain boards.
#include <gtest/gtest.h>

#include "puzzle/BoardModel.h"
#include "puzzle/Landing.h"

namespace puzzle {
namespace {

BoardIds emptyBoard(int size = 10) {
    BoardIds b;
    b.rows = b.cols = size;
    return b;
}

TEST(Rotation, TurnsOffsetsByTheSlotAngle) {
    struct Case {
        int angle;
        CellOffset expected;
    } cases[] = {{0, {1, 2}}, {90, {2, -1}}, {180, {-1, -2}}, {270, {-2, 1}}};
    for (const auto& c : cases) EXPECT_EQ(rotate_({1, 2}, c.angle), c.expected) << c.angle;
}

TEST(FitRule, FreeCellsAreEmptyOrHint) {
    const Shape bar = Shape::of({{0, 0}, {0, 1}});
    struct Case {
        int id;
        bool fits;
    } cases[] = {{0, true}, {7, true}, {1, false}, {6, false}, {8, false}, {13, false}, {20, false}};
    for (const auto& c : cases) {
        BoardIds b = emptyBoard();
        b.at(3, 4) = c.id;
        EXPECT_EQ(fitsAt(b, bar, 0, 3, 3), c.fits) << "id " << c.id;
    }
}

TEST(FitRule, RotationAndBoardEdges) {
    const Shape bar = Shape::of({{0, 0}, {0, 1}, {0, 2}});  // horizontal bar of 3
    // 90 turns it into a bar running down from the anchor, 270 up, 180 left.
    struct Case {
        int angle, row, col;
        bool fits;
    } cases[] = {
        {0, 0, 7, true},    {0, 0, 8, false},   {90, 7, 0, true},  {90, 8, 0, false},
        {270, 2, 0, true},  {270, 1, 0, false}, {180, 0, 2, true}, {180, 0, 1, false},
    };
    const BoardIds b = emptyBoard();
    for (const auto& c : cases)
        EXPECT_EQ(fitsAt(b, bar, c.angle, c.row, c.col), c.fits) << c.angle << " at " << c.row << "," << c.col;
    EXPECT_TRUE(fitsAt(b, Shape{}, 0, 0, 0));  // no cells: fits everywhere
    EXPECT_FALSE(fitsAt(emptyBoard(8), bar, 0, 0, 6));
    EXPECT_TRUE(fitsAt(emptyBoard(8), bar, 0, 0, 5));
}

// Geometry of the 10 x 10 board: cell (r, c) centred at (100 + 67c, 1000 - 67r).
constexpr BoardGeometry kGeo{100, 1000, 67.0f};
float cx(float col) { return kGeo.starX + col * kGeo.pitch; }
float cy(float row) { return kGeo.starY - row * kGeo.pitch; }
const Shape kDot = Shape::of({{0, 0}});

TEST(Landing, SnapsToTheNearestCellHalvesAwayFromZero) {
    EXPECT_EQ(snapIndex(33.5f, 67), 1);
    EXPECT_EQ(snapIndex(33.4f, 67), 0);
    EXPECT_EQ(snapIndex(-33.5f, 67), -1);
    // A dot exactly halfway between columns 3 and 4 lands in column 4 (farther from column 0).
    const BoardIds b = emptyBoard();
    LandingMemory mem;
    Landing l = findLanding(b, kDot, 0, cx(3.5f), cy(2), kGeo, mem);
    EXPECT_TRUE(l.fits);
    EXPECT_EQ(l.row, 2);
    EXPECT_EQ(l.col, 4);
    // halfway between rows 5 and 6 (y grows upward): row 6
    l = findLanding(b, kDot, 0, cx(1), cy(5.5f), kGeo, mem);
    EXPECT_EQ(l.row, 6);
}

TEST(Landing, OffTheBoardIsRefusedWithoutMemory) {
    const BoardIds b = emptyBoard();
    LandingMemory mem{0, 0};
    for (auto [x, y] : {std::pair{cx(-0.6f), cy(0)}, {cx(10), cy(0)}, {cx(0), cy(-0.6f)}, {cx(0), cy(9.6f)}}) {
        const Landing l = findLanding(b, kDot, 0, x, y, kGeo, mem);
        EXPECT_FALSE(l.fits);
        EXPECT_EQ(l.row, 0);
        EXPECT_EQ(l.col, 0);
    }
}

TEST(Landing, NudgesOnceTowardTheSideBeyondAQuarterPitch) {
    BoardIds b = emptyBoard();
    b.at(4, 4) = 3;  // the nearest cell is blocked
    const float q = kGeo.pitch / 4;
    struct Case {
        float dx, dy;  // offset of the piece from the centre of (4, 4), y up
        bool fits;
        int row, col;
    } cases[] = {
        {0, -(q + 1), true, 5, 4},       // below the centre: next row down
        {0, q + 1, true, 3, 4},          // above: row up
        {q + 1, 0, true, 4, 5},          // right
        {-(q + 1), 0, true, 4, 3},       // left
        {q + 2, -(q + 1), true, 4, 5},   // |dx| > |dy|: column first
        {q + 1, -(q + 2), true, 5, 4},   // |dy| > |dx|: row first
        {q - 1, q - 1, false, 4, 4},     // below a quarter in both axes: refused
        {0, 0, false, 4, 4},
    };
    for (const auto& c : cases) {
        LandingMemory mem;
        const Landing l = findLanding(b, kDot, 0, cx(4) + c.dx, cy(4) + c.dy, kGeo, mem);
        EXPECT_EQ(l.fits, c.fits) << c.dx << "," << c.dy;
        EXPECT_EQ(l.row, c.row) << c.dx << "," << c.dy;
        EXPECT_EQ(l.col, c.col) << c.dx << "," << c.dy;
        if (c.fits) {
            EXPECT_EQ(mem.validI, c.row);
        }
    }
    // Only one nudge: with (5, 4) blocked too the downward lean is refused.
    b.at(5, 4) = 3;
    LandingMemory mem;
    EXPECT_FALSE(findLanding(b, kDot, 0, cx(4), cy(4) - q - 1, kGeo, mem).fits);
}

TEST(Landing, RemembersTheLastLegalCellOneCellAway) {
    BoardIds b = emptyBoard();
    const Shape bar = Shape::of({{0, 0}, {0, 1}});
    b.at(3, 6) = 2;
    b.at(3, 7) = 2;
    b.at(3, 8) = 2;
    LandingMemory mem;
    Landing l = findLanding(b, bar, 0, cx(4), cy(3), kGeo, mem);
    ASSERT_TRUE(l.fits);
    EXPECT_EQ(mem.validJ, 4);
    // one column on: (3,5)-(3,6) is blocked; no nudge helps at the centre; memory gives (3, 4)
    l = findLanding(b, bar, 0, cx(5), cy(3), kGeo, mem);
    EXPECT_TRUE(l.fits);
    EXPECT_EQ(l.row, 3);
    EXPECT_EQ(l.col, 4);
    // two columns away from the remembered cell: refused
    l = findLanding(b, bar, 0, cx(6), cy(3), kGeo, mem);
    EXPECT_FALSE(l.fits);
    // a new touch forgets
    LandingMemory fresh;
    EXPECT_FALSE(findLanding(b, bar, 0, cx(5), cy(3), kGeo, fresh).fits);
}

}  // namespace
}  // namespace puzzle
