// The video script over plain data: loading, steps, the deal gate, the end of a script; and the
// shipped "video-mode.json" played by the rules, each board cleared by its one piece.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../puzzle/ShippedShapes.h"
#include "puzzle/LineRules.h"
#include "puzzle/features/VideoScript.h"

using namespace features;

namespace {

std::string script(int steps) {
    std::string s = "[";
    for (int i = 0; i < steps; ++i) {
        if (i) s += ",";
        s += "{\"modeId\": " + std::to_string(10 + i) + ", \"map\": [" + std::to_string(i + 1) + ", 2, 3]}";
    }
    return s + "]";
}

TEST(VideoScript, ThreeStepsPlayInOrderThenTheDealEndsTheScript) {
    VideoScript v;
    ASSERT_TRUE(loadVideoScript(v, script(3)));
    EXPECT_TRUE(v.running());
    EXPECT_EQ(v.stepIndex, 0);

    // the restart applies step 0; every later deal is held until the script has run out
    for (int i = 0; i < 3; ++i) {
        const VideoStep* s = nextVideoStep(v);
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(s->shapeIndex, 10 + i);
        EXPECT_EQ(s->cellAt(0, 0, 10), i + 1);
        if (i < 2) {
            EXPECT_TRUE(videoDealHeld(v)) << i;
        }
    }
    // the deal after the last placement finds the script run out: it ends and dealing goes on
    EXPECT_FALSE(videoDealHeld(v));
    EXPECT_FALSE(v.on);
    EXPECT_TRUE(v.steps.empty());
    // the video-mode step at the end of that clear only confirms the end
    EXPECT_EQ(nextVideoStep(v), nullptr);
    EXPECT_FALSE(videoDealHeld(v));
}

TEST(VideoScript, OneStepEndsAtTheNextDeal) {
    VideoScript v;
    ASSERT_TRUE(loadVideoScript(v, script(1)));
    ASSERT_NE(nextVideoStep(v), nullptr);
    EXPECT_FALSE(v.running());
    EXPECT_FALSE(videoDealHeld(v));
    EXPECT_FALSE(v.on);
}

TEST(VideoScript, AFailedLoadChangesNothing) {
    VideoScript v;
    for (const char* bad : {"", "[]", "not json", "{\"modeId\": 1}", "[1, 2]"}) {
        EXPECT_FALSE(loadVideoScript(v, bad)) << bad;
        EXPECT_FALSE(v.on);
        EXPECT_TRUE(v.steps.empty());
    }
    ASSERT_TRUE(loadVideoScript(v, script(2)));
    nextVideoStep(v);
    EXPECT_FALSE(loadVideoScript(v, "[]"));
    EXPECT_EQ(v.stepIndex, 1);  // the running script keeps running
    EXPECT_TRUE(v.running());
}

TEST(VideoScript, ALoadAppendsBehindTheLoadedStepsAndStartsOver) {
    VideoScript v;
    ASSERT_TRUE(loadVideoScript(v, script(2)));
    nextVideoStep(v);
    ASSERT_TRUE(loadVideoScript(v, script(3)));
    EXPECT_EQ(v.steps.size(), 5u);
    EXPECT_EQ(v.stepIndex, 0);
}

TEST(VideoScript, EndingARunningScriptReleasesTheDeal) {
    VideoScript v;
    ASSERT_TRUE(loadVideoScript(v, script(3)));
    nextVideoStep(v);
    ASSERT_TRUE(videoDealHeld(v));
    endVideoScript(v);
    EXPECT_FALSE(videoDealHeld(v));
    EXPECT_EQ(nextVideoStep(v), nullptr);
}

TEST(VideoScript, CellsAreSignedBytesAndTheBoardTakesWhatItNeeds) {
    std::string map;
    for (int k = 0; k < 110; ++k)
        map += (k ? "," : "") + std::to_string(k == 1 ? 300 : k == 2 ? -1 : k == 3 ? 128 : k % 7);
    VideoScript v;
    ASSERT_TRUE(loadVideoScript(v, "[{\"map\": [" + map + "]}, {\"modeId\": 4, \"map\": [1, \"x\", 3]}]"));
    const VideoStep& s = v.steps[0];
    EXPECT_EQ(s.shapeIndex, 0);         // absent modeId
    EXPECT_EQ(s.cells.size(), 100u);    // at most 100 cells
    EXPECT_EQ(s.cellAt(0, 1, 10), 44);  // 300 & 0xFF
    EXPECT_EQ(s.cellAt(0, 2, 10), -1);
    EXPECT_EQ(s.cellAt(0, 3, 10), -128);
    // 8 x 8: row r starts at entry 8 r, and entries 64..99 are never read
    EXPECT_EQ(s.cellAt(1, 0, 8), 8 % 7);
    EXPECT_EQ(s.cellAt(7, 7, 8), 63 % 7);
    EXPECT_EQ(s.cellAt(0, 8, 8), 0);  // off an 8-column board
    // a short map leaves the rest empty; a value that is not an integer reads 0
    const VideoStep& shortStep = v.steps[1];
    EXPECT_EQ(shortStep.cellAt(0, 1, 10), 0);
    EXPECT_EQ(shortStep.cellAt(0, 2, 10), 3);
    EXPECT_EQ(shortStep.cellAt(5, 5, 10), 0);
}

TEST(VideoScript, ShippedScriptClearsEveryBoardWithItsPieceOnBothBoardSizes) {
    std::ifstream in(std::string(POLYBLOCK_ASSETS_DIR) + "/video-mode.json");
    std::stringstream text;
    text << in.rdbuf();
    VideoScript v;
    ASSERT_TRUE(loadVideoScript(v, text.str()));
    ASSERT_GE(v.steps.size(), 3u);
    const puzzle::ShapeCatalogue shapes = puzzle::testing::shippedShapes();
    for (int side : {10, 8}) {
        for (size_t i = 0; i < v.steps.size(); ++i) {
            SCOPED_TRACE(std::to_string(side) + " x " + std::to_string(side) + " step " + std::to_string(i));
            const VideoStep& s = v.steps[i];
            ASSERT_LT(s.shapeIndex, static_cast<int>(shapes.size()));
            puzzle::BoardIds board;
            board.rows = board.cols = side;
            for (int r = 0; r < side; ++r)
                for (int c = 0; c < side; ++c) board.at(r, c) = s.cellAt(r, c, side);
            EXPECT_EQ(puzzle::findFullLines(board).count, 0) << "starts with a full line";
            int clearing = 0;
            for (int r = 0; r < side; ++r)
                for (int c = 0; c < side; ++c) {
                    if (!puzzle::fitsAt(board, shapes[s.shapeIndex], 0, r, c)) continue;
                    puzzle::BoardIds placed = board;
                    for (const puzzle::CellOffset& k : shapes[s.shapeIndex]) placed.at(r + k.row, c + k.col) = 1;
                    if (puzzle::findFullLines(placed).count > 0) ++clearing;
                }
            EXPECT_GE(clearing, 1) << "its piece clears no line anywhere";
        }
    }
}

}  // namespace
