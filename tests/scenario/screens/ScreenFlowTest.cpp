// The whole game through its screens: launch, the home screen, a round to its end, the result
// screen and playing again; pausing to the home screen and coming back to the saved round.

#include <functional>

#include "../puzzle/PuzzleFixture.h"
#include "app/FlowSelector.h"
#include "puzzle/ObjJewel.h"
#include "puzzle/PuzzleServices.h"
#include "app/GameApp.h"
#include "screens/LayerBase.h"
#include "screens/LayerHome.h"
#include "screens/LayerLogo.h"
#include "screens/LayerPauseGame.h"
#include "screens/LayerWinEngine.h"

namespace {

class ScreenFlow : public puzzletest::PuzzleScene {
protected:
    void SetUp() override {
        PuzzleScene::SetUp();
        LayerLogo::resetSequence();
    }
    void TearDown() override {
        LayerLogo::resetSequence();
        PuzzleScene::TearDown();
    }
    template <class T>
    static T* top() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() ? dynamic_cast<T*>(scene->getChildren().front()) : nullptr;
    }
    static LayerWinEngine* resultScreen() {
        LayerMain* main = LayerMain::current();
        if (!main) return nullptr;
        for (engine::Node* child : main->getChildren())
            if (auto* win = dynamic_cast<LayerWinEngine*>(child)) return win;
        return nullptr;
    }
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        harness->tap(node->convertToWorldSpace(engine::Vec2(node->getContentSize().width / 2,
                                                            node->getContentSize().height / 2)));
        harness->step();
    }
    void launchToHome() {
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        uiData::teachIndex = 4;  // a returning player: the loading screen chooses at frame 100
        harness->step(121);
        ASSERT_NE(top<LayerHome>(), nullptr);
    }
    void playFromHome() {
        tapNode(harness->find("Home_Button_Play"));
        layer = LayerMain::current();
        ASSERT_NE(layer, nullptr);
        settle();
    }
    std::vector<int> trayShapes() const {
        std::vector<int> shapes;
        for (int s = 0; s < 3; ++s) shapes.push_back(puzzle::tray[s] ? puzzle::tray[s]->shapeIndex : -1);
        return shapes;
    }
    std::vector<int> boardIds() const {
        std::vector<int> ids;
        for (int r = 0; r < uiData::engineRow; ++r)
            for (int c = 0; c < uiData::engineCol; ++c) ids.push_back(layer->cellAt(r, c)->cellId);
        return ids;
    }
    // Every pause dialog anywhere in the main scene, hidden or not.
    int pauseDialogs() const {
        int n = 0;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            n += dynamic_cast<LayerPauseGame*>(node) != nullptr;
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        if (layer) walk(layer);
        return n;
    }
    // Plays a round from the home screen until nothing fits; the no-move notice is up.
    void playToTheNotice() {
        launchToHome();
        playFromHome();
        playOnToTheNotice();
    }
    // Plays the running round until nothing fits; the no-move notice is up.
    void playOnToTheNotice() {
        playUntilGameOver();
        ASSERT_TRUE(layer->roundOver());
        harness->stepSeconds(0.5f);
        ASSERT_NE(layer->getChildByTag(kPopupTag), nullptr);
    }
    GameApp app;
};

TEST_F(ScreenFlow, LaunchHomeRoundResultAndPlayAgain) {
    launchToHome();
    playFromHome();
    const int placed = playUntilGameOver();
    ASSERT_TRUE(layer->roundOver()) << "after " << placed << " placements";
    ASSERT_TRUE(harness->stepUntil([] { return resultScreen() != nullptr; }, 900));
    LayerWinEngine* win = resultScreen();
    const int score = uiData::curScore;
    EXPECT_GT(score, 0);
    ASSERT_TRUE(harness->stepUntil([&] { return win->shownScore() == score; }, 200));
    harness->stepSeconds(0.6f);  // the buttons pop in
    tapNode(harness->find("bg/win_button_play"));
    EXPECT_EQ(resultScreen(), nullptr);
    settle();
    EXPECT_EQ(LayerMain::current(), layer);
    EXPECT_FALSE(layer->roundOver());
    EXPECT_EQ(uiData::curScore, 0);
    EXPECT_EQ(occupiedCells(), 0);
    int pieces = 0;
    for (int s : trayShapes()) pieces += s >= 0;
    EXPECT_EQ(pieces, 3);
}

