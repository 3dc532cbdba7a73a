/*
 * Runs the end-of-round result screen: it counts the score up frame by frame, then brings in the
 * buttons and carries out their actions. Construction takes the figures from uiData and starts the
 * counting sound, init() builds the layout, and next() starts the counting. The frame on which the
 * score is reached also moves the shared FlowSelector queue on, so a rate step queued by next()
 * waits for the count-up. Play and the back key both end in showHomeScene(), which resets the main
 * scene and removes this layer.
 */
#include "screens/LayerWinEngine.h"

#include <algorithm>

#include "LeaderBoard.h"
#include "app/FlowSelector.h"
#include "app/HostBridge.h"
#include "app/ResourceSelector.h"
#include "engine/Actions.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutTimeline.h"
#include "puzzle/LayerMain.h"
#include "screens/LayerRate.h"
#include "screens/ResultRules.h"
#include "screens/ScreenUi.h"
#include "state/MusicHelper.h"
#include "state/Settings.h"
#include "state/Tools.h"
#include "state/uiData.h"

using namespace engine;

namespace {
const char* const kButtonNames[] = {"win_button_play", "win_ranking", "win_rate"};
// Indices into kButtonNames, not into buttons_: init() leaves out a button the layout lacks, so
// without "win_ranking" buttons_[1] would be "win_rate". Handlers therefore compare names.
constexpr int kPlayButton = 0, kRankingButton = 1, kRateButton = 2;

// Goes before the "rated" and "rated_popup_count" keys only; "RATE_SCORE_5" and "todayWinTimes"
// are stored without it.
std::string keyPrefix() { return HostBridge::getConfig(9); }
}  // namespace

LayerWinEngine::LayerWinEngine() {
    shownScore_ = 0;
    shownBest_ = uiData::highScore;
    // A score of 800 gives a step of 10 and so 80 frames of counting; below 160 the step is 1, one
    // frame per point.
    step_ = result_rules::countUpStep(uiData::curScore);
    // The handle is kept because the sound is stopped from elsewhere: by updateShowScore() at the
    // final score, or by showHomeScene() if the player leaves sooner.
    countSound_ = MusicHelper::shared()->playEffect("sound/score.mp3", true);
    result_rules::recordTopScore(uiData::scoreTop, uiData::highScore);
}

// The queued rate dialog works on this layer: it must not run once the layer is gone.
LayerWinEngine::~LayerWinEngine() { FlowSelector::shared()->dropSteps(this); }

// A layer off the stage can still be held by a reference, so its steps are dropped here without
// waiting for the destructor.
void LayerWinEngine::onExit() {
    FlowSelector::shared()->dropSteps(this);
    LayerBase::onExit();
}

bool LayerWinEngine::init() {
    if (!LayerBase::init()) return false;
    uiData::enterWinCount += 1;

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    if (Settings::getInt("_LAST_H_S_WIN_", 0) < uiData::highScore) {
        Settings::setInt("_LAST_H_S_WIN_", uiData::highScore);
    }

    root_ = LayoutLoader::createNode("Scene_Win.csb");
    if (!root_) return false;
    LayoutLoader::layoutToSize(root_, Director::getInstance()->getVisibleSize());
    addChild(root_);
    Node* bg = root_->getChildByName("bg");
    bestLabel_ = screenui::findNode(bg, "win_bast_bg/win_bast");
    scoreLabel_ = screenui::findNode(bg, "win_score_bg/win_score");

    for (const char* name : kButtonNames) {
        auto* button = bg ? dynamic_cast<ui::Button*>(bg->getChildByName(name)) : nullptr;
        if (!button) {
            engine::log("result screen: button %s missing", name);
            continue;
        }
        // A click arrives without a touch type, so ENDED is passed on, the one type
        // menuItemsCallback() acts on.
        button->addClickEventListener(
            [this](Ref* sender) { menuItemsCallback(sender, static_cast<TouchType>(ui::Widget::TouchEventType::ENDED)); });
        // Scaled to nothing until uiEffectEnterIn() grows it once the score is reached.
        button->setScale(0);
        buttons_.emplace_back(button);
    }

    MusicHelper::shared()->playEffect("sound/hwin.mp3", false);

    // The ranking button's red dot shows on the first result screen of a day.
    const int dayStamp = result_rules::redDotDayStamp(Clock::now());
    // A second screen on the same day finds an equal stamp, not a smaller one, and hides the dot.
    if (Settings::getInt("yesterday", 0) < dayStamp) {
        Settings::setInt("yesterday", dayStamp);
    } else if (Node* dot = screenui::findNode(bg, "win_ranking/ranking_red")) {
        dot->setVisible(false);
    }

    const char* timelineFile = nullptr;
    switch (uiData::_LanguageType) {
        case 1: timelineFile = "Scene_Win_CN.csb"; break;
        case 2: timelineFile = "Scene_Win.csb"; break;
        case 3: timelineFile = "Scene_Win_JP.csb"; break;
        default: break;
    }
    if (timelineFile && bg) {
        if (LayoutTimeline* timeline = LayoutLoader::createTimeline(timelineFile)) {
            bg->runAction(timeline);
            timeline->gotoFrameAndPlay(0, true);
        }
    }
    return true;
}

