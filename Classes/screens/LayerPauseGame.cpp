/*
 * Builds the pause dialog for both game modes and carries out its buttons: sound switch, replay,
 * rating, home and closing. init picks a layout, finds the buttons by name in one panel and
 * attaches handlers. Those of continue, sound and replay receive raw touch events, click when the
 * touch begins and act when it ends. The dialog is a child of the layer that opened it, and replay
 * uses the type of that parent to tell which mode to restart.
 */
#include "screens/LayerPauseGame.h"

#include "LeaderBoard.h"
#include "app/HostBridge.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "puzzle/LayerMain.h"
#include "puzzle/features/QuestMaster.h"
#include "puzzle/features/VideoMode.h"
#include "screens/LayerHome.h"
#include "screens/LayerRate.h"
#include "screens/ScreenUi.h"
#include "splice/LayerSplice.h"
#include "state/MusicHelper.h"
#include "state/uiData.h"

using namespace engine;

namespace {
// The widget's event types as plain ints, because the menu callbacks take their type as an int.
constexpr int kBegan = static_cast<int>(ui::Widget::TouchEventType::BEGAN);
constexpr int kEnded = static_cast<int>(ui::Widget::TouchEventType::ENDED);
const char* const kSoundOn = "enginegame/jewel/sound.png";
const char* const kSoundOff = "enginegame/jewel/shengyin2.png";

bool hasUnfinishedQuest() {
    // With no quests at all the answer is false, which leads to the plain layout.
    for (const Quest* quest : QuestMaster::shared()->getQuests()) {
        if (quest->progress <= quest->max) return true;
    }
    return false;
}

// Began plays the click; ended acts; other events do nothing.
void onTouchEvent(ui::Button* button, std::function<void(Ref*, int)> handler) {
    // A layout without this button is accepted and simply gets no handler.
    if (!button) return;
    button->addTouchEventListener(
        [handler](Ref* sender, ui::Widget::TouchEventType type) { handler(sender, static_cast<int>(type)); });
}
}  // namespace

