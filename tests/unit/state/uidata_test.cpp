/*
 * Checks how the shared game state is built, reset, saved, dumped and pooled. Much of that state
 * is static and outlives the instance, so the tests set sizes, host items or paths first and then
 * call getInstance, whose construction loads the tables and sizes the round. Later steps read the
 * static fields directly to see what construction, a reset or a pool step left in them.
 */
#include "StateFixture.h"
#include "engine/debug/StateReport.h"
#include "state/uiRms.h"

#include <set>

#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "puzzle/ObjJewel.h"

using statetest::StateTest;

using GameState = StateTest;

TEST_F(GameState, ConstructionLoadsTheDataFilesAndSizesTheRound) {
    std::srand(7);
    uiData* d = uiData::getInstance();
    EXPECT_EQ(d, uiData::getInstance());
    EXPECT_EQ(d->modeShapes.size(), 39u);
    EXPECT_EQ(d->spliceShapes.size(), 91u);
    EXPECT_EQ(d->spliceLevels.size(), 400u);
    ASSERT_EQ(uiData::gridData_.size(), 10u);
    // A cleared board cell holds -1, whereas a cleared waiting slot holds -2. Code that tests for
    // emptiness must not mix the two.
    for (const auto& row : uiData::gridData_) EXPECT_EQ(row, std::vector<int>(10, -1));
    EXPECT_EQ(uiData::waitGroupData_, std::vector<int>(3, -2));
    EXPECT_EQ(uiData::bgobjmap.size(), 11u);
    EXPECT_EQ(uiData::bgobjmap[10].size(), 11u);
    EXPECT_EQ(uiData::mainBgObjmap.size(), 10u);
    EXPECT_EQ(uiData::mainBgObjmap[9].size(), 10u);
    // a generated name: "ID" and 10000..100000
    ASSERT_EQ(uiData::userName.substr(0, 2), "ID");
    // Skips the two letters of "ID" so that only the digits are parsed.
    const int number = std::atoi(uiData::userName.c_str() + 2);
    EXPECT_GE(number, 10000);
    EXPECT_LE(number, 100000);
    // With no screen size from the host the origin is the same as for a 1080 x 1920 screen, which
    // matches none of the device shapes.
    EXPECT_EQ(uiData::engineStarX, 58);
    EXPECT_EQ(uiData::engineStarY, 1005);
}