TEST_F(ScreenFlow, BackOnTheResultScreenStartsAFreshUnpausedRound) {
    launchToHome();
    playFromHome();
    playUntilGameOver();
    ASSERT_TRUE(layer->roundOver());
    ASSERT_TRUE(harness->stepUntil([] { return resultScreen() != nullptr; }, 900));
    harness->stepSeconds(3.0f);  // counted up, the buttons in
    host->clearCalls();
    harness->backKey();
    harness->step();
    EXPECT_EQ(resultScreen(), nullptr);
    EXPECT_EQ(layer->getChildByTag(kPopupTag), nullptr);  // no pause dialog over the new round
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_TRUE(host->callsTo("pauseGame").empty());
    settle();
    EXPECT_FALSE(layer->roundOver());
    EXPECT_EQ(uiData::curScore, 0);
    EXPECT_EQ(trayCount(), 3);
    int s, r, c;  // and it plays
    ASSERT_TRUE(firstFit(s, r, c));
    dragTo(s, r, c);
    EXPECT_GT(uiData::curScore, 0);
}

TEST_F(ScreenFlow, PauseToHomeAndBackKeepsTheRound) {
    launchToHome();
    playFromHome();
    int s, r, c;
    ASSERT_TRUE(firstFit(s, r, c));
    dragTo(s, r, c);
    settle();
    const int score = uiData::curScore;
    const std::vector<int> board = boardIds();
    const std::vector<int> tray = trayShapes();
    ASSERT_GT(score, 0);

    harness->backKey();
    harness->step();
    harness->stepSeconds(0.6f);
    ASSERT_NE(dynamic_cast<LayerPauseGame*>(layer->getChildByTag(kPopupTag)), nullptr);
    tapNode(harness->find("Sprite_8/Pause_Home"));
    harness->step();
    ASSERT_NE(top<LayerHome>(), nullptr);

    playFromHome();
    EXPECT_EQ(uiData::curScore, score);
    EXPECT_EQ(boardIds(), board);
    EXPECT_EQ(trayShapes(), tray);

    // the cells are the same pictures in the new scene: a piece laid there shows its look
    ASSERT_TRUE(firstFit(s, r, c));
    dragTo(s, r, c);
    settle();
    const std::vector<int> after = boardIds();
    int laid = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] == board[i]) continue;
        ++laid;
        ObjJewel* cell = layer->cellAt(static_cast<int>(i) / uiData::engineCol, static_cast<int>(i) % uiData::engineCol);
        const CellPicture expected = createCellPicture();
        ObjJewel::showLook(expected.timeline, cell->look());
        ASSERT_FALSE(cell->picture()->getChildren().empty());
        EXPECT_EQ(puzzle::services::imageOf(cell->picture()->getChildren()[0]),
                  puzzle::services::imageOf(expected.node->getChildren()[0]))
            << "cell " << i << " of look " << cell->look();
    }
    EXPECT_GT(laid, 0);
}

// The result screen queues the rate dialog for the end of its count-up; a player who leaves
// before then must not have that step run later over a screen that is gone.
TEST_F(ScreenFlow, RateStepOfALeftResultScreenNeverRuns) {
    launchToHome();
    LayerWinEngine::needRate();  // the day's first round is over: this one asks for a rating
    playFromHome();
    playUntilGameOver();
    ASSERT_TRUE(harness->stepUntil([] { return resultScreen() != nullptr; }, 900));
    ASSERT_EQ(FlowSelector::shared()->size(), 1u);  // the rate dialog waits for the count-up
    ASSERT_LT(resultScreen()->shownScore(), uiData::curScore);

    harness->backKey();  // play again before the count ends
    harness->step();
    ASSERT_EQ(resultScreen(), nullptr);
    EXPECT_EQ(FlowSelector::shared()->size(), 0u);

    // to the home screen through the pause dialog, and into a new main scene
    if (!dynamic_cast<LayerPauseGame*>(layer->getChildByTag(kPopupTag))) {
        harness->backKey();
        harness->step();
    }
    harness->stepSeconds(0.6f);
    ASSERT_NE(dynamic_cast<LayerPauseGame*>(layer->getChildByTag(kPopupTag)), nullptr);
    tapNode(harness->find("Sprite_8/Pause_Home"));
    harness->step();
    ASSERT_NE(top<LayerHome>(), nullptr);
    playFromHome();
    harness->stepSeconds(1.0f);
    EXPECT_EQ(harness->find("Layer_rate"), nullptr);
    EXPECT_FALSE(layer->roundOver());
}

