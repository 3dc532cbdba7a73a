// The game-over test with its dimming and hint, the game-over sequence, the revive dialog with
// its countdown, the automatic fill, and the end of the round.
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "state/GameClock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "puzzle/DataNode.h"
#include "puzzle/GameOverRules.h"
#include "puzzle/LayerMain.h"
#include "puzzle/MainFeatures.h"
#include "puzzle/ObjJewel.h"
#include "puzzle/ObjMode.h"
#include "puzzle/PuzzleGlobals.h"
#include "puzzle/PuzzleServices.h"
#include "state/Settings.h"
#include "state/SettingsKeys.h"
#include "state/uiData.h"
#include "state/uiRms.h"

using namespace engine;
using namespace puzzle;

namespace {
// Takes a round from its last possible move to the result screen. A caller that accepts
// checkGameOver's verdict sets gameOver and calls setOverGray, which greys the board and after two
// seconds lets nomoreMovement pick the revive dialog or showWinScene. The dialog ends through the
// revive button's video, the no-thanks button or the countdown, and each path closes it before
// moving on. reviveDialog_ and reviveRequested_ are the shared guards that keep two of these paths
// from both acting. A watched video leads to revive, whose repeated fill ends in a new game-over
// test.
constexpr int kReviveFillTag = 1;
// The tags exist so that cancelRoundEnd can stop a pending wait or a running fill when a new round
// begins.
constexpr int kNoticeWaitTag = 2;
// The ring's tick is scheduled under this key, and every way out of the dialog has to unschedule
// the same one.
constexpr const char* kCountdownKey = "update_countdown";
}  // namespace

// Gives the verdict and refreshes the picture, but does not start the ending. setBg and
// reviveFillStep act on the result, while clearBlocksIfPossible and onCleared call it for the
// dimming and hints alone.
bool LayerMain::checkGameOver() {
    const GameOverResult r = round().checkGameOver();
    showGameOverTest(r);
    return r.over;
}

// Pieces that fit nowhere dim; the hint cells move.
void LayerMain::showGameOverTest(const GameOverResult& test) {
    for (int t = 0; t < 3; ++t)
        if (tray[t]) tray[t]->setJewelsBright(test.bright[t]);
    // Old hints go first, so a cell that is in both lists ends with its new hint look.
    for (const CellOffset& c : test.clearedHints) showCell(c.row, c.col, false);
    for (const CellOffset& c : test.hintCells)
        board_[c.row][c.col]->setIdImmediate(round_.data().at(c.row, c.col), false);
}

void LayerMain::setOverGray() {
    MainFeatures::installed().roundEnded(this);
    // A piece still held when the round ends goes back to its slot, and its shadow on the board
    // goes with it.
    if (trayBusy_ && tray[selectedSlot]) {
        clearColorShadow();
        returnToTray(true);
        trayBusy_ = false;
    }
    services::playEffect("sound/good/dead.mp3");
    const std::string& grey = DataNode::shared()->blockGrey();
    for (int r = uiData::engineRow - 1; r >= 0; --r) {
        for (int c = 0; c < uiData::engineCol; ++c) {
            ObjJewel* cell = board_[r][c];
            if (cell->cellId == 0) continue;
            Node* overlay = services::makeImageSprite(grey);
            // showGreyDieEffect finds the overlay by this name under the cell picture, while
            // revive and cancelRoundEnd reach it through greyOverlays_. Both routes must be kept
            // in step.
            overlay->setName("grey");
            overlay->setOpacity(1);
            greyOverlays_.push_back(overlay);
            cell->picture()->addChild(overlay);
            overlay->runAction(FadeTo::create(0, 255));
        }
    }
    uiData::winCount += 1;
    RoundData& d = round_.data();
    if (d.score > d.highScore) d.highScore = d.score;
    uiRms::writeRMS();
    services::uploadScoreIfPossible(uiData::highScore);
    // The event carries the count just raised, so a winCount of 4 before this round gives
    // "round_5".
    services::track("round_" + std::to_string(uiData::winCount));
    services::track("round_all_over_today");

    // One notice serves every round. The static reference keeps it alive while it has no parent,
    // and it must leave an old parent before it can be shown again.
    static RefPtr<Node> cantMoveNotice;
    if (!cantMoveNotice) cantMoveNotice = services::makeImageSprite("enginegame/cantmove.png");
    Node* notice = cantMoveNotice.get();
    if (notice->getParent()) notice->removeFromParent();
    centerNode(notice);
    showPopupWindow(this, notice, 1.0f);
    cantMoveShown_ = notice;
    // The two-second wait runs on the layer, so a back key that closes the notice cannot
    // strand the round without its end.
    Action* wait = Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { nomoreMovement(); }));
    wait->setTag(kNoticeWaitTag);
    runAction(wait);
}

