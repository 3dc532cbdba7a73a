/*
 * Opens the pause dialog over a running puzzle through the back key and checks what each button
 * does to the sound, the saved round and the current scene. The dialog is a popup child of the
 * puzzle layer, so its presence is read from there. Buttons are found by name once it is open,
 * which means startRound() and then openPause() must come first.
 */
#include "ScreensFixture.h"
#include "engine/audio/AudioEngine.h"
#include "puzzle/LayerMain.h"
#include "puzzle/PuzzleGlobals.h"
#include "puzzle/features/VideoMode.h"
#include "puzzle/features/VideoScript.h"
#include "screens/LayerHome.h"
#include "screens/LayerPauseGame.h"

using namespace screenstest;
using engine::Node;

namespace {

class PauseDialog : public ScreenTest {
protected:
    // The extra 0.4 s lets the new round settle before a test sends input.
    LayerMain* startRound() {
        harness->runScene(LayerMain::createScene());
        harness->step();
        harness->stepSeconds(0.4f);
        return LayerMain::current();
    }
    // Null both when no puzzle is running and when it has no popup, so it also serves to check
    // that the dialog has closed.
    LayerPauseGame* pause() const {
        LayerMain* main = LayerMain::current();
        return main ? dynamic_cast<LayerPauseGame*>(main->getChildByTag(kPopupTag)) : nullptr;
    }
    // Waits 0.6 s after the key before handing the dialog back, so the buttons are ready for
    // touches.
    LayerPauseGame* openPause() {
        harness->backKey();
        harness->step();
        harness->stepSeconds(0.6f);
        return pause();
    }
    Node* button(const std::string& name) const { return harness->find("Sprite_8/" + name); }
    float musicVolume() const { return engine::AudioEngine::getInstance()->getMusicVolume(); }
};

TEST_F(PauseDialog, BackKeyOpensItAndClosesIt) {
    startRound();
    ASSERT_NE(openPause(), nullptr);
    EXPECT_EQ(pause()->layoutName(), "Scene_Pause.csb");
    EXPECT_EQ(hostCalls("pauseGame"), 1u);
    harness->backKey();
    harness->step();
    EXPECT_EQ(pause(), nullptr);
    // The backdrop is a separate child of the puzzle layer, so it is checked on its own: left
    // behind, it would remain over the round.
    EXPECT_EQ(LayerMain::current()->getChildByName(kPopupBackdropName), nullptr);
}

TEST_F(PauseDialog, OpeningAlignsMusicWithEffects) {
    MusicHelper* music = MusicHelper::shared();
    // The switches start out different. Opening the dialog must bring music in line with effects,
    // here to on, since one button then shows and changes both.
    music->setm_bPlayMusic(false);
    music->setm_bPlayEffect(true);
    startRound();
    ASSERT_NE(openPause(), nullptr);
    EXPECT_TRUE(music->getm_bPlayMusic());
    auto* sound = dynamic_cast<engine::ui::Button*>(button("Pause_Sound"));
    EXPECT_EQ(sound->getNormalImage(), "enginegame/jewel/sound.png");
}

TEST_F(PauseDialog, SoundButtonTwiceRestoresBothSwitches) {
    startRound();
    ASSERT_NE(openPause(), nullptr);
    MusicHelper* music = MusicHelper::shared();
    auto* sound = dynamic_cast<engine::ui::Button*>(button("Pause_Sound"));
    click(sound);
    EXPECT_FALSE(music->getm_bPlayMusic());
    EXPECT_FALSE(music->getm_bPlayEffect());
    // Switching music off also takes the volume to 0, and the second click must bring back full
    // volume along with both flags.
    EXPECT_FLOAT_EQ(musicVolume(), 0.0f);
    EXPECT_EQ(sound->getNormalImage(), "enginegame/jewel/shengyin2.png");
    click(sound);
    EXPECT_TRUE(music->getm_bPlayMusic());
    EXPECT_TRUE(music->getm_bPlayEffect());
    EXPECT_FLOAT_EQ(musicVolume(), 1.0f);
    EXPECT_EQ(sound->getNormalImage(), "enginegame/jewel/sound.png");
    EXPECT_EQ(tracked("pause_click_sound"), 2);
}

TEST_F(PauseDialog, SlidingOffAButtonOnlyClicks) {
    startRound();
    ASSERT_NE(openPause(), nullptr);
    Node* replay = button("Pause_Replay");
    const engine::Vec2 p = replay->convertToWorldSpace(
        engine::Vec2(replay->getContentSize().width / 2, replay->getContentSize().height / 2));
    // Counted before the touch, so clicks played earlier do not matter and only the difference is
    // checked.
    const int clicks = countPlayed("sound/click.mp3");
    harness->touchDown(p);
    harness->step();
    // The finger leaves the button before it is lifted: the press has already played its click,
    // but the restart must not run.
    harness->touchMove(p + engine::Vec2(0, 400));
    harness->step();
    harness->touchUp(p + engine::Vec2(0, 400));
    harness->step();
    EXPECT_EQ(countPlayed("sound/click.mp3"), clicks + 1);
    EXPECT_NE(pause(), nullptr);
    EXPECT_EQ(tracked("pause_click_restart"), 0);
}

// The shipped "video-mode.json" makes the restart a scripted round: its first board, and one
// piece in the middle slot.
TEST_F(PauseDialog, ReplayClearsTheSavedRoundAndStartsTheScript) {
    LayerMain* main = startRound();
    int slot = -1;
    // Finds an occupied slot, since the saved entry checked below has to belong to a piece.
    for (int s = 0; s < 3 && slot < 0; ++s)
        if (puzzle::tray[s]) slot = s;
    ASSERT_GE(slot, 0);
    // A score other than 0, so that the 0 after the restart shows a real reset.
    uiData::curScore = 640;
    ASSERT_NE(openPause(), nullptr);  // opening saves the round
    EXPECT_NE(uiData::waitGroupData_[slot], -2);
    click(button("Pause_Replay"));
    harness->stepSeconds(0.5f);
    EXPECT_EQ(pause(), nullptr);
    // The restart reuses the same puzzle layer instead of building a new scene.
    EXPECT_EQ(LayerMain::current(), main);
    EXPECT_EQ(uiData::curScore, 0);
    // The value -1 in every cell marks a save without a board; an empty cell on a saved board is
    // 0.
    for (const auto& row : uiData::gridData_)
        for (int id : row) EXPECT_EQ(id, -1);
    EXPECT_EQ(tracked("pause_click_restart"), 1);
    EXPECT_TRUE(features::videoScript().running());
    EXPECT_EQ(puzzle::tray[0], nullptr);
    EXPECT_NE(puzzle::tray[1], nullptr);
    EXPECT_EQ(puzzle::tray[2], nullptr);
    // The script is reached through a shared accessor and not owned by the scene, so it is ended
    // here to keep it out of later tests.
    endVideoMode();
}

TEST_F(PauseDialog, HomeKeepsTheSavedRound) {
    startRound();
    uiData::curScore = 300;
    ASSERT_NE(openPause(), nullptr);
    // A copy taken after the dialog has saved the round; going home must leave the saved tray
    // exactly like it.
    const auto saved = uiData::waitGroupData_;
    click(button("Pause_Home"));
    harness->step();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<LayerHome*>(scene->getChildren().front()), nullptr);
    EXPECT_EQ(uiData::waitGroupData_, saved);
    EXPECT_EQ(tracked("pause_click"), 1);
    EXPECT_EQ(tracked("home_click"), 1);
}

TEST_F(PauseDialog, QuestLayoutWithTheRemoteFlag) {
    // The flags are set before the round starts, so they are in place when the dialog picks its
    // layout.
    bools["has_quest"] = true;
    bools["free_version"] = true;
    startRound();
    ASSERT_NE(openPause(), nullptr);
    // The shipped quests are unfinished on a new install.
    EXPECT_EQ(pause()->layoutName(), "Scene_Pause_Quest.csb");
    EXPECT_TRUE(button("btn_ranking")->isVisible());
    EXPECT_FALSE(button("Sprite_11")->isVisible());
}

}  // namespace
