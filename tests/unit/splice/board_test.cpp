// The board ids of a level, its origin, and where a released piece lands.
#include <gtest/gtest.h>

#include "splice/SpliceBoard.h"
#include "splice/SpliceDrop.h"
#include "splice/SpliceFrame.h"

namespace {

constexpr float kPitch = 67.f;
// The origin is the centre of cell (0, 0), not a corner of the board.
constexpr int kOriginX = 100;
constexpr int kOriginY = 1000;

// Columns grow to the right, but rows grow downwards while y grows upwards. Cell (2, 3) is
// therefore at 100 + 3 * 67 = 301 and 1000 - 2 * 67 = 866.
SplicePoint centre(int row, int col) {
    return spliceCellCenter(kOriginX, kOriginY, kPitch, row, col);
}

// Offsets are in cells, and a positive dyCells moves up, towards lower row numbers.
SplicePoint offsetBy(SplicePoint p, float dxCells, float dyCells) {
    return {p.x + dxCells * kPitch, p.y + dyCells * kPitch};
}

TEST(SpliceBoard, BuildShowsFigureFixedCellsAndFrame) {
    // . 1 1 .
    // . 1 2 .
    // . . . 3
    SpliceGrid grid = {{0, 1, 1, 0}, {0, 1, 2, 0}, {0, 0, 0, 3}};
    SpliceBoard board;
    board.build(grid, 3, 4);
    EXPECT_EQ(board.rows(), 3);
    EXPECT_EQ(board.cols(), 4);
    EXPECT_EQ(board.id(0, 1), kSpliceIdOpen);
    EXPECT_EQ(board.id(1, 2), kSpliceIdFixed);
    EXPECT_EQ(board.id(2, 3), 10);      // value 3 is a fixed cell shown as 3 + 7
    // An empty cell shows 7 plus the sum of its neighbours' weights. N weighs 10 and E weighs 7,
    // so (2, 2) becomes 17 + 7 = 24. A diagonal next to a filled side neighbour adds nothing; the
    // lone NE at (2, 0) adds 6.
    EXPECT_EQ(board.id(0, 0), 7 + 7);   // E; SE beside E does not count
    EXPECT_EQ(board.id(2, 0), 6 + 7);   // only NE
    EXPECT_EQ(board.id(2, 1), 10 + 7);  // N; NE beside N does not count
    EXPECT_EQ(board.id(1, 3), 26 + 7);  // S and W are fixed cells: they frame too
    EXPECT_EQ(board.id(2, 2), 17 + 7);  // N and E
    EXPECT_EQ(board.id(5, 5), 0);       // outside the level
    EXPECT_EQ(board.id(-1, 20), 0);     // outside the pool
    // Only cells of value 1 count as open: two in the first row and one in the second.
    EXPECT_EQ(board.openCount(), 3);
}

TEST(SpliceBoard, OversizedLevelIsCutToThePool) {
    SpliceGrid grid(13, std::vector<int>(13, 1));
    SpliceBoard board;
    board.build(grid, 13, 13);
    EXPECT_EQ(board.rows(), 11);
    EXPECT_EQ(board.cols(), 11);
    EXPECT_EQ(board.openCount(), 121);
}

// Width decides x and height decides y, each on its own, so 9 by 4 moves x alone. For 11 by 11,
// 300 - 33.5 = 266.5 becomes 266 and 900 + 33.5 = 933.5 becomes 933.
TEST(SpliceBoard, OriginShiftsForWidthsAndHeightsNineAndEleven) {
    struct Case {
        int width, height, x, y;
    } cases[] = {
        {10, 10, 300, 900},  // the reference size
        {8, 8, 300, 900},    // other sizes are not shifted
        {9, 9, 333, 866},    // half a cell right and down (33.5 truncated)
        {11, 11, 266, 933},  // half a cell left and up
        {9, 11, 333, 933},  {11, 9, 266, 866}, {9, 4, 333, 900},
    };
    for (const auto& c : cases) {
        const SpliceGridPos origin = spliceBoardOrigin({300.f, 900.f}, c.width, c.height, kPitch);
        EXPECT_EQ(origin.x, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(origin.y, c.y) << c.width << "x" << c.height;
    }
}

TEST(SpliceBoard, CellCentres) {
    EXPECT_EQ(centre(0, 0).x, 100.f);
    EXPECT_EQ(centre(2, 3).x, 301.f);
    EXPECT_EQ(centre(2, 3).y, 866.f);
    // A fractional pitch shows the direction of the cut: 10 - 84.5 = -74.5 becomes -74, towards
    // zero, where rounding down would give -75.
    const SplicePoint p = spliceCellCenter(10, 10, 84.5f, 1, 1);
    EXPECT_EQ(p.x, 94.f);  // truncated
    EXPECT_EQ(p.y, -74.f);
}

// A 5 x 5 level, all open except the cells named.
SpliceBoard openBoard(std::initializer_list<std::pair<int, int>> fixed = {}) {
    SpliceGrid grid(5, std::vector<int>(5, 1));
    // Value 2 makes a fixed cell, which a piece cannot cover.
    for (auto [r, c] : fixed) grid[r][c] = 2;
    SpliceBoard board;
    board.build(grid, 5, 5);
    return board;
}

// Cells are row and column offsets from the shape's origin. The first one listed is the reference
// cell, whose position is given to the drop test, so the order matters.
const SpliceShapeCells kDomino = {{0, 0}, {0, 1}};
const SpliceShapeCells kBar3 = {{0, 0}, {1, 0}, {2, 0}};
const SpliceShapeCells kLowerFirst = {{1, 0}, {0, 0}};  // reference cell below the origin

TEST(SpliceDrop, Cases) {
    // The reference point first snaps to the nearest cell. If the shape does not fit there, it may
    // move one cell towards the side it leans to, provided the lean is over a quarter of a cell:
    // 0.2 stays, 0.28 can move. With both axes over the limit the larger lean decides, so 0.28
    // across and 0.29 up goes to the row above.
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, int>> fixed;
        const SpliceShapeCells* shape;
        SplicePoint reference;
        bool accepted;
        // The shape's origin, not its reference cell: kLowerFirst released on row 3 has its first
        // cell one row down, so the origin is row 2. A refused drop still reports the last cell
        // tried, such as (2, 2) after a failed nudge, but (0, 0) when the point snapped outside
        // the level.
        int row, col;
    } cases[] = {
        {"on a centre", {}, &kDomino, centre(2, 1), true, 2, 1},
        {"within a quarter", {}, &kDomino, offsetBy(centre(2, 1), 0.2f, -0.2f), true, 2, 1},
        {"half a cell rounds away from zero", {}, &kDomino, offsetBy(centre(2, 1), 0.5f, 0.f), true, 2, 2},
        {"origin row follows the first cell", {}, &kLowerFirst, centre(3, 0), true, 2, 0},
        {"nudged right", {{2, 1}}, &kDomino, offsetBy(centre(2, 1), 0.3f, 0.1f), true, 2, 2},
        {"nudged left", {{2, 2}}, &kDomino, offsetBy(centre(2, 1), -0.3f, 0.1f), true, 2, 0},
        {"nudged down when below the centre",
         {{0, 1}},
         &kBar3,
         offsetBy(centre(0, 1), 0.f, -0.3f),
         true,
         1,
         1},
        {"nudged up when above the centre", {{4, 1}}, &kBar3, offsetBy(centre(2, 1), 0.1f, 0.3f), true, 1, 1},
        {"small x, larger y: row first",
         {{2, 1}},
         &kDomino,
         offsetBy(centre(2, 1), 0.28f, 0.29f),
         true,
         1,
         1},
        {"both lean: x more", {{2, 1}}, &kDomino, offsetBy(centre(2, 1), 0.4f, 0.3f), true, 2, 2},
        {"both lean: y more", {{2, 1}}, &kDomino, offsetBy(centre(2, 1), 0.3f, 0.4f), true, 1, 1},
        {"no nudge within a quarter", {{2, 1}}, &kDomino, offsetBy(centre(2, 1), 0.2f, 0.2f), false, 2, 1},
        {"nudge that does not fit either",
         {{2, 1}, {2, 3}},
         &kDomino,
         offsetBy(centre(2, 1), 0.3f, 0.f),
         false,
         2,
         2},
        {"hangs over the right edge", {}, &kDomino, centre(2, 4), false, 2, 4},
        {"too far down for the bar", {}, &kBar3, centre(3, 0), false, 3, 0},
        {"fixed cells refuse", {{1, 1}}, &kDomino, centre(1, 0), false, 1, 0},
        {"snapped left of the board", {}, &kDomino, offsetBy(centre(1, 0), -0.6f, 0.f), false, 0, 0},
        {"snapped above the board", {}, &kBar3, offsetBy(centre(0, 0), 0.f, 0.6f), false, 0, 0},
        {"snapped right of the level", {}, &kDomino, offsetBy(centre(1, 4), 0.6f, 0.f), false, 0, 0},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh board, so no fixed cell carries over into the next one.
        const SpliceBoard board = openBoard(c.fixed);
        const SpliceDrop drop = spliceDropTest(board, *c.shape, c.reference, kOriginX, kOriginY, kPitch);
        EXPECT_EQ(drop.accepted, c.accepted) << c.name;
        EXPECT_EQ(drop.row, c.row) << c.name;
        EXPECT_EQ(drop.col, c.col) << c.name;
    }
}

TEST(SpliceDrop, CoveredCellsRefuseAndEmptyShapesNeverFit) {
    SpliceBoard board = openBoard();
    board.paint(kDomino, 0, 0, 3);
    // The domino would cover (0, 1), which is painted, and (0, 2), which is free; one covered cell
    // is enough to refuse it. The point is exactly on a centre, so no nudge can help.
    EXPECT_FALSE(spliceDropTest(board, kDomino, centre(0, 1), kOriginX, kOriginY, kPitch).accepted);
    EXPECT_TRUE(spliceDropTest(board, kDomino, centre(0, 2), kOriginX, kOriginY, kPitch).accepted);
    // The same place has just accepted a domino, so the refusal comes from the shape having no
    // cells.
    EXPECT_FALSE(spliceDropTest(board, {}, centre(0, 2), kOriginX, kOriginY, kPitch).accepted);
}

// Painting follows the order of the shape's cells and does not undo what it has done: (0, 3) and
// (0, 4) keep the new id, (0, 5) is outside and ends the work, and (1, 3) stays open although it
// is on the board. A caller that needs the whole shape painted has to test the fit first.
TEST(SpliceBoard, PaintStopsAtTheFirstCellOutside) {
    SpliceBoard board = openBoard();
    const SpliceShapeCells shape = {{0, 0}, {0, 1}, {0, 2}, {1, 0}};
    board.paint(shape, 0, 3, 4);
    EXPECT_EQ(board.id(0, 3), 4);
    EXPECT_EQ(board.id(0, 4), 4);
    EXPECT_EQ(board.id(1, 3), kSpliceIdOpen);  // after the cell that left the board
    EXPECT_EQ(board.id(0, 5), 0);
}

}  // namespace
