// Every shipped level, played by the rules from its stored solution: each piece is accepted
// where the solution puts it, the figure ends fully covered, and the rating is three stars.
// And every figure leaves its grid's outer ring to the frame, which the board's fit relies on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "splice/SpliceLevelPlan.h"
#include "splice/SpliceRound.h"
#include "splice/SpliceStars.h"
#include "state/EngineGlueTesting.h"
#include "state/uiData.h"

namespace {

// Copies the loaded shapes into the planner's cell type in their original order, because the
// levels refer to them by index.
std::vector<SpliceShapeCells> shapeTable() {
    std::vector<SpliceShapeCells> table;
    for (const auto& shape : uiData::getInstance()->spliceShapes) {
        SpliceShapeCells cells;
        for (const auto& cell : shape) cells.push_back({cell.row, cell.col});
        table.push_back(cells);
    }
    return table;
}

// The shipped data files, with a writable directory of the test's own.
class SpliceShippedLevels : public ::testing::Test {
protected:
    // Both directories have to be set before the instance is destroyed and asked for again, so
    // that the next getInstance() starts from them. mkdtemp() writes the final name into its
    // argument, hence the local array instead of a literal.
    void SetUp() override {
        char tmpl[] = "/tmp/polyblock-splice-XXXXXX";
        dir_ = mkdtemp(tmpl);
        glue::testing::setAssetRoot(POLYBLOCK_ASSETS_DIR);
        glue::testing::setWritableDir(dir_);
        uiData::destroyInstance();
    }
    // The instance goes first, while its writable directory still exists.
    void TearDown() override {
        uiData::destroyInstance();
        std::filesystem::remove_all(dir_);
    }

private:
    std::string dir_;
};

TEST_F(SpliceShippedLevels, EveryStoredSolutionSolvesItsLevelWithThreeStars) {
    const auto& levels = uiData::getInstance()->spliceLevels;
    ASSERT_GE(levels.size(), 400u);
    const auto shapes = shapeTable();
    constexpr float kPitch = 67.f;
    constexpr int kOriginX = 58;
    constexpr int kOriginY = 1005;

    // Counts levels with at least one fixed cell, so that the check at the end proves the run
    // covered that kind of level too.
    int fixedCellLevels = 0;
    for (std::size_t n = 0; n < levels.size(); ++n) {
        const SplicePlan plan = planSpliceLevel(levels[n], shapes);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(plan.problems.empty()) << "level " << n + 1 << ": " << plan.problems.front();
        EXPECT_GE(plan.pieces.size(), 2u) << "level " << n + 1;
        EXPECT_LE(plan.pieces.size(), 10u) << "level " << n + 1;
        SpliceRound round;
        round.start(plan, {});
        // Cell id 9 is what grid value 2, a fixed cell, turns into.
        bool fixed = false;
        for (int r = 0; r < round.board().rows(); ++r)
            for (int c = 0; c < round.board().cols(); ++c) fixed |= round.board().id(r, c) == 9;
        fixedCellLevels += fixed ? 1 : 0;

        for (int i = 0; i < round.pieceCount(); ++i) {
            const SplicePieceState& piece = round.pieces()[static_cast<std::size_t>(i)];
            ASSERT_TRUE(piece.tip.has_value()) << "level " << n + 1 << " piece " << i;
            // The tip says where the piece's (0, 0) offset goes, with x as column and y as row.
            // Adding the first cell's offset gives the cell to aim at: tip (1, 2) with first cell
            // (0, 0) aims at row 2, column 1.
            const SplicePoint at =
                spliceCellCenter(kOriginX, kOriginY, kPitch, piece.tip->y + piece.cells[0].row,
                                 piece.tip->x + piece.cells[0].col);
            const SpliceDrop drop = round.drop(i, at, kOriginX, kOriginY, kPitch);
            EXPECT_TRUE(drop.accepted) << "level " << n + 1 << " piece " << i;
        }
        EXPECT_TRUE(round.solved()) << "level " << n + 1;
        EXPECT_EQ(round.board().openCount(), 0) << "level " << n + 1;
        // Each piece was dropped once, so steps equal pieces, the best possible result.
        EXPECT_EQ(spliceStarNumFor(round.steps(), round.pieceCount()), 3) << "level " << n + 1;
    }
    EXPECT_GT(fixedCellLevels, 0);
}

TEST_F(SpliceShippedLevels, EveryFigureLeavesTheOuterRingOfItsGridToTheFrame) {
    const auto& levels = uiData::getInstance()->spliceLevels;
    ASSERT_GE(levels.size(), 400u);
    for (std::size_t n = 0; n < levels.size(); ++n) {
        const SpliceLevelData& level = levels[n];
        for (int r = 0; r < level.Height_; ++r) {
            for (int c = 0; c < level.Width_; ++c) {
                // In a grid 5 wide and 4 high, rows 0 and 3 and columns 0 and 4 are the ring,
                // which leaves 3 by 2 cells for the figure.
                const bool edge = r == 0 || c == 0 || r == level.Height_ - 1 || c == level.Width_ - 1;
                if (!edge) continue;
                EXPECT_EQ(level.DataArray_[r][c], 0) << "level " << n + 1 << " cell " << r << "," << c;
            }
        }
    }
}

}  // namespace
