/*
 * Drives the result screen step by step through the test harness and checks its score count,
 * buttons, stored settings and follow-up dialogs. The fixture sets the scores, builds the screen
 * through the installed features and adds it to a running scene; the tests then step the harness
 * and look nodes up by path. Step counts matter, because the rate dialog opens on the very step
 * that ends the count. Outcomes are read back from uiData, Settings, the shared FlowSelector queue
 * and the recorded host calls.
 */
#include "ScreensFixture.h"
#include "app/ResourceSelector.h"
#include "puzzle/MainFeatures.h"
#include "screens/LayerRate.h"
#include "screens/LayerWinEngine.h"
#include "state/Settings.h"

using namespace screenstest;
using engine::Node;

namespace {

class ResultScreen : public ScreenTest {
protected:
    // Both scores must be in uiData before the screen is made, because createResultScreen does not
    // take them as arguments.
    LayerWinEngine* show(int score, int best, bool rate = false) {
        uiData::curScore = score;
        uiData::highScore = best;
        engine::Scene* scene = harness->runScene();
        Node* layer = MainFeatures::installed().createResultScreen(nullptr, rate);
        EXPECT_NE(layer, nullptr);
        scene->addChild(layer, 99999);
        return static_cast<LayerWinEngine*>(layer);
    }
    std::string label(const std::string& path) const {
        auto* w = dynamic_cast<engine::ui::Widget*>(harness->find(path));
        return w ? w->getShownContent() : "<missing>";
    }
};

TEST_F(ResultScreen, CountsUpThenBringsTheButtonsIn) {
    LayerWinEngine* win = show(8000, 9000);
    EXPECT_EQ(countPlayed("sound/score.mp3"), 1);
    EXPECT_EQ(countPlayed("sound/hwin.mp3"), 1);
    harness->step();
    EXPECT_EQ(win->shownScore(), 100);
    EXPECT_EQ(label("bg/win_score_bg/win_score"), "100");
    EXPECT_EQ(label("bg/win_bast_bg/win_bast"), "9000");
    Node* play = harness->find("bg/win_button_play");
    Node* rank = harness->find("bg/win_ranking");
    EXPECT_FLOAT_EQ(play->getScale(), 0.0f);
    // The count for 8000 moves 100 a step, so the one step above plus these 79 make 80 steps and
    // land exactly on the score.
    harness->step(79);
    EXPECT_EQ(win->shownScore(), 8000);
    harness->stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(rank->getScale(), 1.0f);
    EXPECT_GT(play->getNumberOfRunningActions(), 0u);  // the play button keeps pulsing
    EXPECT_EQ(uiData::enterWinCount, 1);
    EXPECT_EQ(Settings::getInt("_LAST_H_S_WIN_", 0), 9000);
}

TEST_F(ResultScreen, NewRecordClimbsAndEntersTheTopList) {
    uiData::scoreTop = {500, 400, 300, 200, 100, 50};
    LayerWinEngine* win = show(120, 700);
    // The best score enters the list, not the score of the round: 700 goes to the front, the
    // others move down one place and 50 drops out.
    EXPECT_EQ(uiData::scoreTop, (std::array<int, 6>{700, 500, 400, 300, 200, 100}));
    EXPECT_EQ(win->shownBest(), 700);
    harness->step(120);
    EXPECT_EQ(win->shownScore(), 120);
}

TEST_F(ResultScreen, PlayAgainOnceOnly) {
    LayerWinEngine* win = show(100, 100);
    harness->step(101);
    // The click takes the layer off its parent; this reference keeps the object alive for the
    // getParent and showHomeScene calls that follow.
    engine::RefPtr<LayerWinEngine> keep(win);
    click(harness->find("bg/win_button_play"));
    EXPECT_EQ(hostCalls("track"), 1u);
    EXPECT_EQ(win->getParent(), nullptr);
    EXPECT_EQ(Settings::getInt("RE_START_TIME", 0), 1);
    win->showHomeScene();  // a second request (the back key after the button) is ignored
    EXPECT_EQ(hostCalls("track"), 1u);
    EXPECT_EQ(Settings::getInt("RE_START_TIME", 0), 1);
}

TEST_F(ResultScreen, RedDotOnTheFirstResultOfADay) {
    show(10, 10);
    EXPECT_TRUE(harness->find("bg/win_ranking/ranking_red")->isVisible());
    harness->runScene(nullptr);
    show(10, 10);
    Node* dot = harness->find("bg/win_ranking/ranking_red");
    EXPECT_FALSE(dot->isVisible());
}

TEST_F(ResultScreen, RankingButtonOpensTheLeaderboardUnlessFacebook) {
    show(10, 10);
    harness->step(11);
    harness->stepSeconds(0.6f);
    Node* rank = harness->find("bg/win_ranking");
    EXPECT_TRUE(rank->getChildByName("ranking_red")->isVisible());
    host->answer("getRemoteConfigString", kString, std::string("fb"));
    click(rank);
    EXPECT_FALSE(rank->getChildByName("ranking_red")->isVisible());
    EXPECT_EQ(hostCalls("isGoogleLogin"), 0u);
    // The answer changes while the same screen stays up, so the button has to read the config at
    // the click.
    host->answer("getRemoteConfigString", kString, std::string("gp"));
    click(rank);
    EXPECT_EQ(hostCalls("isGoogleLogin"), 1u);  // the leaderboard asks for the sign-in first
}

TEST_F(ResultScreen, RateFlagOpensTheRateDialogWhenTheCountEnds) {
    show(30, 30, true);
    harness->step(29);
    EXPECT_EQ(harness->find("Layer_rate"), nullptr);
    harness->step();
    Node* rate = harness->find("Layer_rate");
    ASSERT_NE(rate, nullptr);
    auto* dialog = dynamic_cast<LayerRate*>(rate->getParent());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->saveResult);
    EXPECT_EQ(FlowSelector::shared()->size(), 0u);
}