// Can be called at different stages of the ending: the wait, the notice, the grey board or the
// revive fill. Without it a wait started in the old round would fire nomoreMovement in the new
// one.
void LayerMain::cancelRoundEnd() {
    stopActionByTag(kNoticeWaitTag);
    stopActionByTag(kReviveFillTag);
    closeCantMoveNotice();
    for (Node* overlay : greyOverlays_) overlay->removeFromParent();
    greyOverlays_.clear();
}

void LayerMain::closeCantMoveNotice() {
    if (!cantMoveShown_) return;
    // No parent means the notice was already closed by other means, and then just the pointer is
    // dropped. The backdrop is a sibling under the same parent, so it is removed while that parent
    // is still known.
    if (Node* parent = cantMoveShown_->getParent()) {
        parent->removeChildByName(kPopupBackdropName, true);
        cantMoveShown_->removeFromParent();
    }
    cantMoveShown_ = nullptr;
}

void LayerMain::nomoreMovement() {
    closeCantMoveNotice();
    // A pause opened during the notice ends here: the offer or the result screen comes over it.
    closePauseDialog();
    // The offer needs all three: a revive left in this round, a loaded video and the remote
    // switch. If one is missing, the round goes straight to the result screen.
    if (round_.data().reviveAvailable && services::hasRewardAd("freevideo") && services::remoteBool("reviveable")) {
        showReviveDialog();
    } else {
        showWinScene();
    }
}

// Builds the offer so that it works with parts of the layout absent: each named child is looked up
// through a null check, and the ring falls back to the dialog itself as its parent.
void LayerMain::showReviveDialog() {
    round().openRevive();
    services::track("round_revived");

    Node* dialog = services::loadLayout("Layer_Continue_Revive.csb");
    if (!dialog) {
        log("revive layout Layer_Continue_Revive.csb missing: the offer runs without its pictures");
        dialog = Node::create();
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    services::layoutToSize(dialog, visible);
    Node* bg = dialog->getChildByName("Panel_1") ? dialog->getChildByName("Panel_1")->getChildByName("Continue_bg") : nullptr;
    Node* reviveButton = bg ? bg->getChildByName("Revive_button") : nullptr;
    Node* anchor = bg ? bg->getChildByName("Node_1") : nullptr;
    Node* noThanks = bg ? bg->getChildByName("Nothanks") : nullptr;
    if (reviveButton) reviveButton->setVisible(true);
    if (!anchor) anchor = dialog;

    Node* countdown = services::makeSkeleton("spine/daojishi/daojishi.json", "spine/daojishi/daojishi.atlas", 1.0f);
    if (countdown) anchor->addChild(countdown);
    // A null here tells updateCountDown that no animation will report the end, so the ring has to
    // end the offer.
    countdownSkeleton_ = countdown;

    countdownRing = services::makeProgressRing("enginegame/circle_1.png");
    anchor->addChild(countdownRing, 0, 100);
    countdownPercent = 100;
    countdownEnded = false;
    // Must be false before the buttons go live, since a true left from an earlier offer would make
    // both buttons and the countdown return at once.
    reviveRequested_ = false;

    countdownEffectId = services::playEffect("sound/good/countdown.mp3");
    // One percent goes every 0.05 seconds, so the ring runs from 100 to 0 in about 5 seconds.
    schedule([this](float dt) { updateCountDown(dt); }, 0.05f, kCountdownKey);

    if (reviveButton)
        reviveButton->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.5f, 1.0f), ScaleTo::create(0.5f, 0.95f))));

    services::onWidgetTouch(reviveButton, [this](int type) {
        if (type == 2) onReviveButton();
    });
    if (countdown) {
        services::playSkeletonOnce(countdown, "animation", [this] {
            // the countdown ran out: the round ends on the next frame, if the scene is still there
            RefPtr<LayerMain> keep(this);
            // Ending the countdown removes the skeleton whose callback is running here, so the
            // work is posted to run after the callback has returned. The reference keeps the layer
            // alive until then, and the comparison drops the call if another scene has taken over.
            Director::getInstance()->getMainThreadQueue().post([keep] {
                if (keep.get() == LayerMain::current()) keep->endCountdown();
            });
        });
    }
    services::onWidgetTouch(noThanks, [this](int type) {
        if (type == 2) onNoThanks();
    });
    reviveButton_ = reviveButton;

    dialog->setAnchorPoint(Vec2(0.5f, 0.5f));
    dialog->setPosition(Vec2(visible.width / 2, visible.height / 2));
    addChild(dialog, 10000);
    reviveDialog_ = dialog;
    if (bg) {
        bg->setScale(0);
        bg->runAction(EaseBackOut::create(ScaleTo::create(0, 1.0f)));
    }
}

