// A round saved by going to the background and restored by a new launch; scores written during
// a round; a pause during the game-over sequence saving an empty round; the state dump of the
// main puzzle.
#include "PuzzleFixture.h"
#include "app/GameApp.h"
#include "engine/debug/StateReport.h"
#include "state/uiRms.h"

namespace puzzletest {
namespace {

using namespace puzzle;

// The application going to the background and the process ending there.
void enterBackground() {
    GameApp app;
    app.applicationDidEnterBackground();
    engine::Director::getInstance()->resume();
}

TEST_F(PuzzleScene, RoundSavedInTheBackgroundComesBackAfterANewLaunch) {
    ASSERT_TRUE(start());
    settle();
    dragTo(0, 2, 2);
    settle();
    dragTo(1, 6, 5);
    settle();
    ASSERT_EQ(trayCount(), 1);
    std::vector<std::vector<int>> board(10, std::vector<int>(10));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) board[r][c] = layer->cellAt(r, c)->cellId;
    const int shape = tray[2]->shapeIndex;
    const int score = uiData::curScore;
    ASSERT_GT(score, 0);
    enterBackground();

    relaunch();
    EXPECT_EQ(uiData::curScore, score);
    ASSERT_TRUE(start());
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) EXPECT_EQ(layer->cellAt(r, c)->cellId, board[r][c]) << r << "," << c;
    EXPECT_EQ(trayCount(), 1);
    ASSERT_TRUE(tray[2]);
    EXPECT_EQ(tray[2]->shapeIndex, shape);
    EXPECT_FALSE(tray[0]);
    EXPECT_EQ(uiData::curScore, score);
    EXPECT_FALSE(layer->restorePending());
    // the restored piece is placed at once, the score label counts up from 1
    EXPECT_EQ(tray[2]->getPosition(), traySlotPos[2]);
    EXPECT_LT(layer->displayScore().value, score);
    // the middle-slot piece is used up: no deal until the tray is empty
    settle();
    int s, r, c;
    ASSERT_TRUE(firstFit(s, r, c));
    dragTo(s, r, c);
    EXPECT_EQ(trayCount(), 3);
}

// The game state's scores are the round's: written while the round is on screen, the round plays
// on from them and the next save carries them.
TEST_F(PuzzleScene, ScoresWrittenDuringARoundAreTheRoundsAndTheNextSaveKeepsThem) {
    ASSERT_TRUE(start());
    settle();
    dragTo(0, 0, 0);
    settle();
    uiData::curScore = 700;
    uiData::highScore = 9000;
    uiData::weekhighScore = 600;
    EXPECT_EQ(mainRound().data().score, 700);
    EXPECT_EQ(mainRound().data().highScore, 9000);
    EXPECT_EQ(mainRound().data().weekBest, 600);

    ASSERT_TRUE(tray[1]);
    const int cells = static_cast<int>(uiData::getInstance()->modeShapes[tray[1]->shapeIndex].size());
    dragTo(1, 5, 5);
    const int score = 700 + cells;
    EXPECT_EQ(mainRound().data().score, score);
    EXPECT_EQ(uiData::curScore, score);
    EXPECT_EQ(uiData::highScore, 9000);       // above the score: kept
    EXPECT_EQ(uiData::weekhighScore, score);  // raised to the score in the same week
    enterBackground();

    relaunch();
    EXPECT_EQ(uiData::curScore, score);
    EXPECT_EQ(uiData::highScore, 9000);
    EXPECT_EQ(uiData::weekhighScore, score);
}

TEST_F(PuzzleScene, PausingDuringTheGameOverSequenceSavesAnEmptyRound) {
    ASSERT_TRUE(start());
    settle();
    playUntilGameOver();
    ASSERT_TRUE(layer->roundOver());
    harness->stepSeconds(0.5f);
    ASSERT_NE(layer->getChildByTag(kPopupTag), nullptr);  // the no-move notice
    harness->backKey();  // closes the notice
    EXPECT_EQ(layer->getChildByTag(kPopupTag), nullptr);
    EXPECT_EQ(layer->getChildByName(kPopupBackdropName), nullptr);
    harness->backKey();  // pauses: the round is saved, empty
    for (const auto& row : uiData::gridData_)
        for (int v : row) EXPECT_EQ(v, -1);
    EXPECT_EQ(uiData::waitGroupData_, (std::vector<int>{-1, -1, -1}));
    uiRms::writeRMS();

    relaunch();
    ASSERT_TRUE(start());
    EXPECT_EQ(occupiedCells(), 0);
    EXPECT_EQ(trayCount(), 3);
    EXPECT_FALSE(layer->roundOver());
}

TEST_F(PuzzleScene, TheSequenceStillEndsWhenTheNoticeIsClosed) {
    ASSERT_TRUE(start());
    settle();
    playUntilGameOver();
    ASSERT_TRUE(layer->roundOver());
    harness->backKey();
    harness->stepSeconds(2.2f);
    EXPECT_EQ(occupiedCells(), 0);  // the round ended as it would have
    EXPECT_EQ(uiData::gridData_[0][0], -1);
}

TEST_F(PuzzleScene, StateDumpShowsBoardTrayScoreAndFlags) {
    ASSERT_TRUE(start());
    settle();
    dragTo(0, 0, 0);
    rapidjson::Document doc;
    doc.SetObject();
    rapidjson::Value out;
    engine::writeStateSections(out, doc.GetAllocator());
    ASSERT_TRUE(out.HasMember("puzzle"));
    const rapidjson::Value& p = out["puzzle"];
    EXPECT_TRUE(p["active"].GetBool());
    EXPECT_EQ(p["board"][0][0].GetInt(), layer->cellAt(0, 0)->cellId);
    EXPECT_EQ(p["board"].Size(), 10u);
    EXPECT_EQ(p["tray"].Size(), 3u);
    EXPECT_EQ(p["tray"][0]["shape"].GetInt(), -1);
    EXPECT_EQ(p["tray"][1]["shape"].GetInt(), tray[1]->shapeIndex);
    EXPECT_TRUE(p["tray"][1].HasMember("bright"));
    EXPECT_EQ(p["score"].GetInt(), uiData::curScore);
    EXPECT_EQ(p["best"].GetInt(), uiData::highScore);
    EXPECT_EQ(p["milestones"]["next"].GetInt(), 500);
    EXPECT_FALSE(p["isGameOver"].GetBool());
    EXPECT_TRUE(p["reviveAvailable"].GetBool());
    EXPECT_TRUE(p.HasMember("diamonds"));
    EXPECT_TRUE(p.HasMember("displayScore"));
}

}  // namespace
}  // namespace puzzletest