TEST_F(ResultScreen, WithNoRateDialogToOpenTheFlowGoesOnToItsNextStep) {
    // The "TT" class offers no rate dialog: the queued step opens nothing.
    ResourceSelector* selector = ResourceSelector::shared();
    // The selector is shared, so its class is put back at the end. The checks in between are
    // EXPECT, which let the test run on to that line even when they fail.
    const std::string className = selector->currentClass(), language = selector->currentLanguage();
    selector->selectClass("TT", language);
    show(30, 30, true);
    int laterSteps = 0;
    FlowSelector::shared()->append([&laterSteps] { ++laterSteps; });  // queued behind the rate step
    harness->step(30);
    EXPECT_EQ(harness->find("Layer_rate"), nullptr);
    EXPECT_EQ(laterSteps, 1);
    EXPECT_EQ(FlowSelector::shared()->size(), 0u);
    EXPECT_TRUE(harness->logs().contains("no rate dialog to show (class TT), the flow goes on"));
    selector->selectClass(className, language);
}

TEST_F(ResultScreen, NeedRateOnTheSecondRoundOfTheDay) {
    std::vector<bool> asks;
    for (int i = 0; i < 3; ++i) asks.push_back(LayerWinEngine::needRate());
    EXPECT_EQ(asks, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Settings::getInt("pb_rated_popup_count", 0), 1);
    engine::Clock::advance(86400);
    EXPECT_FALSE(LayerWinEngine::needRate());
    EXPECT_TRUE(LayerWinEngine::needRate());
    Settings::setBool("pb_rated", true);
    engine::Clock::advance(86400);
    // The first call of a day says no in any case, so its result is dropped; the second is the one
    // that would say yes without pb_rated.
    LayerWinEngine::needRate();
    EXPECT_FALSE(LayerWinEngine::needRate());
}

}  // namespace
