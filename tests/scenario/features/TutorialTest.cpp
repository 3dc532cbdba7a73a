// The two-step tutorial played through touches: the guided drops, the spin and turn of step 1,
// the end with the daily gift and normal play after it; and both steps skipped.
#include "FeatureFixture.h"
#include "engine/render/SkeletonAnimation.h"
#include "puzzle/features/FeatureState.h"
#include "state/uiRms.h"

namespace featuretest {
namespace {

using namespace puzzle;

class TutorialScene : public FeatureScene {
protected:
    void SetUp() override {
        FeatureScene::SetUp();
        uiData::teachIndex = 0;
    }

    // Where the touch ends for the (possibly turned) piece in `slot` to land on (row, col).
    engine::Vec2 turnedDropPoint(int slot, int row, int col) {
        ObjMode* piece = tray[slot].get();
        const engine::Vec2 offset =
            (piece->getJewelPosition() - piece->getPosition()) * (1.0f / piece->getScale());
        const engine::Vec2 target(uiData::engineStarX + col * uiData::engineSpaceW,
                                  uiData::engineStarY - row * uiData::engineSpaceH);
        const engine::Vec2 lifted(traySlotPos[slot].x, traySlotPos[slot].y + moveOffset);
        return traySlotPos[slot] + (target - offset - lifted) * (1.0f / moveScale);
    }

    engine::Node* skipButton(int tag) {
        engine::Node* step = layer->getChildByTag(tag);
        engine::Node* panel = step ? step->getChildByName("Panel_1") : nullptr;
        return panel ? panel->getChildByName("Button_1") : nullptr;
    }

    bool tracked(const std::string& event) const {
        for (const auto& call : host->callsTo("track"))
            if (!call.args.empty() && std::get<std::string>(call.args[0]) == event) return true;
        return false;
    }

    int boardCount(int id) const {
        int n = 0;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) n += layer->cellAt(r, c)->cellId == id;
        return n;
    }

    void relaunchAtStep0() {
        relaunch();
        features::resetTeachObjects();
        uiData::teachIndex = 0;
    }

