/*
 * Checks how shape and splice level JSON is turned into tables, and what is left behind and logged
 * when the text is damaged. Two helpers hand a literal text to the parser, expect success and
 * return the filled table for the tests to compare. A bad entry costs only itself: it keeps its
 * index as an empty or zeroed item, so later entries are still found by position. A text that
 * cannot be read as a whole makes the parser return false, which is why those cases call
 * DataLoaders directly.
 */
#include "StateFixture.h"
#include "state/DataLoaders.h"

using DataLoaders::RowSign;
using statetest::StateTest;

namespace {
// Parsing counts as a success even when single shapes are rejected, so this helper also serves the
// bad-entry test. The name "test.json" turns up in the log lines that test looks for.
ShapeTable shapes(const std::string& json, RowSign sign = RowSign::CountedUpward) {
    ShapeTable t;
    EXPECT_TRUE(DataLoaders::parseShapes(json, "test.json", t, sign));
    return t;
}
std::vector<SpliceLevelData> levels(const std::string& json) {
    std::vector<SpliceLevelData> l;
    // A gtest ASSERT needs a void function, so a failure here is only recorded and the test goes
    // on with whatever was filled in.
    EXPECT_TRUE(DataLoaders::parseSpliceLevels(json, "levels.json", l));
    return l;
}
// Members without enclosing braces: a test puts the opening brace in front and goes on with a
// comma and the sized members.
const char* kStrings =
    R"("Name_":"n","SelectModes_":"1_2","AllModes_":"","blockStartXY":"","SelectBlockStartXY":"0,0_1,0","DataString":"")";
}  // namespace

using Loaders = StateTest;

TEST_F(Loaders, ShapeCentringIncludesTheOrigin) {
    // The leading [0] yields no shape. In the second entry 3 is the cell count and the pairs are x
    // then y, giving columns 0, 1 and 2 of row 0. offsetX is -(0 + 2) / 2 = -1 and is repeated in
    // each cell.
    const auto bar = shapes("[[0],[0,3,0,0,1,0,2,0]]");
    ASSERT_EQ(bar.size(), 1u);
    ASSERT_EQ(bar[0].size(), 3u);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(bar[0][j].row, 0);
        EXPECT_EQ(bar[0][j].col, j);
        EXPECT_FLOAT_EQ(bar[0][j].offsetX, -1.0f);
        EXPECT_FLOAT_EQ(bar[0][j].offsetY, 0.0f);
    }
    // the minimum starts at 0, so a box that misses the origin is not centred on itself
    const auto shifted = shapes("[[0],[0,3,1,0,2,0,3,0]]");
    // Columns 1 to 3 give -(0 + 3) / 2 = -1.5; centring on the box alone would give -2.
    EXPECT_FLOAT_EQ(shifted[0][0].offsetX, -1.5f);
}

TEST_F(Loaders, RowSignDiffersBetweenTheTwoShapeFiles) {
    const std::string json = "[[0],[0,2,0,0,0,1]]";
    const auto main = shapes(json, RowSign::CountedUpward);
    const auto splice = shapes(json, RowSign::CountedDownward);
    // The second cell has y = 1. Counting upward negates it to row -1, and half of -1 + 0 is -0.5;
    // counting downward keeps row 1 and gives 0.5. Unlike offsetX, offsetY has the sign of the
    // rows.
    EXPECT_EQ(main[0][1].row, -1);
    EXPECT_FLOAT_EQ(main[0][1].offsetY, -0.5f);
    EXPECT_EQ(splice[0][1].row, 1);
    EXPECT_FLOAT_EQ(splice[0][1].offsetY, 0.5f);
}

TEST_F(Loaders, ShapeTableEdgeSizes) {
    EXPECT_TRUE(shapes("[[0]]").empty());
    // A cell count of 0 is a valid shape that still takes an index, so the one-cell shape is found
    // at 1.
    const auto t = shapes("[[0],[0,0],[1,1,0,0]]");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_TRUE(t[0].empty());
    EXPECT_EQ(t[1].size(), 1u);
}

TEST_F(Loaders, BadShapeEntriesAreLeftEmptyAndTheRestLoads) {
    // too few numbers, a non-number, not an array, too many cells, then a good one
    const auto t = shapes(R"([[0],[0,3,0,0,1,0],[0,1,"a",0],{"x":1},[0,10,0,0],[0,2,0,0,1,0]])");
    ASSERT_EQ(t.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(t[i].empty()) << "shape " << i;
    }
    EXPECT_EQ(t[4].size(), 2u);
    EXPECT_TRUE(logged("shape 0 in [test.json] lists 3 cells but holds 4 numbers, left empty"));
    EXPECT_TRUE(loggedContaining("shape 1 in [test.json] has a cell that is not a number pair"));
    EXPECT_TRUE(loggedContaining("shape 2 in [test.json] has no cell count"));
    // The count is judged before the numbers; otherwise this entry, with 2 numbers where 20 are
    // due, would be reported like shape 0.
    EXPECT_TRUE(loggedContaining("shape 3 in [test.json] has 10 cells"));
}

