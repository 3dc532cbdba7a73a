// The tutorial's boards and guide plan.
#include <gtest/gtest.h>

#include "../puzzle/ShippedShapes.h"
#include "puzzle/LineRules.h"
#include "puzzle/PuzzleGlobals.h"
#include "puzzle/features/NewVersionNotice.h"
#include "puzzle/features/TeachRules.h"

using namespace features;

namespace {

puzzle::BoardIds teachBoard(int step) {
    puzzle::BoardIds b;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) b.at(r, c) = teachBoardCell(step, r, c);
    return b;
}

// Lines a placement completes (the filler never completes one), or -1 when it does not fit.
int linesAfter(const puzzle::BoardIds& b, const puzzle::Shape& s, int angle, int row, int col) {
    if (!puzzle::fitsAt(b, s, angle, row, col)) return -1;
    puzzle::LineBoard board{};
    for (int k = 0; k < puzzle::kGridCells; ++k) board[k].id = b.id[k];
    std::vector<puzzle::CellOffset> cells;
    for (const puzzle::CellOffset& k : s) {
        const puzzle::CellOffset o = puzzle::rotate_(k, angle);
        cells.push_back({row + o.row, col + o.col});
        board[(row + o.row) * puzzle::kGridStride + col + o.col].shadow = 1;
    }
    return puzzle::detectLines(board, 10, 10, cells).lineCount();
}

TEST(TeachRules, BoardsAsStoredAndMapped) {
    const int row4[10] = {1, 2, 3, 4, 0, 0, 4, 3, 2, 1};
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(teachBoardCell(0, 4, c), row4[c]);
        EXPECT_EQ(teachBoardCell(0, 5, c), row4[c]);
        EXPECT_EQ(teachBoardCell(0, 3, c), 0);
    }
    EXPECT_EQ(teachMap2()[44], 100);
    EXPECT_EQ(teachBoardCell(1, 4, 4), 0);  // the gap
    EXPECT_EQ(teachBoardCell(1, 5, 5), 0);
    EXPECT_EQ(teachBoardCell(1, 4, 5), 5);
    EXPECT_EQ(teachBoardCell(1, 0, 0), kTeachFiller);  // 0 becomes filler
    EXPECT_EQ(teachBoardCell(1, 9, 4), 1);
}

TEST(TeachRules, GuidedPlacementsClearTheirLinesAndNothingElseFits) {
    const puzzle::ShapeCatalogue shapes = puzzle::testing::shippedShapes();
    // step 0: shape 17 at (5, 4) clears rows 4 and 5
    EXPECT_EQ(linesAfter(teachBoard(0), shapes[17], 0, puzzle::TEACH_0_I, puzzle::TEACH_0_J), 2);
    // step 1: shape 5 fits nowhere as dealt; turned, it fills the gap at (4, 4) and clears two
    // rows and two columns, the filler never completing a line
    const puzzle::BoardIds b1 = teachBoard(1);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) EXPECT_FALSE(puzzle::fitsAt(b1, shapes[5], 0, r, c)) << r << "," << c;
    int fitting = 0;
    for (int angle : {90, 180, 270}) {
        const int lines = linesAfter(b1, shapes[5], angle, puzzle::TEACH_1_I, puzzle::TEACH_1_J);
        if (lines < 0) continue;
        ++fitting;
        EXPECT_EQ(lines, 4) << angle;
    }
    EXPECT_EQ(fitting, 1);
}

TEST(TeachRules, GuidePlanPerStep) {
    const TeachGuide s0 = teachGuide(0, 0);
    EXPECT_TRUE(s0.boardHole && s0.slotHole && s0.box && s0.hand);
    EXPECT_FALSE(s0.spinHole || s0.tapAtSpin || s0.tapAtSlot);
    const TeachGuide a = teachGuide(1, 0);
    EXPECT_TRUE(a.spinHole && a.tapAtSpin && a.dimPiece);
    EXPECT_FALSE(a.slotHole || a.boardHole || a.box || a.hand);
    EXPECT_EQ(a.pieceZ, 0);
    const TeachGuide b = teachGuide(1, 1);
    EXPECT_TRUE(b.slotHole && b.tapAtSlot);
    EXPECT_FALSE(b.hand || b.box || b.boardHole);
    EXPECT_EQ(b.pieceZ, 1008);
    const TeachGuide c = teachGuide(1, 2);
    EXPECT_TRUE(c.slotHole && c.boardHole && c.box && c.hand);
    EXPECT_FALSE(c.tapAtSlot || c.tapAtSpin);
    // the marker box sits on the middle of the gap in both steps
    EXPECT_FLOAT_EQ(teachBoxPoint(0).col, 4.5f);
    EXPECT_FLOAT_EQ(teachBoxPoint(0).row, 4.5f);
    EXPECT_FLOAT_EQ(teachBoxPoint(1).col, 4.5f);
    EXPECT_FLOAT_EQ(teachBoxPoint(1).row, 4.5f);
}

TEST(NewVersionRules, ShownOnceForANewerVersionAfterTheTutorial) {
    EXPECT_TRUE(newVersionNoticeWanted(4, false, 12, 11));
    EXPECT_FALSE(newVersionNoticeWanted(4, false, 11, 11));  // same version
    EXPECT_FALSE(newVersionNoticeWanted(4, false, 0, 11));   // host without the remote value
    EXPECT_FALSE(newVersionNoticeWanted(1, false, 12, 11));  // during the tutorial
    EXPECT_FALSE(newVersionNoticeWanted(4, true, 12, 11));   // already shown for this build
    EXPECT_EQ(leadingNumber("123abc"), 123);
    EXPECT_EQ(leadingNumber("  42"), 42);
    EXPECT_EQ(leadingNumber("{}"), 0);
    EXPECT_EQ(leadingNumber(""), 0);
    EXPECT_EQ(leadingNumber("99999999999999"), 2147483647);
}

}  // namespace
