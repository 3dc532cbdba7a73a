// Diamonds flying to the spin button, spin mode and its spins, refresh, and the prop videos,
// played through touches on the main scene.
#include "FeatureFixture.h"
#include "puzzle/PuzzleServices.h"

namespace featuretest {
namespace {

using namespace puzzle;

// Row 9 full but column 0, with three diamonds; a single dot in the middle slot.
void savedRowWithDiamonds() {
    // The saved board and tray must be set before start(), which builds the scene from them. Row 9
    // lacks only column 0, so one dot completes it.
    uiData::gridData_.assign(10, std::vector<int>(10, 0));
    for (int c = 1; c < 10; ++c) uiData::gridData_[9][c] = 3;
    // Ids 9, 10 and 12 take the place of plain 3s, giving the row exactly three diamonds.
    uiData::gridData_[9][2] = 9;
    uiData::gridData_[9][5] = 10;
    uiData::gridData_[9][8] = 12;
    uiData::waitGroupData_ = {-1, 0, -1};
}

TEST_F(FeatureScene, ThreeClearedDiamondsCountThreeOnTheFirstArrivalAndOneQuestStep) {
    savedRowWithDiamonds();
    ASSERT_TRUE(start());
    ASSERT_NE(layer->spinButtonNode(), nullptr);
    EXPECT_TRUE(layer->cellAt(9, 5)->isDiamond);
    // Progress is compared with this starting value, so the test holds whatever the quest stood
    // at.
    const int questBefore = quest("__qq1")->progress;
    dragTo(1, 9, 0);
    harness->stepSeconds(0.1f);  // the clearing step
    EXPECT_EQ(flyingDiamonds(), 3);
    // Cleared diamonds wait in pendingDiamonds while they fly, and spinCount must not move until
    // one arrives.
    EXPECT_EQ(pendingDiamonds, 3);
    EXPECT_EQ(spinCount, 0);
    harness->stepSeconds(1.1f);  // all three arrive
    EXPECT_EQ(flyingDiamonds(), 0);
    EXPECT_EQ(pendingDiamonds, 0);
    EXPECT_EQ(spinCount, 3);
    EXPECT_FLOAT_EQ(itemProgress, 0);
    EXPECT_EQ(diamondCollectedCount, 3);
    // Quest progress and the collected total rise once per award, not once per diamond: three
    // diamonds give 3 spins but one step.
    EXPECT_EQ(quest("__qq1")->progress, questBefore + 1);
    EXPECT_EQ(QuestMaster::shared()->getCollectedTotal(), 1);
    // The default of -1 makes a key that was never written fail instead of passing for a count.
    EXPECT_EQ(Settings::getInt(SettingsKeys::kCollectedItemCount, -1), 3);
    EXPECT_EQ(Settings::getInt(SettingsKeys::kDiamondCollectedCount, -1), 3);
    // the badge shows the count
    EXPECT_TRUE(node("Spin_Props_bg")->isVisible());
    EXPECT_EQ(services::labelText(node("Spin_Props_bg")->getChildByName("AtlasLabel_High_Score")), "3");
    EXPECT_FALSE(node("Spin_Disable")->isVisible());
}

TEST_F(FeatureScene, WithoutTheSpinButtonNothingFliesButTheLineStillClears) {
    savedRowWithDiamonds();
    ASSERT_TRUE(start());
    // Taking the button away after start() leaves the diamonds no target. The board is the same as
    // in the test above, so only the award may differ.
    layer->setSpinButton(nullptr);
    dragTo(1, 9, 0);
    // Longer than the 1.2 s in which the flight above finishes, so a late award would show up
    // here.
    harness->stepSeconds(1.5f);
    EXPECT_EQ(flyingDiamonds(), 0);
    EXPECT_EQ(spinCount, 0);
    EXPECT_EQ(diamondCollectedCount, 0);
    for (int c = 0; c < 10; ++c) EXPECT_EQ(layer->cellAt(9, c)->cellId, 0) << c;
}

TEST_F(FeatureScene, ATurnedPieceSnapsBackWhenAnotherIsPlacedAndOneSpinIsUsed) {
    // Stored before start(), which reads the spin count from the settings.
    Settings::setInt(SettingsKeys::kCollectedItemCount, 2);
    ASSERT_TRUE(start());
    settle();
    ASSERT_EQ(spinCount, 2);
    ASSERT_TRUE(tapButton("Spin"));
    EXPECT_TRUE(spinMode);
    EXPECT_EQ(spinCount, 2);  // switching on uses nothing
    // Each tap turns the piece by 90 degrees, so two taps give 180.
    tapSlot(0);
    tapSlot(0);
    harness->stepSeconds(0.2f);
    EXPECT_EQ(slotAngle[0], 180);
    EXPECT_FLOAT_EQ(tray[0]->getRotation(), 180);
    // The piece placed comes from slot 1, while the turned one stays in slot 0. The placement ends
    // spin mode and costs one spin however many turns were made: 2 becomes 1 after two taps.
    dragTo(1, 3, 3);
    EXPECT_EQ(trayCount(), 2);
    EXPECT_FALSE(spinMode);
    EXPECT_EQ(spinCount, 1);
    EXPECT_EQ(slotAngle[0], 0);
    EXPECT_FLOAT_EQ(tray[0]->getRotation(), 0);
    EXPECT_FALSE(host->callsTo("trackEvent").empty());
}

TEST_F(FeatureScene, SpinModeSwitchedOffByTheButtonUsesNothingAndUndoesTheTurns) {
    Settings::setInt(SettingsKeys::kCollectedItemCount, 1);
    ASSERT_TRUE(start());
    settle();
    ASSERT_TRUE(tapButton("Spin"));
    ASSERT_TRUE(spinMode);
    tapSlot(2);
    harness->stepSeconds(0.2f);
    EXPECT_EQ(slotAngle[2], 90);
    // Slots count from 0 and the layout nodes from 1, so slot 2 is Image_3 with Node_3.
    EXPECT_TRUE(node("Image_3")->getChildByName("Node_3")->getChildByName("item")->isVisible());
    ASSERT_TRUE(tapButton("Spin"));
    EXPECT_FALSE(spinMode);
    EXPECT_EQ(spinCount, 1);
    EXPECT_EQ(slotAngle[2], 0);
    EXPECT_FLOAT_EQ(tray[2]->getRotation(), 0);
    EXPECT_FALSE(node("Image_3")->getChildByName("Node_3")->getChildByName("item")->isVisible());
}

TEST_F(FeatureScene, RefreshDealingAnUnplayableTrayWithNoSpinsEndsTheRound) {
    Settings::setInt(SettingsKeys::kCollectedRefreshCount, 1);
    ASSERT_TRUE(start());
    settle();
    ASSERT_EQ(refreshCount, 1);
    ASSERT_EQ(spinCount, 0);
    // nothing fits anywhere, even turned: every cell holds the filler, which completes no line
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) layer->cellAt(r, c)->setIdImmediate(20, false);
    // The refresh is spent and deals three pieces even though none can be placed; the round ends
    // on the new tray.
    ASSERT_TRUE(tapButton("Refresh"));
    EXPECT_EQ(trayCount(), 3);
    EXPECT_TRUE(layer->roundOver());
    EXPECT_EQ(refreshCount, 0);
    EXPECT_FALSE(node("Refresh_Props_bg")->isVisible());
}

TEST_F(FeatureScene, SpinPropsAtZeroAskForAVideoOrSayThereIsNone) {
    ASSERT_TRUE(start());
    settle();
    ASSERT_TRUE(tapButton("Spin"));  // no video: the toast
    EXPECT_EQ(spinCount, 0);
    EXPECT_FALSE(host->callsTo("toast").empty());

    videos(true);
    ASSERT_TRUE(tapButton("Spin"));
    harness->stepSeconds(0.2f);
    // Pressed before the first reward has been counted. With a spin in hand this press would
    // switch spin mode on instead of asking for a video, and the count could not reach 2.
    ASSERT_TRUE(tapButton("Spin"));  // a second video
    harness->stepSeconds(1.2f);
    EXPECT_EQ(spinCount, 2);
    EXPECT_EQ(diamondCollectedCount, 2);
    EXPECT_EQ(QuestMaster::shared()->getCollectedTotal(), 2);

    ASSERT_TRUE(tapButton("Refresh"));
    harness->stepSeconds(1.2f);
    EXPECT_EQ(refreshCount, 1);
    EXPECT_EQ(Settings::getInt(SettingsKeys::kCollectedRefreshCount, -1), 1);
}

TEST_F(FeatureScene, PropButtonsAtZeroDoNothingWhileTheRoundIsOver) {
    // A checkerboard with a small open corner and a tray of long pieces: the round is over at
    // once, and the revive's fill has the corner to fill, a shape every 0.32 s.
    uiData::gridData_.assign(10, std::vector<int>(10, 0));
    // Row r is filled from column r % 2 in steps of two, except that (0,0) and (1,1) stay empty.
    // That opens the 2x2 corner, and the longest straight run of empty cells is three, such as
    // (1,0) to (1,2).
    for (int r = 0; r < 10; ++r)
        for (int c = r % 2; c < 10; c += 2) uiData::gridData_[r][c] = r < 2 && c < 2 ? 0 : 2;
    uiData::waitGroupData_ = {22, 19, 23};
    bools["reviveable"] = true;
    videos(true);
    ASSERT_TRUE(start());
    ASSERT_TRUE(layer->roundOver());
    harness->stepSeconds(2.2f);
    ASSERT_TRUE(harness->tapNode("Continue_bg/Revive_button"));
    // Just two steps, so that the fill is still running when the buttons are tapped.
    harness->step(2);
    ASSERT_TRUE(layer->roundOver());  // the revive's fill is running, the buttons are in reach
    // Forgets the calls made up to here, the revive's included, so that what follows counts only
    // the two taps.
    host->clearCalls();
    ASSERT_TRUE(tapButton("Spin"));
    ASSERT_TRUE(tapButton("Refresh"));
    harness->stepSeconds(1.5f);
    EXPECT_TRUE(host->callsTo("hasRewardAd").empty());
    EXPECT_TRUE(host->callsTo("showRewardAd").empty());
    EXPECT_TRUE(host->callsTo("toast").empty());
    EXPECT_EQ(spinCount, 0);
    EXPECT_EQ(refreshCount, 0);
}

TEST_F(FeatureScene, PropCountsUpToThreeDigitsStayInsideTheirBadges) {
    // Converts two opposite corners to world space, which lets label and badge be compared
    // although they have different parents.
    auto worldRect = [](engine::Node* n) {
        const engine::Vec2 lo = n->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 hi = n->convertToWorldSpace(engine::Vec2(n->getContentSize().width, n->getContentSize().height));
        return engine::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    };
    for (int count : {1, 10, 100, 999}) {
        SCOPED_TRACE(count);
        Settings::setInt(SettingsKeys::kCollectedItemCount, count);
        Settings::setInt(SettingsKeys::kCollectedRefreshCount, count);
        ASSERT_TRUE(start());
        settle();
        for (const char* name : {"Spin_Props_bg", "Refresh_Props_bg"}) {
            engine::Node* badge = node(name);
            ASSERT_NE(badge, nullptr);
            ASSERT_TRUE(badge->isVisible());
            engine::Node* label = badge->getChildByName("AtlasLabel_High_Score");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(puzzle::services::labelText(label), std::to_string(count));
            const engine::Rect l = worldRect(label), b = worldRect(badge);
            // The label keeps 3 units clear on both sides: in a badge from 100 to 160 it must lie
            // within 103 to 157.
            EXPECT_GE(l.getMinX(), b.getMinX() + 3) << name;
            EXPECT_LE(l.getMaxX(), b.getMaxX() - 3) << name;
            // Without a lower limit, 999 could pass by shrinking to nothing. A badge 40 high needs
            // a label at least 14 high.
            EXPECT_GE(l.size.height, b.size.height * 0.35f) << name << ": still readable";
        }
        // Each count needs a new scene, because the stored values are read at start().
        endScene();
    }
}

TEST_F(FeatureScene, AVideoRefusedChangesNothing) {
    videos(false);
    ASSERT_TRUE(start());
    settle();
    ASSERT_TRUE(tapButton("Spin"));
    ASSERT_TRUE(tapButton("Refresh"));
    // Outlasts the 1.2 s in which a granted video pays out, so zeros here mean no reward and not a
    // late one.
    harness->stepSeconds(1.5f);
    EXPECT_EQ(spinCount, 0);
    EXPECT_EQ(refreshCount, 0);
    EXPECT_EQ(diamondCollectedCount, 0);
}

}  // namespace
}  // namespace featuretest
