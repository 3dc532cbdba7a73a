/*
 * Shows five stars, plays an attract animation on them, and then turns the player's choice into a
 * feedback form or the store's rating page. init queues the whole animation as one action
 * sequence, whose last step lets the stars take touches and pops in the close button. Choosing a
 * star, submitting and closing all end in closeAndContinue, which removes the popup and moves the
 * flow queue on. The chosen rating and the animation's position are static, so init sets them back
 * for each new dialog.
 */
#include "screens/LayerRate.h"

#include <cstdio>
#include <vector>

#include "app/FlowSelector.h"
#include "app/HostBridge.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "screens/RateRules.h"
#include "screens/ScreenUi.h"
#include "state/Settings.h"

using namespace engine;

int LayerRate::rateStarNum = 5;
int LayerRate::rateLightIndex = 1;

namespace {
constexpr int kBegan = static_cast<int>(ui::Widget::TouchEventType::BEGAN);
constexpr int kEnded = static_cast<int>(ui::Widget::TouchEventType::ENDED);
}  // namespace

LayerRate* LayerRate::create() {
    auto* layer = new LayerRate();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerRate::~LayerRate() = default;

bool LayerRate::init() {
    if (!LayerBase::init()) return false;
    root_ = LayoutLoader::createNode("Layer_rate.csb");
    if (!root_) return false;
    addChild(root_);
    centerNode(root_);
    panel_ = root_->getChildByName("Panel_1");
    if (!panel_) {
        engine::log("rate dialog: Panel_1 missing");
        return false;
    }

    closeButton_ = panel_->getChildByName("Button_0");
    if (auto* close = dynamic_cast<ui::Button*>(closeButton_)) {
        close->addTouchEventListener([this](Ref* sender, ui::Widget::TouchEventType type) {
            menuCloseCallback(sender, static_cast<TouchType>(type));
        });
        // Scale 0 keeps the close button out of sight until finishAttract pops it in.
        close->setScale(0);
    }

    rateStarNum = 5;
    for (int i = 1; i <= rate_rules::kStars; ++i) {
        Node* s = star(i);
        // A star missing from the layout is skipped and the others still work.
        if (!s) continue;
        if (Node* on = s->getChildByName("Star_on")) on->setVisible(false);
        if (auto* off = dynamic_cast<ui::Button*>(s->getChildByName("Star_off"))) {
            // The sender is the Star_off button inside a star; onStarChosen climbs to its parent,
            // whose name carries the number.
            off->addClickEventListener([this](Ref* sender) { onStarChosen(static_cast<Node*>(sender)); });
            off->setTouchEnabled(false);  // the stars take touches once the attract animation is over
        }
    }
    if (auto* submit = dynamic_cast<ui::Button*>(panel_->getChildByName("Button_6_0"))) {
        submit->addClickEventListener([this](Ref*) { onSubmit(); });
    }

    rateLightIndex = 1;
    // Two rounds of: a pause, the five stars lit one after another, a pause, all off.
    std::vector<FiniteTimeAction*> steps;
    for (int round = 0; round < 2; ++round) {
        steps.push_back(DelayTime::create(rate_rules::kAttractPause));
        // Each pass lights one more star and leaves the earlier ones lit. allOff does not touch
        // the light index, so the second round relies on nextLightIndex having come back to the
        // first star.
        for (int i = 0; i < rate_rules::kStars; ++i) {
            steps.push_back(DelayTime::create(rate_rules::kAttractStarStep));
            steps.push_back(CallFunc::create([this] { lightNext(); }));
        }
        steps.push_back(DelayTime::create(rate_rules::kAttractPause));
        steps.push_back(CallFunc::create([this] { allOff(); }));
    }
    steps.push_back(CallFunc::create([this] { finishAttract(); }));
    // The sequence runs on this layer itself, so the raw this pointers in its callbacks belong to
    // the node that runs them.
    runAction(Sequence::createWithActions(steps));
    return true;
}

Node* LayerRate::star(int i) const {
    char name[16];
    std::snprintf(name, sizeof name, "Star_%d", i);
    // Null when the panel or the star is missing, so callers check the result.
    return panel_ ? panel_->getChildByName(name) : nullptr;
}

void LayerRate::showStarsUpTo(int n) {
    for (int i = 1; i <= rate_rules::kStars; ++i) {
        if (Node* s = star(i)) {
            // With n = 3, stars 1 to 3 are lit and 4 and 5 are dark; n = 0 darkens them all, which
            // is what allOff uses.
            if (Node* on = s->getChildByName("Star_on")) on->setVisible(i <= n);
        }
    }
}

void LayerRate::lightNext() {
    if (Node* s = star(rateLightIndex)) {
        if (Node* on = s->getChildByName("Star_on")) on->setVisible(true);
    }
    rateLightIndex = rate_rules::nextLightIndex(rateLightIndex);
}

void LayerRate::allOff() { showStarsUpTo(0); }

void LayerRate::finishAttract() {
    for (int i = 1; i <= rate_rules::kStars; ++i) {
        if (Node* s = star(i)) {
            if (auto* off = dynamic_cast<ui::Widget*>(s->getChildByName("Star_off"))) off->setTouchEnabled(true);
        }
    }
    // closeButton_ is passed as an array of one, so it appears half a second after the stars start
    // taking touches.
    if (closeButton_) fadeOutComponents(1, &closeButton_);
}

void LayerRate::onStarChosen(Node* starButton) {
    const Node* parent = starButton ? starButton->getParent() : nullptr;
    // A null sender or one without a parent gives an empty name, which starNumberFromName then has
    // to handle.
    const int n = rate_rules::starNumberFromName(parent ? parent->getName() : std::string());
    showStarsUpTo(n);
    rateStarNum = n;
    // The half second leaves the chosen stars on view before the dialog closes. The callback reads
    // the rating and saveResult when it runs, not at the tap.
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] {
                                   HostBridge::track("rate_click");
                                   screenui::playClick();
                                   askFeedbackOrStore(rate_rules::starChoiceWantsFeedback(rateStarNum));
                                   if (saveResult) {
                                       Settings::setBool(HostBridge::getConfig(9) + "rated", true);
                                       // True for 4 and 5 stars, false for 1 to 3. Unlike the
                                       // "rated" key, this one carries no prefix from the host's
                                       // configuration.
                                       Settings::setBool("RATE_SCORE_5", rateStarNum > 3);
                                   }
                                   closeAndContinue();
                               })));
}

