// The props' decisions: button presses, button looks, turn markers, the automatic spin mode.
#include <gtest/gtest.h>

#include "puzzle/features/PropRules.h"

using namespace features;

namespace {

TEST(PropRules, PressDependsOnGameOverCountTutorialAndVideo) {
    struct Case {
        bool over;
        int count;
        int teach;
        bool video;
        PropPress press;
    } cases[] = {
        {true, 3, 4, true, PropPress::Ignored},   {true, 0, 4, true, PropPress::Ignored},   {false, 1, 4, false, PropPress::Use},
        {false, 1, 1, false, PropPress::Use},  // the tutorial decides for itself
        {false, 0, 4, true, PropPress::AskVideo}, {false, 0, 4, false, PropPress::NoVideo},
        {false, 0, 1, true, PropPress::Nothing},  // during the tutorial: no video, no toast
        {false, 0, 0, false, PropPress::Nothing}, {false, 0, 2, true, PropPress::Nothing},
    };
    for (const Case& c : cases) {
        int asked = 0;
        const auto hasVideo = [&] {
            ++asked;
            return c.video;
        };
        EXPECT_EQ(propPress(c.over, c.count, c.teach, hasVideo), c.press)
            << c.over << " " << c.count << " " << c.teach << " " << c.video;
        // the host is asked only when its answer decides
        const bool decides = c.press == PropPress::AskVideo || c.press == PropPress::NoVideo;
        EXPECT_EQ(asked, decides ? 1 : 0) << c.over << " " << c.count << " " << c.teach;
    }
}

TEST(PropRules, ButtonLookShowsTheBadgeOnlyWhilePropsAreHeld) {
    const PropButtonLook none = propButtonLook(0);
    EXPECT_FALSE(none.badge);
    EXPECT_FALSE(none.icon);
    EXPECT_TRUE(none.disabled);
    EXPECT_TRUE(none.videoAd);
    EXPECT_EQ(none.label, "0");
    const PropButtonLook some = propButtonLook(12);
    EXPECT_TRUE(some.badge);
    EXPECT_TRUE(some.icon);
    EXPECT_FALSE(some.disabled);
    EXPECT_FALSE(some.videoAd);
    EXPECT_EQ(some.label, "12");
    EXPECT_EQ(propButtonLook(-1).label, "0");  // never a negative badge
}

TEST(PropRules, TurnMarkersOnlyInSpinModeOverPieces) {
    EXPECT_EQ(turnMarkersShown(false, {true, true, true}), (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(turnMarkersShown(true, {true, false, true}), (std::array<bool, 3>{true, false, true}));
}

TEST(PropRules, AutomaticSpinModeWhenNothingFitsAsItLies) {
    const std::array<bool, 3> all{true, true, true};
    const std::array<bool, 3> dim{false, false, false};
    EXPECT_TRUE(autoSpinWanted(1, 4, all, dim));
    EXPECT_FALSE(autoSpinWanted(0, 4, all, dim));                                  // no spin prop
    EXPECT_FALSE(autoSpinWanted(2, 1, all, dim));                                  // tutorial
    EXPECT_FALSE(autoSpinWanted(2, 4, all, {false, true, false}));                 // one piece fits
    EXPECT_TRUE(autoSpinWanted(2, 4, {false, true, false}, {true, false, true}));  // empty slots do not count
    EXPECT_FALSE(autoSpinWanted(2, 4, {false, false, false}, dim));                // nothing to turn
}

}  // namespace