TEST_F(Loaders, MalformedAndMissingFilesLeaveEmptyTables) {
    // Starts with one shape, so that the emptiness below proves old contents are cleared on
    // failure.
    ShapeTable t{{RowColData{}}};
    EXPECT_FALSE(DataLoaders::parseShapes("[[0],[0,1,0,0]", "x", t, RowSign::CountedUpward));
    EXPECT_TRUE(t.empty());
    EXPECT_TRUE(logged("get json data err!"));
    // Without this the first failure's message would satisfy the next check, where the JSON is
    // valid but its root is an object.
    clearLog();
    EXPECT_FALSE(DataLoaders::parseShapes(R"({"a":1})", "x", t, RowSign::CountedUpward));
    EXPECT_TRUE(logged("get json data err!"));

    std::vector<SpliceLevelData> l(3);
    EXPECT_FALSE(DataLoaders::loadSpliceLevels("data/missing.json", l));
    EXPECT_TRUE(l.empty());
    EXPECT_TRUE(logged("json file is not find [data/missing.json]"));
    EXPECT_FALSE(DataLoaders::loadShapes("data/none.json", t, RowSign::CountedDownward));
    EXPECT_TRUE(logged("json file is not find [data/none.json]"));
}

TEST_F(Loaders, LevelFigureIsTransposedAndCutToItsSize) {
    // 2 wide, 3 high; a third column and a fourth row are ignored
    const auto l = levels(std::string("[{") + kStrings +
                          R"(,"Width_":2,"Height_":3,"FillNumber":4,"IsFillBox":true,
                              "DataArray_":[[1,2,0,9],[0,1,1,9],[9,9,9,9]]}])");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Width_, 2);
    EXPECT_EQ(l[0].Height_, 3);
    EXPECT_EQ(l[0].FillNumber, 4);
    EXPECT_TRUE(l[0].IsFillBox);
    EXPECT_EQ(l[0].SelectModes_, "1_2");
    EXPECT_EQ(l[0].SelectBlockStartXY, "0,0_1,0");
    // The file lists columns, the table rows: file column 0 begins 1, 2, 0, and these become the
    // first values of rows 0, 1 and 2.
    const std::vector<std::vector<int32_t>> rows = {{1, 0}, {2, 1}, {0, 1}};
    EXPECT_EQ(l[0].DataArray_, rows);
}

TEST_F(Loaders, LevelMembersMissingOrOfTheWrongType) {
    const auto l = levels(std::string("[") +
                          // short columns and no integers: zeros fill the figure
                          R"({"Name_":"a","Width_":3,"Height_":2,"DataArray_":[[1]],"IsFillBox":1},)" +
                          // wrong types
                          R"({"Name_":7,"Width_":"3","Height_":2.5,"DataArray_":[[1,"x"],5]},)" +
                          R"("not a level",)" + "{" + kStrings + R"(,"Width_":1,"Height_":1,"DataArray_":[[1]]})" +
                          "]");
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].Name_, "a");
    EXPECT_FALSE(l[0].IsFillBox) << "only the literal true counts";
    EXPECT_EQ(l[0].FillNumber, 0);
    // Only column 0, row 0 is given; the other five cells of the 3 x 2 figure are filled with 0.
    EXPECT_EQ(l[0].DataArray_, (std::vector<std::vector<int32_t>>{{1, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(l[0].SelectModes_, "");
    EXPECT_TRUE(logged("level 0 in [levels.json]: string \"SelectModes_\" is missing, read as empty"));

    EXPECT_EQ(l[1].Name_, "");
    EXPECT_EQ(l[1].Width_, 0);
    EXPECT_EQ(l[1].Height_, 0);
    EXPECT_TRUE(logged("level 1 in [levels.json]: \"Width_\" is not an integer, read as 0"));
    EXPECT_TRUE(logged("level 1 in [levels.json]: string \"Name_\" is missing, read as empty"));

    EXPECT_TRUE(l[2].DataArray_.empty());
    EXPECT_TRUE(logged("level 2 in [levels.json] is not an object, left empty"));
    EXPECT_EQ(l[3].DataArray_, (std::vector<std::vector<int32_t>>{{1}}));
}

TEST_F(Loaders, LevelCellNotANumberAndOversizedFigure) {
    const auto l = levels(std::string("[{") + kStrings +
                          R"(,"Width_":2,"Height_":2,"DataArray_":[[1,"x"],[true,1]]},{)" + kStrings +
                          R"(,"Width_":2000000000,"Height_":-4})" + "]");
    // File column 0 is 1, "x" and column 1 is true, 1. Both odd cells become 0 in place, so their
    // neighbours do not shift.
    EXPECT_EQ(l[0].DataArray_, (std::vector<std::vector<int32_t>>{{1, 0}, {0, 1}}));
    EXPECT_TRUE(loggedContaining("level 0 in [levels.json]: a cell of \"DataArray_\" is not an integer"));
    EXPECT_EQ(l[1].Width_, 0);
    EXPECT_TRUE(l[1].DataArray_.empty());
    EXPECT_TRUE(loggedContaining("level 1 in [levels.json]: figure 2000000000 x -4 is outside"));
}