    void reachStep1() {
        ASSERT_TRUE(start());
        settle();
        dragTo(1, TEACH_0_I, TEACH_0_J);
        ASSERT_EQ(uiData::teachIndex, 1);
        harness->stepSeconds(1.0f);  // the clear, the hand-over, half a second, step 1
        ASSERT_NE(layer->getChildByTag(1002), nullptr);
    }
};

TEST_F(TutorialScene, StepZeroGuidesTheSquareIntoTheGapAndHandsOverToStepOne) {
    ASSERT_TRUE(start());
    settle();
    EXPECT_TRUE(tracked("guide_start"));
    ASSERT_TRUE(tray[1]);
    EXPECT_EQ(tray[1]->shapeIndex, 17);
    EXPECT_FALSE(tray[0]);
    EXPECT_FALSE(tray[2]);
    EXPECT_EQ(layer->cellAt(4, 0)->cellId, 1);
    EXPECT_EQ(layer->cellAt(5, 4)->cellId, 0);
    ASSERT_NE(layer->getChildByTag(1001), nullptr);
    features::TeachView view = features::teachView(layer);
    EXPECT_TRUE(view.mask && view.hand && view.box);

    // any other drop is refused
    dragTo(1, 2, 2);
    EXPECT_EQ(trayCount(), 1);
    EXPECT_EQ(uiData::teachIndex, 0);
    settle();

    dragTo(1, TEACH_0_I, TEACH_0_J);
    EXPECT_EQ(uiData::teachIndex, 1);
    EXPECT_TRUE(tracked("guide_place_1"));
    EXPECT_EQ(trayCount(), 0);  // no deal during the tutorial
    view = features::teachView(layer);
    EXPECT_FALSE(view.mask || view.hand || view.box);
    harness->stepSeconds(0.1f);
    EXPECT_EQ(boardCount(0), 100);  // rows 4 and 5 cleared
    EXPECT_FALSE(layer->roundOver());
    harness->stepSeconds(0.7f);
    EXPECT_TRUE(tracked("guide_continue_1"));
    EXPECT_EQ(layer->getChildByTag(1001), nullptr);
    ASSERT_NE(layer->getChildByTag(1002), nullptr);
    EXPECT_EQ(uiData::highScore, 0);
    EXPECT_EQ(boardCount(20), 64);
    ASSERT_TRUE(tray[1]);
    EXPECT_EQ(tray[1]->shapeIndex, 5);
    EXPECT_EQ(spinCount, 1);  // given for the lesson
    EXPECT_EQ(layer->teachStep(), 0);
}

TEST_F(TutorialScene, StepOneSpinTurnDropThenTheGiftAndNormalPlay) {
    reachStep1();
    const int questBefore = quest("__qq1")->progress;
    // before the spin press a tap on the piece does nothing but put it back
    tapSlot(1);
    EXPECT_EQ(slotAngle[1], 0);

    ASSERT_TRUE(tapButton("Spin"));
    EXPECT_TRUE(spinMode);
    EXPECT_EQ(layer->teachStep(), 1);
    EXPECT_TRUE(features::teachView(layer).tapHint);
    // a second press is not the lesson: spin mode stays on
    ASSERT_TRUE(tapButton("Spin"));
    EXPECT_TRUE(spinMode);

    for (int turns = 0; turns < 4 && layer->teachStep() != 2; ++turns) {
        tapSlot(1);
        harness->stepSeconds(0.2f);
    }
    ASSERT_EQ(layer->teachStep(), 2);
    EXPECT_TRUE(tray[1]->isBright);
    EXPECT_NE(slotAngle[1], 0);
    features::TeachView view = features::teachView(layer);
    EXPECT_TRUE(view.hand && view.box);
    EXPECT_FALSE(view.tapHint);

    harness->drag(traySlotPos[1], turnedDropPoint(1, TEACH_1_I, TEACH_1_J), 6);
    harness->step();
    EXPECT_EQ(uiData::teachIndex, 2);
    EXPECT_TRUE(tracked("guide_place_2"));
    EXPECT_FALSE(spinMode);
    EXPECT_EQ(spinCount, 0);  // the placement used the spin

    harness->stepSeconds(0.2f);  // the clear ends the tutorial
    EXPECT_EQ(uiData::teachIndex, 4);
    EXPECT_TRUE(tracked("guide_complete"));
    EXPECT_EQ(boardCount(0), 100);
    EXPECT_EQ(layer->getChildByTag(1002), nullptr);
    EXPECT_FALSE(features::teachView(layer).mask);
    EXPECT_EQ(trayCount(), 3);
    EXPECT_EQ(spinCount, 1);                               // the first tutorial end of the day gives one spin
    EXPECT_EQ(quest("__qq1")->progress, questBefore + 1);  // the gift counts once

    // normal play
    settle();
    int s, r, c;
    ASSERT_TRUE(firstFit(s, r, c));
    dragTo(s, r, c);
    EXPECT_EQ(trayCount(), 2);
    EXPECT_GT(uiData::curScore, 0);
}

TEST_F(TutorialScene, BothStepsSkipped) {
    ASSERT_TRUE(start());
    settle();
    ASSERT_TRUE(harness->tapNode(skipButton(1001)));
    EXPECT_EQ(uiData::teachIndex, 1);
    EXPECT_TRUE(tracked("guide_skip_1"));
    EXPECT_EQ(trayCount(), 0);
    harness->stepSeconds(0.1f);  // the next engine step starts step 1, without a clear
    EXPECT_EQ(uiData::curScore, 0);
    ASSERT_NE(layer->getChildByTag(1002), nullptr);
    EXPECT_EQ(spinCount, 1);
    settle();

    ASSERT_TRUE(harness->tapNode(skipButton(1002)));
    harness->step();
    EXPECT_EQ(uiData::teachIndex, 4);
    EXPECT_TRUE(tracked("guide_skip_2"));
    EXPECT_EQ(spinCount, 0);  // the lesson's spin is taken back
    EXPECT_FALSE(spinMode);
    EXPECT_EQ(boardCount(0), 100);
    EXPECT_EQ(trayCount(), 3);
    EXPECT_EQ(layer->getChildByTag(1002), nullptr);
    EXPECT_FALSE(features::teachView(layer).mask);
}

TEST_F(TutorialScene, APlayerHoldingSpinsLosesOneBySkippingStepOne) {
    Settings::setInt(SettingsKeys::kCollectedItemCount, 3);
    uiData::teachIndex = 1;  // resumed at step 1
    ASSERT_TRUE(start());
    harness->stepSeconds(0.2f);
    ASSERT_NE(layer->getChildByTag(1002), nullptr);
    EXPECT_EQ(spinCount, 3);  // none given: the player has some
    ASSERT_TRUE(harness->tapNode(skipButton(1002)));
    harness->step();
    EXPECT_EQ(spinCount, 2);
}

TEST_F(TutorialScene, DuringTheTutorialThePropButtonsAtZeroDoNothing) {
    videos(true);
    ASSERT_TRUE(start());
    settle();
    ASSERT_TRUE(tapButton("Spin"));
    ASSERT_TRUE(tapButton("Refresh"));
    harness->stepSeconds(1.5f);
    EXPECT_EQ(spinCount, 0);
    EXPECT_EQ(refreshCount, 0);
    EXPECT_TRUE(host->callsTo("toast").empty());
    EXPECT_TRUE(host->callsTo("hasRewardAd").empty());  // not even asked
    EXPECT_TRUE(host->callsTo("showRewardAd").empty());
}

// The tutorial's screens on a phone (9:16) and a tablet (3:4, the board narrower than the screen).
class TutorialScreens : public TutorialScene, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            harnessOptions.frameSize = engine::Size(1536, 2048);
            harnessOptions.policy = engine::ResolutionPolicy::FIXED_HEIGHT;
        }
        TutorialScene::SetUp();
    }

    static engine::Rect worldRect(engine::Node* n) {
        const engine::Vec2 lo = n->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 hi = n->convertToWorldSpace(engine::Vec2(n->getContentSize().width, n->getContentSize().height));
        return engine::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    }
    static bool inside(const engine::Rect& in, const engine::Rect& out, float margin) {
        return in.getMinX() >= out.getMinX() + margin && in.getMaxX() <= out.getMaxX() - margin &&
               in.getMinY() >= out.getMinY() + margin && in.getMaxY() <= out.getMaxY() - margin;
    }
    // Children of one parent: `a` is drawn after (over) `b`.
    static bool drawnOver(engine::Node* a, engine::Node* b) {
        return a->getLocalZOrder() > b->getLocalZOrder() ||
               (a->getLocalZOrder() == b->getLocalZOrder() && a->getOrderOfArrival() > b->getOrderOfArrival());
    }
    engine::Node* instruction(int tag, const char* name) {
        engine::Node* step = layer->getChildByTag(tag);
        return step ? testsupport::Harness::find(step, std::string("tip_panel/") + name) : nullptr;
    }
    // The step's instruction is shown over the mask, inside its box; SKIP lies on the board.
    void expectReadable(int tag, const char* shown, const char* hidden) {
        engine::Node* step = layer->getChildByTag(tag);
        engine::Node* mask = layer->getChildByName("teach_mask");
        ASSERT_NE(step, nullptr);
        ASSERT_NE(mask, nullptr);
        EXPECT_TRUE(drawnOver(step, mask));
        engine::Node* text = instruction(tag, shown);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->isVisible());
        engine::Node* other = instruction(tag, hidden);
        EXPECT_TRUE(other && !other->isVisible()) << hidden;
        EXPECT_TRUE(inside(worldRect(text), worldRect(testsupport::Harness::find(step, "tip_panel")), 20)) << shown;
        engine::Node* skip = skipButton(tag);
        ASSERT_NE(skip, nullptr);
        EXPECT_TRUE(inside(worldRect(skip), worldRect(layer->findLayoutNode("Sprite_map_title")), 0));
    }
};