// The revive offer is answered with its own buttons: a back key then opens nothing under it, and
// the round goes on to its result and a clean new round.
TEST_F(ScreenFlow, BackDuringTheReviveOfferOpensNoPauseDialogUnderIt) {
    bools["reviveable"] = true;
    bools["has_quest"] = true;
    bools["free_version"] = true;
    videos(true);
    playToTheNotice();
    harness->stepSeconds(2.0f);
    ASSERT_NE(layer->reviveDialog(), nullptr);
    host->clearCalls();
    harness->backKey();
    harness->stepSeconds(0.6f);
    EXPECT_EQ(pauseDialogs(), 0);
    EXPECT_NE(layer->reviveDialog(), nullptr);
    EXPECT_TRUE(host->callsTo("pauseGame").empty());
    for (const auto& call : host->callsTo("track")) EXPECT_NE(call.args.at(0), engine::HostValue("pause_click"));

    ASSERT_TRUE(harness->stepUntil([] { return resultScreen() != nullptr; }, 900));  // the countdown runs out
    EXPECT_EQ(pauseDialogs(), 0);
    harness->stepSeconds(3.0f);
    tapNode(harness->find("bg/win_button_play"));
    settle();
    EXPECT_EQ(resultScreen(), nullptr);
    EXPECT_EQ(pauseDialogs(), 0);
    EXPECT_EQ(layer->getChildByTag(kPopupTag), nullptr);
    EXPECT_FALSE(layer->roundOver());
    int s, r, c;  // and the new round plays
    ASSERT_TRUE(firstFit(s, r, c));
    dragTo(s, r, c);
    EXPECT_GT(uiData::curScore, 0);
}

// Pausing once the notice is closed saves the round and shows the pause dialog; when the sequence
// moves on, to the revive offer or to the result screen, that dialog goes, so none is left under
// the next screen or over the next round.
TEST_F(ScreenFlow, APauseDialogOpenedAsTheRoundEndsGoesWhenTheSequenceMovesOn) {
    launchToHome();
    playFromHome();
    videos(false);
    for (bool offered : {true, false}) {
        SCOPED_TRACE(offered ? "revive offered" : "no revive");
        bools["reviveable"] = offered;
        playOnToTheNotice();
        harness->backKey();  // closes the notice
        harness->backKey();  // pauses
        harness->stepSeconds(0.6f);
        ASSERT_EQ(pauseDialogs(), 1);
        EXPECT_EQ(uiData::gridData_[0][0], -1);  // saved empty

        harness->stepSeconds(1.6f);
        EXPECT_EQ(pauseDialogs(), 0);
        EXPECT_EQ(layer->getChildByName(kPopupBackdropName), nullptr);
        if (offered) {
            ASSERT_NE(layer->reviveDialog(), nullptr);
            tapNode(harness->find("Continue_bg/Nothanks"));
        }
        ASSERT_TRUE(harness->stepUntil([] { return resultScreen() != nullptr; }, 900));
        EXPECT_EQ(pauseDialogs(), 0);
        harness->stepSeconds(3.0f);
        tapNode(harness->find("bg/win_button_play"));
        settle();
        EXPECT_EQ(pauseDialogs(), 0);
        EXPECT_EQ(layer->getChildByTag(kPopupTag), nullptr);
        EXPECT_EQ(layer->getChildByName(kPopupBackdropName), nullptr);
    }
}

// Replay from that pause dialog starts a round that the old round's end leaves alone.
TEST_F(ScreenFlow, ReplayFromAPauseDuringTheNoticeStartsARoundThatStays) {
    bools["reviveable"] = true;
    videos(false);
    playToTheNotice();
    harness->backKey();  // closes the notice
    harness->backKey();  // pauses
    harness->stepSeconds(0.6f);
    ASSERT_EQ(pauseDialogs(), 1);
    tapNode(harness->find("Sprite_8/Pause_Replay"));
    ASSERT_EQ(pauseDialogs(), 0);
    settle();
    const std::vector<int> board = boardIds();
    const std::vector<int> tray = trayShapes();
    harness->stepSeconds(3.0f);  // past the old notice's two seconds
    EXPECT_EQ(layer->reviveDialog(), nullptr);
    EXPECT_EQ(resultScreen(), nullptr);
    EXPECT_FALSE(layer->roundOver());
    EXPECT_EQ(boardIds(), board);
    EXPECT_EQ(trayShapes(), tray);
    EXPECT_TRUE(layer->reviveAvailable());
    for (int r = 0; r < uiData::engineRow; ++r)  // and nothing of the old round's grey is left
        for (int c = 0; c < uiData::engineCol; ++c)
            EXPECT_EQ(layer->cellAt(r, c)->picture()->getChildByName("grey"), nullptr) << r << "," << c;
    EXPECT_TRUE(layer->greyOverlays().empty());
}

}  // namespace
