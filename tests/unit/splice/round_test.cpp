// A level read for play (including broken level data) and one attempt played through.
#include <gtest/gtest.h>

#include "splice/SpliceFrame.h"
#include "splice/SpliceLevelPlan.h"
#include "splice/SpliceRound.h"

namespace {

// The same pitch and origin go into centre() and into the drop() calls below, so a drop point
// falls on the cell a test names. Both sides have to change together.
constexpr float kPitch = 67.f;
constexpr int kOriginX = 100;
constexpr int kOriginY = 1000;

// The tests pass the cell that the piece's (0, 0) offset should land on: the bar of three dropped
// at centre(0, 0) covers (0, 0), (1, 0) and (2, 0).
SplicePoint centre(int row, int col) {
    return spliceCellCenter(kOriginX, kOriginY, kPitch, row, col);
}

// A level's mode string names these by index, so reordering the table changes the meaning of the
// strings in the tests. Cells are (row, column) offsets with rows counted downward.
const std::vector<SpliceShapeCells> kShapes = {
    {{0, 0}},                  // 0: single
    {{0, 0}, {0, 1}},          // 1: domino across
    {{0, 0}, {1, 0}, {2, 0}},  // 2: bar of three down
    {},                        // 3: an empty shape
};

// 1 1 2
// 1 . .    (the '.' are outside, 2 is fixed)
// 1 1 1
const SpliceGrid kFigure = {{1, 1, 2}, {1, 0, 0}, {1, 1, 1}};

// Modes are shape indices joined by '_', and the solution holds one "x,y" pair per mode, column
// first. The grid goes in by pointer, so it has to stay alive until the plan has been made.
SpliceLevelFields level(std::string modes, std::string solution, const SpliceGrid* grid = &kFigure, int w = 3,
                        int h = 3) {
    return {w, h, grid, std::move(modes), std::move(solution)};
}

// The pair "1,2" reads as column 1, row 2. The bar at "0,1" would reach row 3 of a three-row
// figure, yet no problem is expected: planning reads positions without checking that the pieces
// fit there.
TEST(SplicePlan, ReadsPiecesAndSolution) {
    const SplicePlan plan = planSpliceLevel(level("1_2_1", "0,0_0,1_1,2"), kShapes);
    EXPECT_TRUE(plan.problems.empty());
    ASSERT_EQ(plan.pieces.size(), 3u);
    EXPECT_EQ(plan.pieces[1].shape, 2);
    EXPECT_EQ(plan.pieces[1].cells.size(), 3u);
    ASSERT_TRUE(plan.pieces[2].tip.has_value());
    EXPECT_EQ(plan.pieces[2].tip->x, 1);
    EXPECT_EQ(plan.pieces[2].tip->y, 2);
    EXPECT_EQ(plan.rows, 3);
    EXPECT_EQ(plan.cols, 3);
}

// An entry is the index in the mode string, not in the list of surviving pieces. The pair "5,5" at
// index 1 therefore belongs to the rejected shape 9 and must not slide down to the next good
// piece.
TEST(SplicePlan, BrokenLevelDataIsReportedAndSkipped) {
    // shape 9 does not exist, 3 is empty, "x" is not a number; the solution has two entries only
    const SplicePlan plan = planSpliceLevel(level("1_9_3_x_0_2", "0,0_5,5"), kShapes);
    ASSERT_EQ(plan.pieces.size(), 3u);
    EXPECT_EQ(plan.pieces[0].entry, 0);
    EXPECT_EQ(plan.pieces[1].entry, 4);  // keeps its place in the solution list
    EXPECT_EQ(plan.pieces[2].entry, 5);
    EXPECT_TRUE(plan.pieces[0].tip.has_value());
    EXPECT_FALSE(plan.pieces[1].tip.has_value());
    EXPECT_FALSE(plan.pieces[2].tip.has_value());
    EXPECT_EQ(plan.problems.size(), 5u);  // three bad pieces, two without a solution position
}

// Split at '_', the entries are "1", "2,x", ",3" and "4,5,6": one number, a non-number, an empty
// first half and one number too many. Each piece stays in the plan and loses just its tip.
TEST(SplicePlan, MalformedSolutionEntriesGiveNoTip) {
    const SplicePlan plan = planSpliceLevel(level("0_0_0_0", "1_2,x_,3_4,5,6"), kShapes);
    ASSERT_EQ(plan.pieces.size(), 4u);
    for (const auto& piece : plan.pieces) EXPECT_FALSE(piece.tip.has_value()) << piece.entry;
}

// Sizes are capped at 11 by 11 with a single reported problem, though both dimensions are too
// large. Missing cells are filled with 0, and a negative width becomes 0 columns.
TEST(SplicePlan, OversizedOrShortFiguresNeverReadPastTheirTables) {
    SpliceGrid big(14, std::vector<int>(12, 1));
    const SplicePlan wide = planSpliceLevel(level("0", "0,0", &big, 12, 14), kShapes);
    EXPECT_EQ(wide.rows, 11);
    EXPECT_EQ(wide.cols, 11);
    EXPECT_EQ(wide.problems.size(), 1u);

    SpliceGrid shortGrid = {{1, 1}};  // claims 4 x 4
    const SplicePlan small = planSpliceLevel(level("0", "0,0", &shortGrid, 4, 4), kShapes);
    ASSERT_EQ(small.grid.size(), 4u);
    EXPECT_EQ(small.grid[0], (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(small.grid[3], (std::vector<int>{0, 0, 0, 0}));

    const SplicePlan none = planSpliceLevel(level("", "", nullptr, -2, 3), kShapes);
    EXPECT_EQ(none.cols, 0);
    EXPECT_TRUE(none.pieces.empty());
}

// The default pieces are the bar, the single and the domino: 3 + 1 + 2 cells, exactly the six open
// cells of kFigure. Two colours are handed over, so a third piece shows the fallback colour.
SpliceRound startRound(const std::string& modes = "2_0_1", const std::string& solution = "0,0_1,0_1,2") {
    SpliceRound round;
    round.start(planSpliceLevel(level(modes, solution), kShapes), {4, 5});
    return round;
}

TEST(SpliceRoundPlay, SolvingWithOneDropPerPiece) {
    SpliceRound round = startRound();
    EXPECT_EQ(round.pieces()[0].colorId, 4);
    EXPECT_EQ(round.pieces()[2].colorId, 1);  // no colour given
    EXPECT_EQ(round.board().openCount(), 6);

    EXPECT_TRUE(round.drop(0, centre(0, 0), kOriginX, kOriginY, kPitch).accepted);
    EXPECT_FALSE(round.drop(2, centre(0, 1), kOriginX, kOriginY, kPitch).accepted);  // (0, 2) is fixed
    EXPECT_FALSE(round.drop(2, centre(2, 0), kOriginX, kOriginY, kPitch).accepted);  // (2, 0) is covered
    // The two refused drops above cost nothing: a step is counted when a piece is accepted.
    EXPECT_EQ(round.steps(), 1);
    EXPECT_TRUE(round.drop(2, centre(2, 1), kOriginX, kOriginY, kPitch).accepted);
    EXPECT_FALSE(round.solved());
    EXPECT_TRUE(round.drop(1, centre(0, 1), kOriginX, kOriginY, kPitch).accepted);
    EXPECT_TRUE(round.solved());
    EXPECT_EQ(round.steps(), 3);
    // A covered cell holds the colour id of its piece: 4 for the bar, 5 for the single and the
    // fallback 1 for the domino.
    EXPECT_EQ(round.board().id(1, 0), 4);
    EXPECT_EQ(round.board().id(0, 1), 5);
    EXPECT_EQ(round.board().id(2, 2), 1);
    EXPECT_EQ(round.board().id(0, 2), kSpliceIdFixed);
    EXPECT_EQ(round.board().openCount(), 0);
    EXPECT_EQ(round.stars(10, 34, 67), 3);
}

TEST(SpliceRoundPlay, APlacedPieceDroppedAgainWithoutPickingItUpIsRefused) {
    SpliceRound round = startRound("1_0", "1,2_0,1");
    ASSERT_TRUE(round.drop(0, centre(2, 0), kOriginX, kOriginY, kPitch).accepted);
    // The lambda captures the round by reference, so each call reads the board as it is then, and
    // the two results can be compared.
    auto ids = [&] {
        std::vector<int> out;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) out.push_back(round.board().id(r, c));
        return out;
    };
    const std::vector<int> before = ids();

    // (0, 0) and (0, 1) are open: the domino would fit there if it were in the tray
    EXPECT_FALSE(round.drop(0, centre(0, 0), kOriginX, kOriginY, kPitch).accepted);
    EXPECT_EQ(round.steps(), 1);
    EXPECT_EQ(ids(), before);
    EXPECT_EQ(round.pieces()[0].placeRow, 2);
    EXPECT_EQ(round.pieces()[0].placeCol, 0);
}

TEST(SpliceRoundPlay, PickingAPlacedPieceReopensItsCells) {
    SpliceRound round = startRound("1_0", "1,2_0,1");
    ASSERT_TRUE(round.drop(0, centre(2, 0), kOriginX, kOriginY, kPitch).accepted);
    EXPECT_EQ(round.board().id(2, 1), 4);
    EXPECT_FALSE(round.drop(0, centre(2, 1), kOriginX, kOriginY, kPitch).accepted);  // already placed

    // Picking up clears both cells of the domino and leaves the step count alone, which is why the
    // next accepted drop makes it 2. A second pickUp() fails because the piece is already back in
    // the tray.
    ASSERT_TRUE(round.pickUp(0));
    EXPECT_FALSE(round.pieces()[0].placed);
    EXPECT_EQ(round.board().id(2, 0), kSpliceIdOpen);
    EXPECT_EQ(round.board().id(2, 1), kSpliceIdOpen);
    EXPECT_FALSE(round.pickUp(0));

    ASSERT_TRUE(round.drop(0, centre(2, 1), kOriginX, kOriginY, kPitch).accepted);
    EXPECT_EQ(round.pieces()[0].placeCol, 1);
    EXPECT_EQ(round.steps(), 2);  // dropping it elsewhere is another step
    EXPECT_EQ(round.board().id(2, 0), kSpliceIdOpen);
}

// The empty entry between the two underscores keeps its place, so "1,0" still belongs to piece 3.
// Piece 0 is skipped although it lies at (2, 2) and not at its stored position: being placed is
// enough.
TEST(SpliceRoundPlay, TipsGoToUnplacedUntippedPiecesWithAPosition) {
    SpliceRound round = startRound("0_0_0_0", "0,0_0,1__1,0");  // piece 2 has no position
    ASSERT_TRUE(round.drop(0, centre(2, 2), kOriginX, kOriginY, kPitch).accepted);
    EXPECT_EQ(round.takeTip(), 1);  // piece 0 lies on the board
    EXPECT_EQ(round.takeTip(), 3);
    EXPECT_EQ(round.takeTip(), std::nullopt);
    EXPECT_TRUE(round.pieces()[1].tipped);
    EXPECT_FALSE(round.pieces()[2].tipped);
}

// No piece is left to place, so the round is solved although the figure was never covered. With no
// pieces, the indices 0 and -1 are both out of range and have to be refused.
TEST(SpliceRoundPlay, ALevelWithoutPiecesIsSolved) {
    SpliceRound round = startRound("", "");
    EXPECT_TRUE(round.solved());
    EXPECT_EQ(round.stars(10, 20, 30), 3);
    EXPECT_FALSE(round.drop(0, centre(0, 0), kOriginX, kOriginY, kPitch).accepted);
    EXPECT_FALSE(round.pickUp(-1));
}

}  // namespace