TEST_F(GameState, BoardOriginByDeviceShape) {
    struct Case {
        const char* w;
        const char* h;
        int x, y;
    };
    for (const Case& c : {Case{"1200", "1920", 100, 1002}, Case{"1080", "2160", 98, 1162},
                          Case{"1080", "1920", 58, 1005}}) {
        // The origin is worked out during construction, so the old instance has to go and the new
        // size has to be in place before getInstance runs.
        uiData::destroyInstance();
        host->config(4, c.w);
        host->config(5, c.h);
        uiData::getInstance();
        EXPECT_EQ(uiData::engineStarX, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(uiData::engineStarY, c.y) << c.w << "x" << c.h;
    }
}

TEST_F(GameState, SmallBoardSettledBeforeConstruction) {
    // The size must be set before the first getInstance, because construction sizes the grid from
    // it. The pool of background cells ignores it and stays at 10 x 10.
    uiData::engineRow = 8;
    uiData::engineCol = 8;
    uiData::getInstance();
    ASSERT_EQ(uiData::gridData_.size(), 8u);
    EXPECT_EQ(uiData::gridData_[7].size(), 8u);
    EXPECT_EQ(uiData::mainBgObjmap.size(), 10u) << "the cell pool always has 10 x 10";
    // forgetting the round follows the size in force
    uiData::engineRow = uiData::engineCol = 10;
    // The grid is still 8 x 8 here although the size in force is already 10, so only low indexes
    // are valid until resetGameData rebuilds it. One changed value in each table shows that the
    // reset clears as well as resizes.
    uiData::gridData_[0][0] = 3;
    uiData::waitGroupData_[1] = 4;
    uiData::resetGameData();
    ASSERT_EQ(uiData::gridData_.size(), 10u);
    EXPECT_EQ(uiData::gridData_[9], std::vector<int>(10, -1));
    EXPECT_EQ(uiData::waitGroupData_, std::vector<int>(3, -2));
}

TEST_F(GameState, MissingDataFilesLeaveEmptyTablesAndTheSaveFilesStillLoad) {
    // Only the bundled data is moved out of reach. The save files do not depend on this root, so
    // they can still be written and read.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir + "/no-assets");
    uiData::userName = "Zed";
    uiData::resetGameData();
    ASSERT_TRUE(uiRms::saveData());
    // The static fields are put back after saving and before construction, so the name "Zed" at
    // the end has to come from the save file.
    uiData::restoreDefaults();
    uiData* d = uiData::getInstance();
    EXPECT_TRUE(d->modeShapes.empty());
    EXPECT_TRUE(d->spliceShapes.empty());
    EXPECT_TRUE(d->spliceLevels.empty());
    EXPECT_TRUE(logged("json file is not find [data/ModesRowCol.json]"));
    EXPECT_TRUE(logged("json file is not find [data/SpliceRowCol.json]"));
    EXPECT_TRUE(logged("json file is not find [data/Splicedata.json]"));
    EXPECT_EQ(uiData::userName, "Zed");
}

TEST_F(GameState, StarThresholdsByPieceCount) {
    const std::vector<std::vector<int>> table = {{10, 20, 50}, {10, 34, 67}, {10, 25, 75},
                                                 {20, 60, 80}, {17, 50, 84}, {15, 43, 86},
                                                 {25, 50, 90}, {34, 56, 89}, {30, 60, 90}};
    // Row n - 2 belongs to n pieces: four pieces use the third row, {10, 25, 75}. Counts outside
    // 2..10 fall back to {10, 20, 30}.
    for (int n = 2; n <= 10; ++n) EXPECT_EQ(uiData::loadPercentage(n), table[n - 2]) << n;
    for (int n : {-1, 0, 1, 11, 400}) EXPECT_EQ(uiData::loadPercentage(n), (std::vector<int>{10, 20, 30}));
}

TEST_F(GameState, NamesAreGeneratedOnlyWhenEmpty) {
    uiData::userName = "Kim";
    uiData::createRandomName();
    EXPECT_EQ(uiData::userName, "Kim");
    uiData::userName.clear();
    std::srand(1);
    uiData::createRandomName();
    // Seeding again with 1 replays the draw the generator made. This holds only while the name
    // takes its number from the first rand call after seeding: the remainder 0..90000 plus 10000
    // gives 10000..100000.
    std::srand(1);
    EXPECT_EQ(uiData::userName, "ID" + std::to_string(std::rand() % 90001 + 10000));
}

TEST_F(GameState, DumpCarriesEveryFieldAndTheTableSizes) {
    uiData::getInstance();
    uiData::curScore = 4242;
    uiData::isPopVideoAd = true;
    // The values in "all" live in this document's allocator, so the document has to outlive them;
    // declaring it first ensures that.
    rapidjson::Document doc;
    rapidjson::Value all;
    engine::writeStateSections(all, doc.GetAllocator());
    ASSERT_TRUE(all.HasMember("state"));
    const auto& s = all["state"];
    EXPECT_EQ(s["curScore"].GetInt(), 4242);
    EXPECT_TRUE(s["isPopVideoAd"].GetBool());
    EXPECT_EQ(s["engineRow"].GetInt(), 10);
    EXPECT_DOUBLE_EQ(s["engineSpaceW"].GetDouble(), 67.0);
    EXPECT_EQ(s["newModeScore"].Size(), 12u);
    EXPECT_EQ(s["profileReserved263"].Size(), 150u);
    EXPECT_EQ(s["gridData_"].Size(), 10u);
    EXPECT_EQ(s["waitGroupData_"][0].GetInt(), -2);
    EXPECT_EQ(std::string(s["userName"].GetString()), uiData::userName);
    EXPECT_EQ(s["tables"]["modeShapes"].GetInt(), 39);
    EXPECT_EQ(s["tables"]["spliceShapes"].GetInt(), 91);
    EXPECT_EQ(s["tables"]["spliceLevels"].GetInt(), 400);
    // These fields are checked for presence only.
    for (const char* field : {"teachIndex", "spliceLevel", "spliceTipNum", "firstGame", "_LanguageType",
                              "currentTimep", "isEnterBack", "moduleMap", "bgobjmap", "mainBgObjmap"}) {
        EXPECT_TRUE(s.HasMember(field)) << field;
    }
}

TEST_F(GameState, PoolStepsBuildTheBlockNodesAndTheCellGridsOnce) {
    engine::FileUtils::getInstance()->addSearchPath("res");
    uiData::getInstance();
    // The 121 steps yield 101 block nodes, so step numbers and node counts do not match one to
    // one.
    for (int step = 0; step <= 120; ++step) uiData::loadObj(step);
    ASSERT_EQ(uiData::moduleMap.size(), 101u);
    // handed out round-robin: every node once, then the first again
    std::set<engine::Node*> seen;
    engine::Node* first = uiData::getOneModule();
    seen.insert(first);
    // With the first node this makes 101 requests. A set of 101 means that none came twice, and
    // request 102 has to wrap round to the first.
    for (int i = 1; i < 101; ++i) seen.insert(uiData::getOneModule());
    EXPECT_EQ(seen.size(), 101u);
    EXPECT_EQ(uiData::getOneModule(), first);
    ASSERT_EQ(uiData::bgobjmap.size(), 11u);
    for (const auto& row : uiData::bgobjmap) {
        ASSERT_EQ(row.size(), 11u);
        for (auto* cell : row) EXPECT_NE(cell, nullptr);
    }
    ASSERT_EQ(uiData::mainBgObjmap.size(), 10u);
    for (const auto& row : uiData::mainBgObjmap)
        for (auto* cell : row) EXPECT_NE(cell, nullptr);
    // the grids are built once: a later step 100 keeps the same cells
    ObjJewel* corner = uiData::mainBgObjmap[0][0];
    // Repeating step 100 still adds a block node, taking the count to 102, but must not replace
    // cells that other code may already point to.
    uiData::loadObj(100);
    EXPECT_EQ(uiData::mainBgObjmap[0][0], corner);
    EXPECT_EQ(uiData::moduleMap.size(), 102u);
}
