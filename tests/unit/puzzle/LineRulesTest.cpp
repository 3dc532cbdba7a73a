// Line detection, clearing order and scores.
#include <gtest/gtest.h>

#include "puzzle/LineRules.h"
#include "puzzle/ScoreRules.h"

namespace puzzle {
namespace {

// Sets only the id; the preview field stays 0. With cols = 8 the last two columns of the grid stay
// empty.
LineBoard filledRow(int row, int cols = 10, int id = 1) {
    LineBoard b{};
    for (int c = 0; c < cols; ++c) b[row * 10 + c].id = id;
    return b;
}

// Returns the coordinate that runs along the line: columns for a row, but rows for a column,
// despite the name.
std::vector<int> colsOf(const FoundLine& l) {
    std::vector<int> out;
    for (auto c : l.cells) out.push_back(l.isRow ? c.col : c.row);
    return out;
}

TEST(LineScore, GrowsWithLinesClearedTogether) {
    // The score is 10 times 1 + 2 + ... + l, so three lines give 10 + 20 + 30 = 60. A placement
    // adds one point per cell: 4 cells and 2 lines give 4 + 30 = 34.
    const int expected[] = {0, 10, 30, 60, 100, 150, 210};
    for (int l = 0; l <= 6; ++l) EXPECT_EQ(lineScore(l), expected[l]);
    EXPECT_EQ(placementScore(4, 2), 34);
    EXPECT_EQ(placementScore(5, 3), 65);
    EXPECT_EQ(placementScore(4, 0), 4);
}

TEST(LineScore, PraiseByLineCount) {
    // A single line earns no praise and gives a null pointer, so callers must test the result
    // before using it as a string.
    EXPECT_EQ(praiseAnimation(1), nullptr);
    EXPECT_STREQ(praiseAnimation(2), "good");
    EXPECT_STREQ(praiseAnimation(3), "great");
    EXPECT_STREQ(praiseAnimation(6), "perfect");
    EXPECT_STREQ(praiseAnimation(7), "amazing");
    EXPECT_STREQ(praiseAnimation(9), "amazing");
}

TEST(LineDetection, ListsARowAroundThePieceCellLeftFirst) {
    LineBoard b = filledRow(4);
    const LineDetection d = detectLines(b, 10, 10, {{4, 3}});
    ASSERT_TRUE(d.any);
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_TRUE(d.lines[0].isRow);
    // The order goes outwards in pairs, left cell first: from column 3 come 2 and 3, then 1 and 4,
    // then 0 and 5. Once the left side runs out, only the right side continues.
    EXPECT_EQ(colsOf(d.lines[0]), (std::vector<int>{2, 3, 1, 4, 0, 5, 6, 7, 8, 9}));
    // Flags hold the rows first and the columns after them, so row 4 of a 10 x 10 board is flag 4
    // and column 2 would be flag 12.
    EXPECT_EQ(d.flags[4], 1);
    EXPECT_EQ(d.lineCount(), 1);
    // at the left edge the column -1 is skipped
    EXPECT_EQ(colsOf(detectLines(b, 10, 10, {{4, 0}}).lines[0]), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(colsOf(detectLines(b, 10, 10, {{4, 9}}).lines[0]), (std::vector<int>{8, 9, 7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST(LineDetection, PreviewCellsCountFillerNever) {
    LineBoard b = filledRow(2);
    b[2 * 10 + 5] = {0, 3};  // empty but covered by the held piece's preview
    EXPECT_TRUE(detectLines(b, 10, 10, {{2, 5}}).any);
    // An unpreviewed filler breaks the line although its id is not 0. The cells around it stay the
    // same, so each check below depends on this cell alone.
    b[2 * 10 + 7] = {kCellFiller, 0};
    EXPECT_FALSE(detectLines(b, 10, 10, {{2, 5}}).any);
    b[2 * 10 + 7] = {kCellFiller, 4};  // a previewed filler counts
    EXPECT_TRUE(detectLines(b, 10, 10, {{2, 5}}).any);
    b[2 * 10 + 7] = {kCellHint, 0};  // a hint cell is not empty for lines
    EXPECT_TRUE(detectLines(b, 10, 10, {{2, 5}}).any);
    b[2 * 10 + 7] = {kCellEmpty, 0};
    EXPECT_FALSE(detectLines(b, 10, 10, {{2, 5}}).any);
}

TEST(LineDetection, RowAndColumnCrossingCountTwoLinesCellsOnce) {
    LineBoard b = filledRow(6);
    // Also overwrites the crossing (6, 2) with another id; a line needs no matching colours.
    for (int r = 0; r < 10; ++r) b[r * 10 + 2].id = 5;
    // piece cells at (6, 8) completes the row, (1, 2) the column
    const LineDetection d = detectLines(b, 10, 10, {{6, 8}, {1, 2}, {6, 2}});
    EXPECT_EQ(d.lineCount(), 2);
    ASSERT_EQ(d.lines.size(), 2u);
    EXPECT_TRUE(d.lines[0].isRow);
    EXPECT_FALSE(d.lines[1].isRow);
    EXPECT_EQ(d.flags[6], 1);
    EXPECT_EQ(d.flags[10 + 2], 1);
    // column list ordered around row 1: 0, 1, then 2, 3, ...
    EXPECT_EQ(colsOf(d.lines[1]), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // every meeting is marked; (6, 2) meets both lines again
    EXPECT_EQ(d.marked.size(), 4u);
}

TEST(LineDetection, SmallBoardUsesItsOwnSize) {
    LineBoard b = filledRow(7, 8);
    const LineDetection d = detectLines(b, 8, 8, {{7, 7}});
    EXPECT_TRUE(d.any);
    EXPECT_EQ(d.lines[0].cells.size(), 8u);
    // Column flags start after the board's own number of rows, here at 8. Column 7 holds a single
    // block, so its flag stays clear.
    EXPECT_FALSE(detectLines(b, 8, 8, {{7, 7}}).flags[8 + 7]);
}

TEST(FullLines, AfterAFillAnyIdButZeroCounts) {
    BoardIds b;
    // Unlike detectLines, which rejects a bare filler, this check takes it as filled. The corner
    // (0, 9) gets its id from the column loop below.
    for (int c = 0; c < 10; ++c) b.at(0, c) = c == 3 ? kCellFiller : 2;
    for (int r = 0; r < 10; ++r) b.at(r, 9) = 7;
    const BoardLines l = findFullLines(b);
    EXPECT_EQ(l.count, 2);
    EXPECT_EQ(l.flags[0], 1);
    // Row 0 uses flag 0, and column 9 uses flag 10 + 9.
    EXPECT_EQ(l.flags[19], 1);
}

TEST(Milestones, FollowTheirSequence) {
    const int expected[] = {500,  1000, 1500, 2300,  3100,  3900,  5000,  6100, 7200,
                            8600, 10000, 11400, 13100, 14800, 16500, 18500};
    // The gap grows by 300 after every three milestones: 500 three times, then 800, 1100, 1400 and
    // 1700, with 2000 for the last one listed.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(milestoneAfter(i), expected[i]) << i;
    Milestones m;
    EXPECT_FALSE(m.step(499));
    EXPECT_TRUE(m.step(5000));  // one step per call, however far the score is
    // Although 5000 is itself a milestone, the call only moves from 500 to 1000. A score that
    // jumps over several needs further calls to catch up.
    EXPECT_EQ(m.nextMilestone, 1000);
    EXPECT_EQ(m.lastMilestone, 500);
    EXPECT_EQ(m.milestoneCount, 1);
}

TEST(ScoreLabel, PausesAfterAMilestoneThenCountsUp) {
    // 480 -> 520 passes 500: the display value jumps to 1000, falls to 500, then counts up
    for (int score : {520, 521, 530}) {
        Milestones m;
        ScoreDisplay display{480, false};
        ASSERT_TRUE(m.step(score));
        // Must follow step(), which has by then moved nextMilestone to 1000, the value the fall
        // starts from.
        display.fallFrom(m.nextMilestone);
        std::vector<int> shown;
        int frames = 0;
        // Testing the value alone would end the loop too early: falling from 1000 in tens, the
        // display passes 530 and 520 on its way down. The limit of 400 frames stops a display that
        // never settles.
        while (frames < 400 && (display.value != score || display.falling)) {
            ++frames;
            if (tickDisplayScore(display, score, m.lastMilestone).labelChanged) shown.push_back(display.value);
        }
        ASSERT_FALSE(shown.empty()) << score;
        EXPECT_EQ(shown.front(), 502) << score;
        EXPECT_EQ(shown.back(), score);
        // The silent fall from 1000 to 500 takes 50 frames at 10 each, then the count rises by 2 a
        // frame. 520 needs 10 more frames; 521 needs 11, since the last step is cut short at the
        // score.
        EXPECT_EQ(frames, 50 + (score - 500 + 1) / 2) << score;
        EXPECT_FALSE(tickDisplayScore(display, score, m.lastMilestone).labelChanged);  // at rest
    }
}

TEST(ScoreLabel, RestoredScoreCountsFromOne) {
    ScoreDisplay display;
    ASSERT_TRUE(tickDisplayScore(display, 400, 0).labelChanged);
    EXPECT_EQ(display.value, 1);
    tickDisplayScore(display, 400, 0);
    EXPECT_EQ(display.value, 3);
    // above the score without a milestone (a reset score): falls without showing
    ScoreDisplay high{300, false};
    EXPECT_FALSE(tickDisplayScore(high, 0, 0).labelChanged);
    EXPECT_EQ(high.value, 290);
}

TEST(Background, StagesByScore) {
    struct Case {
        int score, high;
        // When set, the limits are 300, 600 and 900 whatever the record, so 600 against a record
        // of 5000 is stage 2. When not set, the record matters: with a record of 0 even a score of
        // 0 is stage 3.
        bool first;
        int stage;
    } cases[] = {
        {299, 900, false, 0}, {300, 900, false, 1}, {599, 900, false, 1}, {600, 900, false, 2},
        {899, 900, false, 2}, {900, 900, false, 3}, {0, 0, false, 3},     {299, 0, true, 0},
        {300, 0, true, 1},    {600, 5000, true, 2}, {900, 5000, true, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(backgroundStage(c.score, c.high, c.first), c.stage) << c.score;
    EXPECT_EQ(backgroundFrames(0).to, 0);
    EXPECT_EQ(backgroundFrames(3).from, 80);
    EXPECT_EQ(backgroundFrames(3).to, 120);
    // Each stage starts on the frame where the one before it ends, 40 frames apart: stage 2 from
    // 40, stage 3 from 80 to 120.
    EXPECT_EQ(backgroundFrames(2).from, 40);
}

}  // namespace
}  // namespace puzzle
