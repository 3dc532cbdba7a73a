// Trials, the policy's choice (compared with the plain form on random boards), the policy switch
// and the revive fill.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "ReferencePolicy.h"
#include "ShapeFixture.h"
#include "puzzle/GenerationPolicy.h"

namespace puzzle {
namespace {

using testing::fixtureShapes;

// Builds a board whose one row is taken except at freeCols. States is a flat grid with a stride of
// 10 whatever the board size, so cell (row, c) sits at row * 10 + c; 0 is free and 1 is taken.
States statesWithRowFilledExcept(int row, std::set<int> freeCols) {
    States s{};
    for (int c = 0; c < 10; ++c) s[row * 10 + c] = freeCols.count(c) ? 0 : 1;
    return s;
}

TEST(Trial, TwoCellsClosingARowScore26) {
    const Shape bar = Shape::of({{0, 0}, {0, 1}});
    States s = statesWithRowFilledExcept(5, {3, 4});
    // first cell: row keeps 1 free (10), column keeps 9 (1); second: row 0 (14), column 9 (1)
    EXPECT_EQ(tryMove_(s, bar, 10, 10, 5, 3, true), 26);
    // A trial run with true as its last argument marks its cells 2, and one run with false marks
    // them -2. Both differ from the 1 of a settled block, so an undo can tell them apart.
    EXPECT_EQ(s[53], 2);
    EXPECT_EQ(s[54], 2);
    cancelMove_(s, bar, 10, 10, 5, 3);
    // Comparing the whole grid, not just cells 53 and 54, shows that the undo touched nothing
    // else.
    EXPECT_EQ(s, statesWithRowFilledExcept(5, {3, 4}));
}

// The argument is the number of free cells left in the line once the tried cell is marked. The two
// tables differ only at 3, where a row still earns 10 and a column just 1.
TEST(Trial, ScoreTablesByFreeCellsLeft) {
    const int col[] = {14, 10, 10, 1, 1, 1};
    const int row[] = {14, 10, 10, 10, 1, 1};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(columnScore(k), col[k]) << k;
        EXPECT_EQ(rowScore(k), row[k]) << k;
    }
    // a cell closing its column scores 14 there; with three free cells left in its row 10
    States s{};
    // Column 2 is full but for row 7, and the next loop frees columns 0 to 3 of that row. Both
    // loops agree that (7, 2) is free, so the dot leaves 0 free cells in the column (14) and 3 in
    // the row (10).
    for (int r = 0; r < 10; ++r) s[r * 10 + 2] = r == 7 ? 0 : 1;
    for (int c = 0; c < 10; ++c) s[70 + c] = c < 4 ? 0 : 1;  // row 7: columns 0..3 free
    const Shape dot = Shape::of({{0, 0}});
    EXPECT_EQ(tryMove_(s, dot, 10, 10, 7, 2, true), 14 + 10);
}

TEST(Trial, BlockedTrialsKeepTheirMarks) {
    States s{};
    const Shape down = Shape::of({{0, 0}, {1, 0}});
    for (int r = 0; r < 8; ++r) s[r * 10] = 1;
    // a walk that meets a taken cell stops there with 0; earlier marks stay (negative marks too)
    States c = s;
    // The ell at (8, 0) covers (8, 0), (9, 0) and (9, 1). Taking (9, 1) blocks only its last cell,
    // so the walk has already marked two cells when it gives up.
    c[9 * 10 + 1] = 1;
    const Shape ell = Shape::of({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(tryMove_(c, ell, 10, 10, 8, 0, false), 0);
    EXPECT_EQ(c[80], -2);
    EXPECT_EQ(c[90], -2);
    // off the board: 0
    States d{};
    EXPECT_EQ(tryMove_(d, ell, 10, 10, 9, 0, true), 0);
    EXPECT_EQ(d[90], 2);
    // The undo has to cope with a trial that broke off: (9, 0) was marked, while the ell's other
    // cells lie in row 10, outside the grid. Callers must cancel failed trials too, or the marks
    // count as taken cells later.
    cancelMove_(d, ell, 10, 10, 9, 0);
    EXPECT_EQ(d, States{});
    // 8 x 8: rows 8, 9 are off the board although free in the grid
    States e{};
    EXPECT_EQ(tryMove_(e, down, 8, 8, 7, 0, true), 0);
}

TEST(Trial, SmallBoardCountsTheUnusedGridAsFree) {
    // column 0 of the 8 x 8 board full but one cell: leaving it empty is worth 10 there, never 14
    States s{};
    for (int r = 0; r < 8; ++r) s[r * 10] = r == 3 ? 0 : 1;
    const Shape dot = Shape::of({{0, 0}});
    // With the dot at (3, 0), column 0 still has grid rows 8 and 9 free, which makes two free
    // cells and 10 points. Row 3 has nine other free cells, worth 1.
    EXPECT_EQ(tryMove_(s, dot, 8, 8, 3, 0, true), 10 + 1);
}

TEST(Policy, TryMoveFindsTheBestPlacementOrNothing) {
    const ShapeCatalogue shapes = fixtureShapes();
    States s = statesWithRowFilledExcept(5, {3, 4});
    const MoveResult m = tryMove(s, shapes, 1, 10, 10);
    // The fields are shape, row, column and score. The bar's best place is the gap in row 5, with
    // the same 26 points as the single trial above.
    EXPECT_EQ(m, (MoveResult{1, 5, 3, 26}));
    States full;
    full.fill(1);
    // A default MoveResult stands for no placement. A full board and the shape number 99 get the
    // same answer, so a caller can't tell the two apart by the result.
    EXPECT_EQ(tryMove(full, shapes, 1, 10, 10), MoveResult{});
    EXPECT_EQ(tryMove(s, shapes, 99, 10, 10), MoveResult{});
}

TEST(Policy, NothingFitsDealsShapeZeroReservedAtTheCorner) {
    const ShapeCatalogue shapes = fixtureShapes();
    States s;
    s.fill(1);
    s[0] = 0;  // one lone free cell: no shape of two or more cells fits
    const auto deal = dealPolicyShapes(s, shapes, true, 10, 10);
    // The default result names shape 0 at (0, 0) with no score. All three choices are this value,
    // so the rule against repeating a shape doesn't hold when nothing fits.
    for (const MoveResult& m : deal) EXPECT_EQ(m, MoveResult{});
    EXPECT_EQ(s[0], -2);  // shape 0's trial at (0, 0) left its mark
}

TEST(Policy, DealReservesEachChoiceAndNeverRepeatsAShape) {
    const ShapeCatalogue shapes = fixtureShapes();
    States s = statesWithRowFilledExcept(5, {3, 4});
    const auto deal = dealPolicyShapes(s, shapes, false, 10, 10);
    // the best placements close row 5: several shapes do it for more than the bar's 26
    EXPECT_GE(deal[0].score, 26);
    // Reservations carry the negative mark. Both gaps of row 5 hold -2 after the deal, so a choice
    // has filled them and the row counts as closed for the choices after it.
    EXPECT_EQ(s[53], -2);
    EXPECT_EQ(s[54], -2);
    EXPECT_NE(deal[1].shape, deal[0].shape);
    EXPECT_NE(deal[2].shape, deal[1].shape);
    EXPECT_NE(deal[2].shape, deal[0].shape);
    // The deal was asked for without special shapes, which limits it to numbers below 34.
    for (const MoveResult& m : deal) EXPECT_LT(m.shape, 34);
    // the second choice was made on the board with the first reserved
    States check = statesWithRowFilledExcept(5, {3, 4});
    // Replays the first choice as a reservation, with false for the negative mark, so that the
    // plain search sees the board the second choice was made on. The comparison covers row, column
    // and score as well as the shape.
    tryMove_(check, shapes[deal[0].shape], 10, 10, deal[0].row, deal[0].col, false);
    EXPECT_EQ(testing::refTryMove(check, shapes, deal[1].shape, 10, 10), deal[1]);
}

// Random boards between empty and nearly full, with scattered and line-shaped blocks.
States randomStates(std::mt19937& rng, int rows, int cols) {
    // Cells outside rows x cols stay 0. On an 8 x 8 board they count as free in the line scores,
    // so filling them would change the expected results.
    States s{};
    const double density = std::uniform_real_distribution<double>(0.0, 0.95)(rng);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) s[r * 10 + c] = std::bernoulli_distribution(density)(rng) ? 1 : 0;
    if (rng() % 3 == 0) {  // near-full lines make the high scores (and ties) likely
        const int r = rng() % rows;
        // Overwrites one row with each cell free at a chance of one in five, which leaves about
        // two gaps in a row of ten.
        for (int c = 0; c < cols; ++c) s[r * 10 + c] = rng() % 5 == 0 ? 0 : 1;
    }
    return s;
}

TEST(Policy, BitboardTrialsChooseExactlyWhatThePlainTrialsChoose) {
    // The fixed seed makes a failing board number point to the same board on the next run with the
    // same standard library. An added or removed draw from rng changes the boards that follow.
    std::mt19937 rng(20261223);
    int boards = 0;
    {  // the shipped catalogue has its own comparison (ShippedShapes)
        const ShapeCatalogue shapes = fixtureShapes();
        for (int size : {10, 8}) {
            // The table depends on the shapes and the board size but not on the board's contents,
            // so one table serves all 1000 boards of a size.
            const PlacementTable table(shapes, size);
            for (int i = 0; i < 1000; ++i, ++boards) {
                const States start = randomStates(rng, size, size);
                const bool special = i % 2 == 1;
                // Both deals write reservations into the board they get, so each needs its own
                // copy of the start.
                States fast = start, plain = start;
                const auto got = dealPolicyShapes(fast, table, special);
                const auto want = testing::refDeal(plain, shapes, special, size, size);
                ASSERT_EQ(got, want) << "board " << i << " size " << size;
                // Equal choices alone would not be enough: the marks left on the board must match
                // too, including those of a deal where nothing fits.
                ASSERT_EQ(fast, plain) << "reservations differ, board " << i;
                // and one shape alone, including the ones only special deals use
                States one = start;
                const int s = static_cast<int>(rng() % shapes.size());
                ASSERT_EQ(tryMove(start, table, s), testing::refTryMove(one, shapes, s, size, size));
                ASSERT_EQ(one, start);  // the plain trials undo themselves
            }
        }
    }
    // Two sizes with 1000 boards each; the count shows that the loops really ran.
    EXPECT_EQ(boards, 2000);
}

// A remote configuration from a table, recording what was read.
struct FakeRemote {
    // Switches are stored as numbers as well, and a value other than 0 reads as true.
    std::map<std::string, int> values;
    std::vector<std::string> reads;
    // The first function answers switches, the second numbers. Both hold a pointer to this object,
    // so it must outlive the reader and must not be moved while the reader is in use.
    RemoteValues reader() {
        return {[this](const std::string& k) {
                    reads.push_back(k);
                    // The count test comes first because operator[] would insert a missing key
                    // into the table.
                    return values.count(k) ? values[k] != 0 : false;
                },
                [this](const std::string& k) {
                    reads.push_back(k);
                    return values.count(k) ? values[k] : 0;
                }};
    }
};

TEST(SelectPolicy, EligibilityTable) {
    // The score ceiling is start + step * rounds played today, capped by the end. With two rounds
    // it is 1000 + 500 * 2 = 2000, so 1999 passes and 2000 doesn't. A window opened at 1000 lasts
    // 600, so 1599 is inside and 1600 outside. A revive at 3000 keeps the policy up to and
    // including 3500, even on an empty board.
    const std::map<std::string, int> on = {{"use_mode_policy", 1}, {"mode_policy_start", 1000},
                                           {"mode_policy_step", 500},  {"mode_policy_end", 5000},
                                           {"use_policy_time", 600},   {"mode_policy_revive_bonus", 500}};
    struct Case {
        const char* what;
        // The limits on empty cells fit nine tenths of the board: 90 of 100 is refused, and with
        // 64 cells the limit of 57.6 falls between 57 and 58.
        PolicyInputs in;
        // Laid over the common settings, so a row lists only the keys it changes.
        std::map<std::string, int> extra;
        bool usePolicy;
        // Independent of usePolicy: a score of 100001 is too high for the policy but still gives
        // special shapes.
        bool special;
    } cases[] = {
        {"board two-thirds full", {.emptyCells = 33, .curScore = 100, .now = 100}, {}, true, false},
        {"empty board", {.emptyCells = 100, .curScore = 0, .now = 100}, {}, false, false},
        {"89 empty cells", {.emptyCells = 89, .now = 100}, {}, true, false},
        {"90 empty cells", {.emptyCells = 90, .now = 100}, {}, false, false},
        {"8x8, 57 empty", {.emptyCells = 57, .now = 100, .rows = 8, .cols = 8}, {}, true, false},
        {"8x8, 58 empty", {.emptyCells = 58, .now = 100, .rows = 8, .cols = 8}, {}, false, false},
        {"below the day's ceiling", {.emptyCells = 50, .curScore = 1999, .todayPlayTimes = 2, .now = 100}, {}, true,
         false},
        {"at the day's ceiling", {.emptyCells = 50, .curScore = 2000, .todayPlayTimes = 2, .now = 100}, {}, false,
         false},
        {"first round of the day", {.emptyCells = 50, .curScore = 999, .now = 100}, {}, true, false},
        {"above the end", {.emptyCells = 50, .curScore = 1500, .todayPlayTimes = 9, .now = 100},
         {{"mode_policy_end", 1500}}, false, false},
        {"time window open", {.emptyCells = 50, .policyStartTime = 1000, .now = 1599}, {}, true, false},
        {"time window closed", {.emptyCells = 50, .policyStartTime = 1000, .now = 1600}, {}, false, false},
        {"revive bonus", {.emptyCells = 100, .reviveAvailable = false, .curScore = 3500, .revivePolicyScore = 3000},
         {}, true, false},
        {"revive bonus used up", {.emptyCells = 100, .reviveAvailable = false, .curScore = 3501,
                                  .revivePolicyScore = 3000}, {}, false, false},
        {"revive still available", {.emptyCells = 100, .reviveAvailable = true, .curScore = 3400,
                                    .revivePolicyScore = 3000}, {}, false, false},
        {"special block remote", {.emptyCells = 50, .now = 100}, {{"special_block", 1}}, true, true},
        {"special above 100000", {.emptyCells = 50, .curScore = 100001, .now = 100}, {}, false, true},
        {"100000 is not above", {.emptyCells = 50, .curScore = 100000, .now = 100},
         {{"mode_policy_end", 1000000}, {"mode_policy_start", 1000000}}, true, false},
        {"policy switched off", {.emptyCells = 33, .now = 100}, {{"use_mode_policy", 0}}, false, false},
        {"switched off, revive bonus ignored", {.emptyCells = 100, .reviveAvailable = false, .curScore = 0},
         {{"use_mode_policy", 0}}, false, false},
    };
    for (const auto& c : cases) {
        // A new remote for each row keeps one row's extra values from leaking into the next.
        FakeRemote remote;
        remote.values = on;
        for (const auto& [k, v] : c.extra) remote.values[k] = v;
        const PolicyChoice got = selectPolicy(c.in, remote.reader());
        EXPECT_EQ(got.usePolicy, c.usePolicy) << c.what;
        EXPECT_EQ(got.special, c.special) << c.what;
    }
}

TEST(SelectPolicy, ReadsOnlyWhatItNeeds) {
    FakeRemote off;
    // No values are set, so the switch reads false and none of the policy's limits is asked for.
    // The score above 100000 also spares the read of special_block, which the second call below,
    // with its default score, does make.
    selectPolicy({.emptyCells = 33, .curScore = 200000}, off.reader());
    EXPECT_EQ(off.reads, (std::vector<std::string>{"use_mode_policy"}));
    FakeRemote missing;  // a host without the methods: everything false or 0
    const PolicyChoice c = selectPolicy({.emptyCells = 10}, missing.reader());
    EXPECT_FALSE(c.usePolicy);
    EXPECT_FALSE(c.special);
    EXPECT_EQ(missing.reads, (std::vector<std::string>{"use_mode_policy", "special_block"}));
}

TEST(RandomDeal, TableOrWholeRange) {
    std::map<int, int> counts;
    int next = 0;
    auto cycling = [&](int n) { return next++ % n; };
    // The counter walks the table in order. Twenty draws give 19 different shapes with 23 twice,
    // so a change to the table's length or entries shows up in these counts.
    for (int i = 0; i < 20; ++i) ++counts[randomDealShape(false, false, cycling)];
    EXPECT_EQ(counts.size(), 19u);
    EXPECT_EQ(counts[23], 2);
    EXPECT_EQ(counts[38], 1);
    int lastN = 0;
    // Records the bound it was asked for and returns the highest number allowed, which exposes
    // both the size of the range and its last shape: 34 gives 33, 38 gives 37.
    auto capture = [&](int n) {
        lastN = n;
        return n - 1;
    };
    EXPECT_EQ(randomDealShape(true, false, capture), 33);
    EXPECT_EQ(lastN, 34);
    EXPECT_EQ(randomDealShape(true, true, capture), 37);
    EXPECT_EQ(lastN, 38);
}

TEST(ReviveFill, ShapesFrom37DownOncePerStepNeverShapeZero) {
    const ShapeCatalogue shapes = fixtureShapes();
    for (int size : {10, 8}) {
        States s{};
        s[0] = s[11] = s[22] = 1;
        // The index is one above the next shape to try, and each step lowers it in place. Starting
        // at 38 makes 37 the first shape.
        int index = 38;
        std::vector<int> used;
        int steps = 0;
        for (;;) {
            const FillStep step = reviveFillStep(s, shapes, index, size, size);
            ++steps;
            if (step.finished) break;
            // A step that doesn't finish must have placed its shape at least once; shapes that fit
            // nowhere are passed over within the step.
            ASSERT_FALSE(step.anchors.empty());
            used.push_back(step.shape);
        }
        ASSERT_FALSE(used.empty());
        EXPECT_EQ(used.front(), 37);
        for (size_t i = 1; i < used.size(); ++i) EXPECT_LT(used[i], used[i - 1]);
        EXPECT_NE(used.back(), 0);
        EXPECT_EQ(index, 0);
        // Looks at the full grid for the 8 x 8 board as well: trial marks of 2 or -2 must be gone,
        // and the cells beyond the board must stay free.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                const int v = s[r * 10 + c];
                EXPECT_TRUE(v == 0 || v == 1);
                if (r >= size || c >= size) {
                    EXPECT_EQ(v, 0);
                }
            }
    }
}

TEST(ReviveFill, CommitsAtEveryAnchorWhereTheShapeStillFits) {
    // Only the bar of 5 (shape 7) is tried here: rows 0 and 2 free, the rest full.
    ShapeCatalogue shapes(8);
    // The other seven entries stay empty, which the fill has to skip rather than place.
    shapes[7] = Shape::of({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}});
    States s;
    s.fill(1);
    for (int c = 0; c < 10; ++c) s[c] = s[20 + c] = 0;
    int index = 8;
    const FillStep step = reviveFillStep(s, shapes, index, 10, 10);
    EXPECT_EQ(step.shape, 7);
    // Each placement counts at once for the next anchor. After (0, 0) takes columns 0 to 4, the
    // anchors at columns 1 to 4 no longer fit and column 5 is the next.
    EXPECT_EQ(step.anchors, (std::vector<CellOffset>{{0, 0}, {0, 5}, {2, 0}, {2, 5}}));
    EXPECT_EQ(index, 7);
    // The four bars cover the 20 free cells exactly, and they are stored as settled blocks (1),
    // not as reservations.
    for (int v : s) EXPECT_EQ(v, 1);
    // shapes 6..1 are empty here: the next step runs down to 0 and finishes
    EXPECT_TRUE(reviveFillStep(s, shapes, index, 10, 10).finished);
}

}  // namespace
}  // namespace puzzle