void LayerMain::onReviveButton() {
    if (!reviveDialog_ || reviveRequested_) return;
    services::playEffect("sound/click.mp3");
    // From here endCountdown and onNoThanks do nothing. The dialog stays up and the ring goes on
    // ticking until the video's answer arrives.
    reviveRequested_ = true;
    services::setWidgetTouchEnabled(reviveButton_, false);
    if (countdownSkeleton_) services::pauseSkeleton(countdownSkeleton_);
    services::stopEffect(countdownEffectId);
    services::track("revived_click");
    requestVideo("freevideo", [](MainScene& scene, bool watched) {
        // The cast holds because requestVideo passes the very LayerMain it was called on.
        auto& layer = static_cast<LayerMain&>(scene);
        layer.unschedule(kCountdownKey);
        layer.closeReviveDialog();
        if (watched) {
            layer.revive();
            services::track("video_shown_to_revive");
        } else {
            // Capturing the layer by reference is enough, because showGreyDieEffect calls its
            // callback before it returns.
            layer.showGreyDieEffect([&layer] { layer.showWinScene(); });
        }
    });
}

void LayerMain::endRound() {
    round_.data().gameOver = true;
    setOverGray();
}

// Holds a reference to the layer while the video runs. If another main scene is current when the
// answer comes, the answer is dropped and neither revive nor the result screen follows.
void LayerMain::requestVideo(const std::string& tag, std::function<void(MainScene&, bool)> answer) {
    RefPtr<LayerMain> keep(this);
    services::showRewardAd(tag, [keep, answer = std::move(answer)](bool watched) {
        if (keep.get() != LayerMain::current()) return;
        answer(*keep, watched);
    });
}

void LayerMain::onNoThanks() {
    if (!reviveDialog_ || reviveRequested_) return;
    services::playEffect("sound/click.mp3");
    services::stopEffect(countdownEffectId);
    unschedule(kCountdownKey);
    closeReviveDialog();
    showGreyDieEffect([this] { showWinScene(); });
}

// Reached from the skeleton's completion, or from the ring when there is no skeleton. A second
// call is harmless, since the first one has set reviveDialog_ to null.
void LayerMain::endCountdown() {
    if (!reviveDialog_ || reviveRequested_) return;  // a video is pending: its answer decides
    countdownEnded = true;
    unschedule(kCountdownKey);
    closeReviveDialog();
    showGreyDieEffect([this] { showWinScene(); });
}

void LayerMain::closeReviveDialog() {
    if (countdownRing) {
        countdownRing->removeFromParent();
        countdownRing = nullptr;
    }
    if (reviveDialog_) {
        reviveDialog_->removeFromParent();
        reviveDialog_ = nullptr;
    }
    // Both point to nodes inside the dialog just removed, so they must not outlive it.
    countdownSkeleton_ = nullptr;
    reviveButton_ = nullptr;
}

void LayerMain::updateCountDown(float) {
    // Held at 0 because ticks can go on after the ring is empty, while the animation or a pending
    // video keeps the dialog open.
    countdownPercent = std::max(0.0f, countdownPercent - 1);
    if (countdownRing) services::setProgressPercent(countdownRing, countdownPercent);
    // Without its animation the countdown ends with the ring.
    if (!countdownSkeleton_ && countdownPercent <= 0) endCountdown();
}