void LayerWinEngine::next(bool rate) {
    // Queued before the updates start, so the step is there when the count-up ends. Passing this
    // as its owner is what lets dropSteps(this) find it.
    if (rate) FlowSelector::shared()->append([this] { rateStep(); }, this);
    scheduleUpdate();
}

void LayerWinEngine::update(float) { updateShowScore(); }

void LayerWinEngine::updateShowScore() {
    shownBest_ = result_rules::nextShownBest(shownBest_, uiData::highScore);
    // Once the shown score equals the real one the first test fails, so the block below runs on a
    // single frame and the queue advances once per count-up.
    if (shownScore_ < uiData::curScore &&
        result_rules::advanceShownScore(shownScore_, uiData::curScore, step_)) {
        MusicHelper::shared()->stopEffect(countSound_);
        if (!entered_) uiEffectEnterIn();
        if (FlowSelector::shared()->size() > 0) FlowSelector::shared()->next();
    }
    screenui::setLabelText(bestLabel_, std::to_string(shownBest_));
    screenui::setLabelText(scoreLabel_, std::to_string(shownScore_));
}

void LayerWinEngine::uiEffectEnterIn() {
    entered_ = true;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        ui::Button* button = buttons_[i].get();
        if (button->getName() == kButtonNames[kPlayButton]) {
            // The first half second grows the button from 0 to full size; after that it pulses
            // between 0.95 and 1.
            button->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(0.5f, 1.0f), ScaleTo::create(0.5f, 0.95f))));
        } else {
            button->runAction(ScaleTo::create(0.5f, 1.0f));
        }
    }
}

void LayerWinEngine::menuItemsCallback(Ref* sender, TouchType type) {
    if (type != static_cast<TouchType>(ui::Widget::TouchEventType::ENDED)) return;
    screenui::playClick();
    auto it = std::find_if(buttons_.begin(), buttons_.end(), [sender](const RefPtr<ui::Button>& b) { return b.get() == sender; });
    if (it == buttons_.end()) return;
    const std::string name = (*it)->getName();
    if (name == kButtonNames[kPlayButton]) {
        showHomeScene();
    } else if (name == kButtonNames[kRankingButton]) {
        if (HostBridge::getRemoteConfigString("leaderboard") != "fb") zelk::LeaderBoard::showLeaderBoard();
        if (Node* dot = (*it)->getChildByName("ranking_red")) dot->setVisible(false);
    } else if (name == kButtonNames[kRateButton]) {
        showLayerRate(true);
    }
}

void LayerWinEngine::onKeyReleased(KeyCode key, Event* event) {
    if (key != KeyCode::KEY_BACK) return;
    // The main scene under this layer would take the same key for its pause dialog.
    if (event) event->stopPropagation();
    showHomeScene();
}

void LayerWinEngine::showHomeScene() {
    // Play and the back key can both arrive; the second call stops here, so one round gives one
    // reset and one counted replay.
    if (closing_) return;
    MusicHelper::shared()->stopEffect(countSound_);
    closing_ = true;
    if (mainScene_) mainScene_->resetGame();
    HostBridge::track("game_over_play");
    // With 2 stored and the marker still on today this gives 3; the first replay of another day
    // starts again at 1.
    const int replays = Tools::isToday("RE_START_TIME_TODAY", true) ? Settings::getInt("RE_START_TIME", 0) + 1 : 1;
    Settings::setInt("RE_START_TIME", replays);
    // Kept last, since leaving the parent may release the final reference to this layer.
    removeFromParent();
}

// The dialog moves the flow queue on when it closes; with no dialog the step must do it, or
// every later step waits for ever.
void LayerWinEngine::rateStep() {
    if (showLayerRate(true)) return;
    engine::log("result screen: no rate dialog to show (class %s), the flow goes on",
                ResourceSelector::shared()->currentClass().c_str());
    FlowSelector::shared()->next();
}

bool LayerWinEngine::showLayerRate(bool saveResult) {
    if (ResourceSelector::shared()->currentClass() == "TT") return false;
    LayerRate* rate = LayerRate::create();
    if (!rate) return false;
    rate->saveResult = saveResult;
    showPopupWindow(this, rate, 0.5f);
    return true;
}

// The day's first finished round sets the win count to 1 and asks nothing, the second finds 1 and
// opens the dialog, and later ones only count on. A player who has rated, or has seen 3000 popups,
// is never asked, and nothing is written then.
bool LayerWinEngine::needRate() {
    const std::string prefix = keyPrefix();
    result_rules::RateAsk ask;
    ask.rated = Settings::getBool(prefix + "rated", false);
    ask.topRating = Settings::getBool("RATE_SCORE_5", false);
    ask.popupCount = Settings::getInt(prefix + "rated_popup_count", 0);
    ask.todayWins = Settings::getInt("todayWinTimes", 0);
    result_rules::RateAnswer answer =
        result_rules::decideRate(ask, [] { return Tools::isToday("last_win_time", true); });
    if (answer.countChanged) Settings::setInt(prefix + "rated_popup_count", answer.popupCount);
    if (answer.winsChanged) Settings::setInt("todayWinTimes", answer.todayWins);
    return answer.open;
}
