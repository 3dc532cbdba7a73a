/*
 * Keeps the prop counters, their buttons and spin mode in step. Spin props are gained through
 * itemProgress: a gain raises it together with diamondCollectedCount, and convertItemProgress then
 * turns whole units into spinCount, refreshes the buttons and stores the counters. Refresh props
 * skip that path and raise refreshCount directly. A button press is judged by propPress and leads
 * to use, a rewarded video or a toast; a watched video comes back through the two VideoWatched
 * functions. The counters, spin mode and slot angles are puzzle globals shared with the tutorial.
 */
#include "puzzle/features/Props.h"

#include <cstdlib>

#include "app/HostBridge.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/RefPtr.h"
#include "engine/ui/Widget.h"
#include "puzzle/MainScene.h"
#include "puzzle/ObjJewel.h"
#include "puzzle/ObjMode.h"
#include "puzzle/PuzzleGlobals.h"
#include "puzzle/PuzzleServices.h"
#include "puzzle/features/PropRules.h"
#include "puzzle/features/QuestMaster.h"
#include "puzzle/features/Tutorial.h"
#include "state/Settings.h"
#include "state/SettingsKeys.h"
#include "state/Tools.h"
#include "state/uiData.h"

using namespace engine;
using namespace puzzle;

namespace features {

namespace {

constexpr int kDiamondZ = 1000;
constexpr int kFlyingPropZ = 1008;
constexpr const char* kVideoTag = "freevideo";
constexpr const char* kNoVideoToast = "No video ad exists";
const char* const kMarkerSlots[3] = {"Node_1", "Node_2", "Node_3"};

// The result is used as a position inside the layer's view, so view and world coordinates have to
// coincide.
Vec2 worldAnchor(Node* node) {
    return node->convertToWorldSpace(node->getAnchorPointInPoints());
}

// `slot` must be 0 to 2. A missing node anywhere on the path gives null, which the callers skip.
Node* turnMarker(MainScene* layer, int slot) {
    Node* markers = layer->layoutNode("Image_3");
    Node* n = markers ? markers->getChildByName(kMarkerSlots[slot]) : nullptr;
    return n ? n->getChildByName("item") : nullptr;
}

void showLook(MainScene* layer, const char* prefix, int count) {
    const std::string p(prefix);
    const PropButtonLook look = propButtonLook(count);
    if (Node* badge = propNode(layer, (p + "_Props_bg").c_str())) {
        badge->setVisible(look.badge);
        if (Node* label = badge->getChildByName("AtlasLabel_High_Score")) {
            services::setLabelText(label, look.label);
            // Measured after the text is set, since the scale depends on the new width. The
            // content size does not include the scale, so repeated calls do not shrink the label
            // further.
            label->setScale(badgeLabelScale(label->getContentSize().width, badge->getContentSize().width));
        }
    }
    if (Node* n = propNode(layer, (p + "_default").c_str())) n->setVisible(look.icon);
    if (Node* n = propNode(layer, (p + "_Disable").c_str())) n->setVisible(look.disabled);
    if (Node* n = propNode(layer, (p + "_video_ad").c_str())) n->setVisible(look.videoAd);
}

std::array<bool, 3> presentPieces() {
    std::array<bool, 3> present{};
    for (int i = 0; i < 3; ++i) present[i] = tray[i] != nullptr;
    return present;
}

// The video sprite flies from above the board's middle to a button, then `arrived` runs.
void flyPropSprite(MainScene* layer, const char* image, Node* target, std::function<void()> arrived) {
    Node* sprite = services::makeImageSprite(image);
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    const float rx = static_cast<float>(std::rand()) / (static_cast<float>(RAND_MAX) + 1.0f);
    const float ry = static_cast<float>(std::rand()) / (static_cast<float>(RAND_MAX) + 1.0f);
    // The start is scattered by up to 50 units on each axis: rx = 0.25 shifts it 25 to the left.
    sprite->setPosition(Vec2(origin.x + visible.width / 2 + (rx - 0.5f) * 100,
                             origin.y + visible.height / 2 + 420 + (ry - 0.5f) * 100));
    layer->view()->addChild(sprite, kFlyingPropZ);
    // Without a target the sprite stays where it is for the second, and `arrived` still runs, so a
    // reward given there is not lost.
    const Vec2 to = target ? worldAnchor(target) : sprite->getPosition();
    sprite->runAction(Sequence::create(EaseBackIn::create(MoveTo::create(1.0f, to)),
                                       CallFunc::create(std::move(arrived)), RemoveSelf::create()));
}

void storeCounters() {
    // The settings hold whole progress only: 1.5 is stored as 1.
    Settings::setInt(SettingsKeys::kCollectedCount, static_cast<int>(itemProgress));
    Settings::setInt(SettingsKeys::kCollectedItemCount, spinCount);
    Settings::setInt(SettingsKeys::kCollectedRefreshCount, refreshCount);
    Settings::setInt(SettingsKeys::kDiamondCollectedCount, diamondCollectedCount);
}

bool hostHasVideo() { return services::hasRewardAd(kVideoTag); }

// A video's answer may come after the scene is gone: it then changes nothing.
template <typename Fn>
void requestVideo(MainScene* layer, Fn watched) {
    // `watched` gets the scene passed to the callback, not the pointer captured when the video was
    // asked for. A video that was not completed (ok false) changes nothing.
    layer->requestVideo(kVideoTag, [watched](MainScene& l, bool ok) {
        if (ok) watched(&l);
    });
}

}  // namespace

Node* propNode(MainScene* layer, const char* name) {
    return layer ? layer->layoutNode(name) : nullptr;
}

void updatePropButtons(MainScene* layer) {
    if (!layer) return;
    showLook(layer, "Spin", spinCount);
    showLook(layer, "Refresh", refreshCount);
    const auto shown = turnMarkersShown(spinMode, presentPieces());
    for (int i = 0; i < 3; ++i)
        if (Node* m = turnMarker(layer, i)) m->setVisible(shown[i]);
    // Outside spin mode the rest of this function undoes every turn: the icon stops and the tray
    // pieces and slot angles go back to 0. A caller that wants turned pieces kept must set
    // spinMode before calling.
    if (spinMode) return;
    if (Node* icon = propNode(layer, "Spin_default")) {
        icon->stopAllActions();
        icon->setRotation(0);
    }
    for (int i = 0; i < 3; ++i) {
        if (tray[i]) tray[i]->setRotation(0);
        slotAngle[i] = 0;
    }
}

// Progress of 2.5 gives two spin props and leaves 0.5. diamondCollectedCount is not touched here,
// so whoever adds progress must raise it too. The counters are stored even when nothing was
// converted.
void convertItemProgress(MainScene* layer) {
    while (itemProgress >= 1) {
        itemProgress -= 1;
        spinCount += 1;
        services::track("tips_received");
        updatePropButtons(layer);
    }
    storeCounters();
}

void setUpPropButtons(MainScene* layer) {
    for (int i = 0; i < 3; ++i)
        if (Node* m = turnMarker(layer, i)) m->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
    // Leftover progress is cut to its whole part before it is converted: 2.7 becomes 2, adding two
    // spin props and two collected diamonds and leaving 0. Without a spin button the progress
    // stays as it is.
    if (itemProgress > 0 && layer->spinButtonNode()) {
        const int whole = static_cast<int>(itemProgress);
        itemProgress = static_cast<float>(whole);
        diamondCollectedCount += whole;
        convertItemProgress(layer);
    }
    if (auto* spin = dynamic_cast<ui::Widget*>(layer->spinButtonNode())) {
        spin->addClickEventListener([layer](Ref*) { onSpinClick(layer); });
    }
    if (auto* refresh = dynamic_cast<ui::Widget*>(propNode(layer, "Refresh"))) {
        refresh->addClickEventListener([layer](Ref*) { onRefreshClick(layer); });
    }
    // Needed even after the conversion above, which refreshes the buttons only when it yields a
    // prop.
    updatePropButtons(layer);
}

void afterRoundReset(MainScene* layer) {
    if (layer->spinButtonNode()) convertItemProgress(layer);
}

void autoSpinModeCheck(MainScene* layer) {
    std::array<bool, 3> bright{};
    // An empty slot counts as not bright; the rule gets the presence flags beside it, so it can
    // tell an empty slot from a piece that does not fit.
    for (int i = 0; i < 3; ++i) bright[i] = tray[i] && tray[i]->isBright;
    if (!autoSpinWanted(spinCount, uiData::teachIndex, presentPieces(), bright)) return;
    services::trackEvent("tips_consumed_auto", "default,default");
    // Set before the refresh below, which shows the turn markers for this mode and would otherwise
    // reset the slot angles. No prop is spent here.
    spinMode = true;
    updatePropButtons(layer);
}

void onSpinClick(MainScene* layer) {
    services::playEffect("sound/click.mp3");
    const PropPress press = propPress(layer->roundOver(), spinCount, uiData::teachIndex, hostHasVideo);
    switch (press) {
        case PropPress::Use: {
            // Asked before the mode changes, so a press the tutorial refuses leaves everything as
            // it was, apart from the click sound.
            if (!spinPressAllowedByTutorial(layer)) return;
            services::trackEvent("rot_item_clicked", "rot_item_clicked", "rot_item_clicked", 1);
            // The press toggles the mode without lowering spinCount.
            spinMode = !spinMode;
            if (Node* icon = layer->layoutNode("Spin_default")) {
                // Stopping first keeps a second rotation from being stacked on a running one. When
                // the mode goes off, updatePropButtons turns the icon back to 0.
                icon->stopAllActions();
                if (spinMode) icon->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
            }
            updatePropButtons(layer);
            // updatePropButtons has just put the pieces back to rotation 0, so a tray that fitted
            // only when turned may have no move left.
            if (!spinMode) layer->testGameOver();
            return;
        }
        case PropPress::AskVideo:
            services::track("video_shown_to_tips");
            requestVideo(layer, [](MainScene* l) { onSpinVideoWatched(l); });
            return;
        case PropPress::NoVideo:
            HostBridge::toast(kNoVideoToast);
            return;
        case PropPress::Ignored:
        case PropPress::Nothing:
            return;
    }
}

void onSpinVideoWatched(MainScene* layer) {
    flyPropSprite(layer, "enginegame/jewel/Spin_default.png", layer->spinButtonNode(), [layer] {
        // The quest event and the prop are counted when the sprite lands, a second after the
        // video. The event counts even without a spin button; the prop does not.
        QuestMaster::shared()->collect(1);
        if (layer->spinButtonNode()) {
            itemProgress += 1;
            diamondCollectedCount += 1;
            convertItemProgress(layer);
        }
        services::track("video_shown_to_spin_success");
        services::playEffect("sound/getprop.mp3");
    });
}

void onRefreshClick(MainScene* layer) {
    if (layer->roundOver()) return;
    services::playEffect("sound/click.mp3");
    // A finished round was ruled out above, without a click sound, hence the false.
    const PropPress press = propPress(false, refreshCount, uiData::teachIndex, hostHasVideo);
    switch (press) {
        case PropPress::Use:
            services::trackEvent("rot_item_clicked", "rot_item_clicked", "rot_item_clicked", 1);
            services::track("refresh_consumed");
            // The old pieces go first so that the deal fills an empty tray.
            layer->emptyTray();
            layer->dealTray();
            // A fresh deal may itself have no move, which ends the round. Otherwise the new pieces
            // are checked for automatic spin mode, since they may fit only when turned.
            if (layer->testGameOver()) {
                layer->endRound();
            } else {
                autoSpinModeCheck(layer);
            }
            refreshCount -= 1;
            updatePropButtons(layer);
            return;
        case PropPress::AskVideo:
            services::track("video_shown_to_refresh");
            requestVideo(layer, [](MainScene* l) { onRefreshVideoWatched(l); });
            return;
        case PropPress::NoVideo:
            HostBridge::toast(kNoVideoToast);
            return;
        case PropPress::Ignored:
        case PropPress::Nothing:
            return;
    }
}

void onRefreshVideoWatched(MainScene* layer) {
    // Counted and stored before the flight, so the prop does not depend on the animation; the
    // button shows the new count when the sprite lands.
    refreshCount += 1;
    Settings::setInt(SettingsKeys::kCollectedRefreshCount, refreshCount);
    services::track("refresh_received");
    services::track("video_shown_to_refresh_success");
    flyPropSprite(layer, "enginegame/jewel/Refresh_default.png", propNode(layer, "Refresh"), [layer] {
        updatePropButtons(layer);
        services::playEffect("sound/getprop.mp3");
    });
}

// Goes through progress like any other gain, so 0.5 left over becomes 1.5 and yields one prop,
// leaving 0.5. It does not check for a spin button; the tutorial does so before calling.
void giveSpinProp(MainScene* layer) {
    itemProgress += 1;
    diamondCollectedCount += 1;
    convertItemProgress(layer);
}

void createDiamond(MainScene* layer, Vec2 from, int cellId) {
    Node* spin = layer ? layer->spinButtonNode() : nullptr;
    if (!spin) return;
    const CellPicture pic = createCellPicture();
    // The diamond looks start 6 above the cell ids: cell id 2 shows look 8.
    ObjJewel::showLook(pic.timeline, cellId + 6);
    pic.node->setPosition(from);
    pic.node->setName("flying_diamond");
    layer->view()->addChild(pic.node, kDiamondZ);
    pic.node->runAction(Sequence::create(EaseBackIn::create(MoveTo::create(1.0f, worldAnchor(spin))),
                                         CallFunc::create([layer] { collectDiamonds(layer); }),
                                         RemoveSelf::create()));
    // Raised at launch, not on arrival, so the count covers the diamonds still in the air.
    pendingDiamonds += 1;
}

// The first diamond to land settles the whole batch: with three in flight it adds 3 and zeroes the
// count, and the other two return at once. The quests therefore get one event for the batch, not
// three. The count is also cleared when there is no spin button, and those diamonds then add no
// progress.
void collectDiamonds(MainScene* layer) {
    if (pendingDiamonds <= 0) return;
    QuestMaster::shared()->collect(1);
    if (layer->spinButtonNode()) {
        itemProgress += static_cast<float>(pendingDiamonds);
        diamondCollectedCount += pendingDiamonds;
        convertItemProgress(layer);
    }
    pendingDiamonds = 0;
}

}  // namespace features