TEST_P(TutorialScreens, EachStepShowsItsOwnInstructionReadablyAndSkipOnTheBoard) {
    ASSERT_TRUE(start());
    settle();
    expectReadable(1001, "text_teach", "text_teach_spin");

    relaunchAtStep0();
    reachStep1();
    for (engine::Node* n : harness->scene()->getChildren())  // step 0's "GOOD!" went with its board
        EXPECT_EQ(dynamic_cast<engine::SkeletonAnimation*>(n), nullptr) << n->getName();
    expectReadable(1002, "text_teach_spin", "text_teach");
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, TutorialScreens, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("Tablet") : std::string("Phone"); });

TEST_F(TutorialScene, StateDumpCarriesTheTutorialAndProps) {
    ASSERT_TRUE(start());
    settle();
    rapidjson::Document doc;
    rapidjson::Value out;
    features::writeFeatureState(out, doc.GetAllocator());
    EXPECT_EQ(out["tutorial"]["teachIndex"].GetInt(), 0);
    EXPECT_TRUE(out["tutorial"]["mask"].GetBool());
    EXPECT_EQ(out["props"]["spinCount"].GetInt(), 0);
    EXPECT_EQ(out["props"]["slotAngles"].Size(), 3u);
    EXPECT_GE(out["quests"].Size(), 3u);
    EXPECT_TRUE(out["quests"][0].HasMember("progress"));
    EXPECT_FALSE(out["videoMode"]["on"].GetBool());
}

}  // namespace
}  // namespace featuretest
