// The "splice" dump section describes the attempt exactly.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "splice/SpliceStateDump.h"

namespace {

TEST(SpliceStateDump, WritesBoardPiecesStepsStarsAndTips) {
    const std::vector<SpliceShapeCells> shapes = {{{0, 0}}, {{0, 0}, {0, 1}}};
    // One row of three open cells: the domino takes columns 0 and 1, and the last cell stays open
    // for the single.
    const SpliceGrid grid = {{1, 1, 1}};
    SpliceRound round;
    round.start(planSpliceLevel({3, 1, &grid, "1_0", "0,0_2,0"}, shapes), {2, 6});
    ASSERT_TRUE(round.drop(0, {100.f, 1000.f}, 100, 1000, 67.f).accepted);
    ASSERT_EQ(round.takeTip(), 1);

    // The document's allocator owns the memory behind the written value, so the document is
    // declared first and outlives it.
    rapidjson::Document doc;
    rapidjson::Value out;
    writeSpliceState({&round, 41, {{100.f, 1000.f}, {360.f, 200.f}}, 3, 4, false}, out, doc.GetAllocator());

    EXPECT_EQ(out["level"].GetInt(), 41);
    // The level index counts from 0, the number shown to players from 1: 41 becomes 42.
    EXPECT_EQ(out["levelNumber"].GetInt(), 42);
    EXPECT_EQ(out["steps"].GetInt(), 1);
    EXPECT_EQ(out["stars"].GetInt(), 3);
    EXPECT_EQ(out["tips"].GetInt(), 4);
    ASSERT_EQ(out["board"].Size(), 1u);
    EXPECT_EQ(out["board"][0][0].GetInt(), 2);
    EXPECT_EQ(out["board"][0][1].GetInt(), 2);
    // An open cell is dumped as id 8, a covered one as its piece's colour.
    EXPECT_EQ(out["board"][0][2].GetInt(), 8);
    const auto& pieces = out["pieces"];
    ASSERT_EQ(pieces.Size(), 2u);
    EXPECT_EQ(pieces[0]["shape"].GetInt(), 1);
    EXPECT_EQ(pieces[0]["color"].GetInt(), 2);
    EXPECT_TRUE(pieces[0]["placed"].GetBool());
    EXPECT_EQ(pieces[0]["col"].GetInt(), 0);
    EXPECT_FALSE(pieces[0]["tipped"].GetBool());
    EXPECT_FALSE(pieces[1]["placed"].GetBool());
    // A piece in the tray has no board position, so the key is left out instead of holding a
    // placeholder.
    EXPECT_FALSE(pieces[1].HasMember("row"));
    EXPECT_TRUE(pieces[1]["tipped"].GetBool());
    EXPECT_EQ(pieces[1]["solution"][0].GetInt(), 2);
    EXPECT_EQ(pieces[1]["position"][0].GetFloat(), 360.f);
}

}  // namespace
