/*
 * Plays through the rating dialog's ways out: submit, a star choice and the close button. Each one
 * must close the popup and let the queued flow step run once. The outcome is read from the calls
 * to the host (store, feedback, toast) and from the stored settings, which are written only when
 * the dialog was opened with saveResult. An opening animation comes first and keeps the stars
 * untouchable, so most tests wait for it to finish.
 */
#include "ScreensFixture.h"
#include "screens/LayerRate.h"
#include "state/Settings.h"

using namespace screenstest;
using engine::Node;

namespace {

class RateDialog : public ScreenTest {
protected:
    // Opens the dialog over a plain layer, as a popup, with a flow step queued behind it.
    LayerRate* open(bool saveResult) {
        engine::Scene* scene = harness->runScene();
        base = engine::Layer::create();
        scene->addChild(base);
        LayerRate* rate = LayerRate::create();
        EXPECT_NE(rate, nullptr);
        // Set before the popup is shown, so the choice is in place for every later outcome.
        rate->saveResult = saveResult;
        showPopupWindow(base, rate, 0.5f);
        // The counter tells whether the dialog released the flow: it stays 0 while the dialog
        // holds it and must be 1 after closing.
        FlowSelector::shared()->append([this] { ++flowSteps; });
        harness->step();
        return rate;
    }
    Node* panel() const { return harness->find("Layer_rate/Panel_1"); }
    Node* star(int i) const { return testsupport::Harness::find(panel(), "Star_" + std::to_string(i)); }
    bool lit(int i) const { return star(i)->getChildByName("Star_on")->isVisible(); }
    bool dialogOpen() const { return base->getChildByTag(kPopupTag) != nullptr; }
    // The animation takes 3.5 s, then the close button waits 0.5 s and pops in for 0.25 s: 4.25 s
    // in all, covered by these 4.4 s.
    void finishAttract() { harness->stepSeconds(3.6f + 0.8f); }

    // Set by open(), which therefore has to run before dialogOpen() is asked.
    engine::Layer* base = nullptr;
    int flowSteps = 0;
};

TEST_F(RateDialog, SubmitWithoutAStarCountsAsFiveAndOpensTheStore) {
    open(true);
    finishAttract();
    click(testsupport::Harness::find(panel(), "Button_6_0"));
    EXPECT_EQ(hostCalls("rate"), 1u);
    EXPECT_EQ(hostCalls("feedback"), 0u);
    EXPECT_TRUE(Settings::getBool("pb_rated", false));
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("RATE_SCORE_5"));  // only a star choice writes it
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(base->getChildByName(kPopupBackdropName), nullptr);
    EXPECT_EQ(flowSteps, 1);
    EXPECT_EQ(countPlayed("sound/click.mp3"), 1);
}

TEST_F(RateDialog, StarChoiceDecidesHalfASecondLater) {
    // The two cases sit on either side of the limit: three stars lead to feedback with a toast,
    // four to the store.
    struct Case { int stars; bool feedback; };
    for (Case c : {Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE(c.stars);
        // Both cases share one fixture, so the calls and the step count of the first are cleared
        // before the second.
        host->clearCalls();
        flowSteps = 0;
        open(true);
        finishAttract();
        click(star(c.stars)->getChildByName("Star_off"));
        // Choosing a star lights it and all those before it.
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(lit(i), i <= c.stars) << i;
        EXPECT_TRUE(dialogOpen());  // nothing decided yet
        EXPECT_EQ(hostCalls("rate") + hostCalls("feedback"), 0u);
        // Just past the half second after which the choice takes effect.
        harness->stepSeconds(0.55f);
        EXPECT_EQ(hostCalls("feedback"), c.feedback ? 1u : 0u);
        EXPECT_EQ(hostCalls("toast"), c.feedback ? 1u : 0u);
        EXPECT_EQ(hostCalls("rate"), c.feedback ? 0u : 1u);
        EXPECT_TRUE(Settings::getBool("pb_rated", false));
        EXPECT_EQ(Settings::getBool("RATE_SCORE_5", !c.feedback), !c.feedback);
        EXPECT_FALSE(dialogOpen());
        EXPECT_EQ(flowSteps, 1);
    }
}

TEST_F(RateDialog, SubmitAfterFourStarsAsksForFeedback) {
    open(false);
    finishAttract();
    click(star(4)->getChildByName("Star_off"));
    // Submitting within the half second takes its own path: four stars would open the store if
    // left alone, but here they ask for feedback.
    click(testsupport::Harness::find(panel(), "Button_6_0"));  // before the star's decision
    EXPECT_EQ(hostCalls("feedback"), 1u);
    EXPECT_EQ(hostCalls("rate"), 0u);
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("pb_rated"));  // opened from pause: nothing saved
    EXPECT_EQ(flowSteps, 1);
}

TEST_F(RateDialog, AttractAnimationThenTouchAndTheCloseButton) {
    open(true);
    Node* close = testsupport::Harness::find(panel(), "Button_0");
    auto* off1 = dynamic_cast<engine::ui::Widget*>(star(1)->getChildByName("Star_off"));
    EXPECT_FALSE(off1->isTouchEnabled());
    // The first star lights after 0.5 s and the others follow 0.15 s apart, so at 1.0 s three are
    // lit and the fourth is not.
    harness->stepSeconds(0.5f + 0.15f * 3 + 0.05f);  // three stars of the first round lit
    EXPECT_TRUE(lit(1) && lit(2) && lit(3));
    EXPECT_FALSE(lit(4));
    // Brings the total to 3.6 s. The stars are dark again and accept touches, while the close
    // button is still at scale 0.
    harness->stepSeconds(2.6f);                      // past the end of the animation (3.5 s)
    EXPECT_TRUE(off1->isTouchEnabled());
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(lit(i));
    EXPECT_FLOAT_EQ(close->getScale(), 0.0f);
    harness->stepSeconds(0.5f + 0.3f);  // its pop-in starts 0.5 s later and lasts 0.25 s
    EXPECT_FLOAT_EQ(close->getScale(), 1.0f);
}

TEST_F(RateDialog, CloseButtonClicksOnPressAndClosesOnRelease) {
    open(true);
    finishAttract();
    Node* close = testsupport::Harness::find(panel(), "Button_0");
    const engine::Vec2 p = close->convertToWorldSpace(
        engine::Vec2(close->getContentSize().width / 2, close->getContentSize().height / 2));
    harness->touchDown(p);
    harness->step();
    EXPECT_EQ(countPlayed("sound/click.mp3"), 1);
    EXPECT_TRUE(dialogOpen());
    harness->touchUp(p);
    harness->step();
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(flowSteps, 1);
    EXPECT_EQ(hostCalls("rate") + hostCalls("feedback"), 0u);
    // Closing is no rating: even with saveResult on, nothing is stored, so the dialog does not
    // count as answered.
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("pb_rated"));
}

}  // namespace