void LayerMain::revive() {
    round().startRevive();
    services::track("round_revive_success");
    for (Node* overlay : greyOverlays_) {
        overlay->runAction(Sequence::create(FadeTo::create(1.0f, 1), RemoveSelf::create()));
    }
    // The overlays now fade for a second and remove themselves. Forgetting them here keeps
    // cancelRoundEnd from touching nodes that are already gone.
    greyOverlays_.clear();
    services::playEffect("sound/hwin.mp3");
    // The step comes before the delay, so the first shape appears at once and the next ones every
    // 0.32 seconds.
    auto* fill = RepeatForever::create(
        Sequence::create(CallFunc::create([this] { reviveFillStep(); }), DelayTime::create(0.32f)));
    fill->setTag(kReviveFillTag);
    runAction(fill);
}

void LayerMain::reviveFillStep() {
    if (reviveFillIndex <= 0) return;
    const FillStep step = round().reviveFillStep();
    if (step.finished) {
        // Clears the lines the fill completed and empties the tray before the test below, so that
        // checkGameOver judges the final board and the fresh pieces.
        onCleared();
        stopActionByTag(kReviveFillTag);
        round_.data().gameOver = false;
        // The fresh tray may fit nowhere either: then the round ends, its revive spent.
        if (checkGameOver()) {
            round_.data().gameOver = true;
            setOverGray();
        }
        return;
    }
    log("revive fill: shape %d at %d anchors", step.shape, static_cast<int>(step.anchors.size()));
    // Each anchor stamps the whole shape: anchor row 2, column 3 with offset row 0, column 1
    // lights row 2, column 4. An empty anchor list draws nothing.
    for (const CellOffset& a : step.anchors)
        for (const CellOffset& k : round_.placements().shapes()[step.shape])
            showCell(a.row + k.row, a.col + k.col, true);
}

void LayerMain::showGreyDieEffect(const std::function<void()>& callback) {
    // The callback runs first, while the board is still full. When it is showWinScene, that calls
    // this method again, the inner call empties the board, and the outer loop then finds just
    // zeros to skip.
    if (callback) callback();
    RoundData& d = round_.data();
    for (int r = 0; r < uiData::engineRow; ++r)
        for (int c = 0; c < uiData::engineCol; ++c) {
            if (d.at(r, c) == 0) continue;
            ObjJewel* cell = board_[r][c];
            while (Node* grey = cell->picture()->getChildByName("grey")) grey->removeFromParent();
            // The id in the round data and the picture go to 0 together, so that later tests and
            // redraws agree with what is on screen.
            d.ids[r * kGridStride + c] = 0;
            cell->setIdImmediate(0, false);
        }
    greyOverlays_.clear();
}

void LayerMain::showWinScene() {
    // Memory and settings are both zeroed, since saveGameData would otherwise write the old
    // counters back.
    if (services::remoteBool("free_version")) {
        itemProgress = 0;
        spinCount = 0;
        refreshCount = 0;
        diamondCollectedCount = 0;
        Settings::setInt(SettingsKeys::kCollectedCount, 0);
        Settings::setInt(SettingsKeys::kCollectedItemCount, 0);
        Settings::setInt(SettingsKeys::kCollectedRefreshCount, 0);
        Settings::setInt(SettingsKeys::kDiamondCollectedCount, 0);
    }
    const int start = Settings::getInt(SettingsKeys::kStartTime, 0);
    // 0 means no start is recorded. Zeroing the value once read keeps one start from being
    // reported twice. A start of 10000 and a clock of 11800 give 1800, which just counts.
    if (start > 0) {
        Settings::setInt(SettingsKeys::kStartTime, 0);
        if (GameClock::now() - start >= 1800) services::trackEvent("round_over_30min", "default,default");
    }
    uiData::firstGame = false;
    // The reset comes before the save, so that the finished round is not what gets stored.
    uiData::resetGameData();
    uiRms::saveData();
    showGreyDieEffect([this] {
        const bool rate = MainFeatures::installed().needRate();
        // The screen is built by an action on the layer, so it comes after the board wipe that
        // follows this callback.
        runAction(Sequence::create(DelayTime::create(0), CallFunc::create([this, rate] {
            // null when this build has no result screen
            if (Node* screen = MainFeatures::installed().createResultScreen(this, rate)) addChild(screen, 99999);
        })));
    });
}
