// The splice scene's tips (with rewarded videos when none are left) and its success dialog.
#include <cstdlib>

#include "app/HostBridge.h"
#include "app/ZelkSDK.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "splice/LayerSplice.h"
#include "splice/SpliceObjMode.h"
#include "splice/SpliceSound.h"
#include "screens/ScreenUi.h"
#include "state/Tools.h"
#include "state/uiData.h"
#include "state/uiRms.h"

namespace {

constexpr int kGhostZ = 1009;
constexpr int kRewardZ = 1008;
constexpr const char* kVideoPlacement = "freevideo";
constexpr int kLastLevel = kSpliceLevelCount - 1;

// Converts through the parent, because a node's position is relative to that parent. A null node
// gives a zero vector and a node without a parent gives its own position.
engine::Vec2 worldAnchorOf(engine::Node* node) {
    if (node == nullptr) return {};
    engine::Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// (r / 2^31 - 0.5) x 100 with r from the C generator: [-50, 50).
float jitter() {
    return (static_cast<float>(std::rand()) / 2147483648.0f - 0.5f) * 100.f;
}

void setShown(engine::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

}  // namespace

// Switches the button between two looks: the count with its background while tips are left, or the
// disabled and video pictures once the stock is below 1.
void LayerSplice::updateTipUI() {
    const bool none = uiData::spliceTipNum < 1;
    setShown(tipDefault_, !none);
    setShown(tipDisable_, none);
    setShown(tipVideo_, none);
    setShown(tipPropsBg_, !none);
    if (!none) screenui::setLabelText(tipCount_, std::to_string(uiData::spliceTipNum));
}

// Takes the next tip from the round and lays a half-transparent copy of that piece over its place
// on the board. True means a ghost was added, and the caller spends a tip only then.
bool LayerSplice::showTipMode() {
    const std::optional<int> next = round_.takeTip();
    if (!next) return false;
    const int i = *next;
    const SplicePieceState& state = round_.pieces()[static_cast<std::size_t>(i)];
    SpliceObjMode* ghost = SpliceObjMode::create(state.shape, state.colorId, 0);
    if (ghost == nullptr) return false;
    ghost->setOpacity(static_cast<unsigned char>(150));
    addChild(ghost, kGhostZ);
    tipModeList[static_cast<std::size_t>(i)] = ghost;
    ghost->setScale(boardScale_);

    // The tip holds the piece's anchor with x as column and y as row, so the first cell's offset
    // is added to find the board cell to aim at. With tip (3, 2) and first offset row 0, col 1,
    // the target is the centre of row 2, column 4.
    const SpliceCellOffset first = state.cells.front();
    const SplicePoint target =
        spliceCellCenter(uiData::engineStarX, uiData::engineStarY, boardPitch(),
                         state.tip->y + first.row, state.tip->x + first.col);
    // Subtracting getJewelPosition() puts that point of the ghost on the cell centre, rather than
    // the ghost's own position.
    ghost->setPosition(engine::Vec2(target.x, target.y) - ghost->getJewelPosition());
    // Starts a quarter turn off and swings upright within 0.3 seconds.
    ghost->setRotation(-90.f);
    ghost->runAction(engine::RotateTo::create(0.3f, 0.f));
    return true;
}

void LayerSplice::onTipClicked() {
    if (finished) return;
    splicePlayEffect("sound/click.mp3");
    // With tips in stock the tap ends here even when no ghost could be shown: nothing is spent or
    // saved, and no video is offered.
    if (uiData::spliceTipNum >= 1) {
        if (showTipMode()) {
            uiData::spliceTipNum -= 1;
            uiRms::saveData();
            updateTipUI();
        }
        return;
    }
    if (!ZelkSDK::hasRewardAd(kVideoPlacement)) {
        HostBridge::toast("No video ad exists");
        return;
    }
    // the layer may be gone when the video ends: hold it, and grant without the flight then
    engine::RefPtr<LayerSplice> self(this);
    ZelkSDK::showRewardAd(kVideoPlacement, [self](bool earned) {
        if (!earned) return;
        if (!self->isRunning()) {
            self->grantVideoTips();
            return;
        }
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        engine::Sprite* reward = engine::Sprite::createWithSpriteFrameName("enginegame/jewel/tips2.png");
        if (reward == nullptr) reward = engine::Sprite::create("enginegame/jewel/tips2.png");
        if (reward == nullptr) {
            self->grantVideoTips();
            return;
        }
        // The reward appears near the middle column, 370 to 470 points above the screen's centre,
        // so repeated rewards do not start on exactly the same spot.
        const float x = visible.width / 2 + jitter();
        const float y = visible.height / 2 + 420 + jitter();
        reward->setPosition(x, y);
        self->addChild(reward, kRewardZ);
        // The action gets a plain pointer: the layer holds the reward as a child, so a counted
        // reference from the reward's action would make the two keep each other alive while it
        // runs.
        LayerSplice* layer = self.get();
        // earned is earned: a scene left during the flight still grants (see the destructor)
        ++layer->tipsInFlight_;
        reward->runAction(engine::Sequence::create(
            engine::EaseBackIn::create(engine::MoveTo::create(1.0f, worldAnchorOf(layer->tipButton()))),
            engine::CallFunc::create([layer, reward] {
                // The count drops before the grant, so the same reward is never both in flight and
                // already granted.
                --layer->tipsInFlight_;
                layer->grantVideoTips();
                reward->removeFromParent();
            })));
    });
}

// Adds the earned tips and saves them at once. Both the end of the flight and the paths without
// one come here; the sound is left out when the layer is not running.
void LayerSplice::grantVideoTips() {
    HostBridge::track("video_shown_to_splice_tips");
    uiData::spliceTipNum += Tools::getRandomInt(2) + 1;
    uiRms::saveData();
    updateTipUI();
    if (isRunning()) splicePlayEffect("sound/getprop.mp3");
}

engine::Node* LayerSplice::successDialog() const {
    engine::Node* popup = getChildByTag(kPopupTag);
    return popup != nullptr && popup->getName() == "splice_success" ? popup : nullptr;
}

void LayerSplice::showSuccessDialog() {
    // The next level is stored before the dialog opens, so progress is kept even if no button is
    // pressed. From here on spliceLevel is no longer the level just solved, hence the copy; after
    // the last level it wraps to 0.
    const int completed = uiData::spliceLevel;
    uiData::spliceLevel = completed >= kLastLevel ? 0 : completed + 1;
    uiRms::saveData();

    engine::Node* dialog = engine::LayoutLoader::createNode("Layer_Block_Pass.csb");
    if (dialog == nullptr) {
        // without its dialog the next level simply starts
        engine::log("splice success layout Layer_Block_Pass.csb is missing");
        resetGame();
        produceMode();
        return;
    }
    dialog->setName("splice_success");
    centerNode(dialog, engine::Vec2(0, 0));
    showPopupWindow(this, dialog, 0.5f);

    engine::Node* stars[3] = {screenui::findNode(dialog, {"Star_1", "Star_1_0"}),
                              screenui::findNode(dialog, {"Star_2_0", "Star_2_0"}),
                              screenui::findNode(dialog, {"Star_3_0", "Star_3_0"})};
    // All stars start at scale 0, so those not earned stay invisible. Earned star k begins growing
    // after 0.2 + 0.1k seconds: with three stars they start at 0.2, 0.3 and 0.4, and the last is
    // full at 0.6.
    for (engine::Node* star : stars)
        if (star != nullptr) star->setScale(0.f);
    for (int k = 0; k < starNum && k < 3; ++k) {
        if (stars[k] == nullptr) continue;
        stars[k]->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.2f + 0.1f * static_cast<float>(k)),
                                     engine::ScaleTo::create(0.2f, 1.0f)));
    }
    screenui::setLabelText(screenui::findNode(dialog, {"Level", "Level_Number"}), std::to_string(completed + 1));

    screenui::onClick(screenui::findNode(dialog, {"Close"}), [this, dialog] { onSuccessButton(dialog, false); });
    screenui::onClick(screenui::findNode(dialog, {"Next"}), [this, dialog] { onSuccessButton(dialog, false); });
    screenui::onClick(screenui::findNode(dialog, {"Again"}), [this, dialog] { onSuccessButton(dialog, true); });
}

void LayerSplice::onSuccessButton(engine::Node* dialog, bool again) {
    // the dialog (and the button calling us) must outlive this call
    engine::RefPtr<engine::Node> hold(dialog);
    splicePlayEffect("sound/click.mp3");
    if (again) {
        // Undoes the advance made when the dialog opened, including its wrap: a stored 0 goes back
        // to the last level. It must precede the restart below.
        uiData::spliceLevel = uiData::spliceLevel <= 0 ? kLastLevel : uiData::spliceLevel - 1;
        uiRms::saveData();
    }
    resetGame();
    produceMode();
    dialog->stopAllActions();
    closePopupWindow(dialog);
}