void LayerRate::onSubmit() {
    HostBridge::track("rate_click");
    screenui::playClick();
    // rateStarNum is still 5 if no star was picked, so a plain submit counts as five stars. Submit
    // has its own rule function, separate from the one for a tapped star, so a change to one does
    // not reach the other.
    askFeedbackOrStore(rate_rules::submitWantsFeedback(rateStarNum));
    // Submitting records that the player has rated but, unlike a tapped star, leaves RATE_SCORE_5
    // as it was.
    if (saveResult) Settings::setBool(HostBridge::getConfig(9) + "rated", true);
    closeAndContinue();
}

void LayerRate::askFeedbackOrStore(bool feedback) {
    if (feedback) {
        HostBridge::toast("Thank you for your rating");
        HostActivity::feedback(HostBridge::getRemoteConfigString("feedback_email"), std::string());
    } else {
        HostBridge::rate();
    }
}

void LayerRate::closeAndContinue() {
    // Keep this dialog alive until the flow queue has moved on: closing releases it.
    RefPtr<LayerRate> self(this);
    // The popup is gone before the queue moves on, so a screen that looks for its open popup by
    // tag no longer finds this one when the next step starts.
    closePopupWindow(this);
    FlowSelector::shared()->next();
}

void LayerRate::menuCloseCallback(Ref*, TouchType type) {
    if (type == kBegan) {
        screenui::playClick();
    } else if (type == kEnded) {
        // Leaving by the close button writes no setting and opens neither the form nor the store.
        closeAndContinue();
    }
}