LayerPauseGame* LayerPauseGame::create() {
    auto* layer = new LayerPauseGame();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerPauseGame::~LayerPauseGame() = default;

bool LayerPauseGame::init() {
    // Each false return here makes create return null, so a caller must check the result before
    // showing the dialog.
    if (!LayerBase::init()) return false;
    visibleSize_ = Director::getInstance()->getVisibleSize();

    // The quests are looked at only when the remote flag is set.
    const bool questLayout = HostBridge::getRemoteConfigBoolean("has_quest") && hasUnfinishedQuest();
    layoutName_ = questLayout ? "Scene_Pause_Quest.csb" : "Scene_Pause.csb";
    root_ = LayoutLoader::createNode(layoutName_);
    if (!root_) return false;
    LayoutLoader::layoutToSize(root_, visibleSize_);
    addChild(root_);
    panel_ = root_->getChildByName("Sprite_8");
    // The buttons are all looked up in this panel. Without it the dialog would claim touches and
    // offer no way to close it, so init fails instead.
    if (!panel_) {
        engine::log("pause dialog: Sprite_8 missing");
        return false;
    }

    auto* continueButton = dynamic_cast<ui::Button*>(panel_->getChildByName("Continue"));
    onTouchEvent(continueButton, [this](Ref* s, int t) { menuCloseCallback(s, t); });
    soundButton_ = dynamic_cast<ui::Button*>(panel_->getChildByName("Pause_Sound"));
    onTouchEvent(soundButton_.get(), [this](Ref* s, int t) { menuSoundCallback(s, t); });
    replayButton_ = dynamic_cast<ui::Button*>(panel_->getChildByName("Pause_Replay"));
    onTouchEvent(replayButton_.get(), [this](Ref* s, int t) { menuResetCallback(s, t); });
    if (auto* rate = dynamic_cast<ui::Button*>(panel_->getChildByName("Pause_rate"))) {
        rate->addClickEventListener([this](Ref*) { onRate(); });
    }
    if (auto* home = dynamic_cast<ui::Button*>(panel_->getChildByName("Pause_Home"))) {
        home->addClickEventListener([this](Ref*) { onHome(); });
    }
    // With the flag set, the ranking button takes the place of Sprite_11. Without it, both stay as
    // the layout has them and ranking gets no handler.
    if (HostBridge::getRemoteConfigBoolean("free_version")) {
        if (Node* placeholder = panel_->getChildByName("Sprite_11")) placeholder->setVisible(false);
        if (auto* ranking = dynamic_cast<ui::Button*>(panel_->getChildByName("btn_ranking"))) {
            ranking->setVisible(true);
            ranking->addClickEventListener([](Ref*) { zelk::LeaderBoard::showLeaderBoard(); });
        }
    }

    Node* popIn = continueButton;
    // The function takes an array, so the address of the single pointer is passed as an array of
    // one. The continue button stays at scale 0 for half a second and then pops in.
    if (popIn) fadeOutComponents(1, &popIn);

    // Opening the dialog lines the music switch up with the effects switch.
    MusicHelper* music = MusicHelper::shared();
    const bool on = music->getm_bPlayEffect();
    music->setm_bPlayMusic(on);
    showSoundState(on);
    return true;
}

void LayerPauseGame::showSoundState(bool on) {
    // Changes the picture alone; the callers set the music switch themselves.
    if (soundButton_) soundButton_->loadTextureNormal(on ? kSoundOn : kSoundOff);
}

void LayerPauseGame::menuCloseCallback(Ref*, TouchType type) {
    if (type == kBegan) {
        screenui::playClick();
    } else if (type == kEnded) {
        // Closing may release this dialog, so no member may be used after this call.
        closePopupWindow(this);
    }
}

void LayerPauseGame::menuSoundCallback(Ref*, TouchType type) {
    if (type == kBegan) {
        screenui::playClick();
        return;
    }
    if (type != kEnded) return;
    HostBridge::track("pause_click_sound");
    MusicHelper* music = MusicHelper::shared();
    const bool on = !music->getm_bPlayEffect();
    music->setm_bPlayMusic(on);
    showSoundState(on);
    if (music->getm_bPlayMusic()) {
        music->resumeMusic();
    } else {
        music->pauseMusic();
    }
}

void LayerPauseGame::menuResetCallback(Ref*, TouchType type) {
    if (type == kBegan) {
        screenui::playClick();
        return;
    }
    if (type != kEnded) return;
    HostBridge::track("pause_click_restart");
    RefPtr<LayerPauseGame> self(this);  // the replay may rebuild what holds this dialog
    // A parent that is not a LayerMain, or a null one, goes to the splice replay. In the main
    // puzzle the stored game data is reset before the layer itself, and the video mode is then set
    // up again and applied to that layer.
    if (auto* main = dynamic_cast<LayerMain*>(getParent())) {
        uiData::resetGameData();
        main->resetGame();
        initVideoMode();
        applyVideoMode(main);
    } else {
        spliceReplayFromPause(getParent());
    }
    // If the replay has already detached the dialog, closePopupWindow finds no parent and skips
    // the backdrop; the reference in self keeps this pointer valid for the call.
    closePopupWindow(this);
}

void LayerPauseGame::onRate() {
    screenui::playClick();
    LayerRate* rate = LayerRate::create();
    if (!rate) return;
    // A rating given from the pause dialog is not written to the settings. The flag is read when
    // the player chooses, so it can be set after create.
    rate->saveResult = false;
    // The parent is this dialog, so the rating popup and its backdrop lie above it, and closing
    // the rating leaves the pause dialog open.
    showPopupWindow(this, rate, 0.5f);
    HostBridge::track("rate_click");
}

void LayerPauseGame::onHome() {
    screenui::playClick();
    // Unlike replay, going home resets no game data here.
    Director::getInstance()->replaceScene(LayerHome::createScene());
    // Uses no member of the dialog, so it does not matter whether the scene change has already
    // released it.
    HostBridge::track("home_click");
}
