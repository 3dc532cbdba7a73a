// A round model played beside the real scene: every placement, turn, revive and prop goes
// through touches on the scene and through the model's own operations (as the simulator plays
// them), and after each one the board the scene shows, its tray, score and game-over state equal
// the model's.
#include <cstdlib>

#include "PuzzleFixture.h"
#include "app/GameFeatures.h"
#include "puzzle/Round.h"
#include "state/Settings.h"
#include "state/SettingsKeys.h"
#include "state/DayCounters.h"
#include "state/GameClock.h"
#include "state/Tools.h"

namespace puzzletest {
namespace {

using namespace puzzle;

class ModelMirror : public PuzzleScene {
protected:
    RoundInputs inputs() {
        RoundInputs in;
        in.remote.getBool = [this](const std::string& k) { return bools.count(k) ? bools[k] : false; };
        in.remote.getInt = [this](const std::string& k) { return ints.count(k) ? ints[k] : 0; };
        in.randomInt = [](int n) { return Tools::getRandomInt(n); };
        in.now = [] { return static_cast<std::int64_t>(GameClock::now()); };
        in.week = [] { return std::atoi(uiData::currentWeek().c_str()); };
        in.autoSpin = autoSpin;
        in.creditDiamonds = false;  // no diamonds are dealt here
        return in;
    }

    // The model as the scene stands now.
    void copySceneInto(Round& round) {
        RoundData& d = round.data();
        d.size = uiData::engineRow;
        d.ids.fill(0);
        d.diamond.fill(false);
        for (int r = 0; r < d.size; ++r)
            for (int c = 0; c < d.size; ++c) {
                d.ids[r * 10 + c] = layer->cellAt(r, c)->cellId;
                d.diamond[r * 10 + c] = layer->cellAt(r, c)->isDiamond;
            }
        d.tray = sceneTray();
        d.score = uiData::curScore;
        d.highScore = uiData::highScore;
        d.weekBest = uiData::weekhighScore;
        d.currWeek = uiData::currWeek;
        d.milestones = milestones;
        d.colorBase = ObjMode::COLOR_BASE;
        d.teachIndex = uiData::teachIndex;
        d.todayPlayTimes = todayPlayTimes;
        d.policyStartTime = policyStartTime;
        d.reviveAvailable = layer->reviveAvailable();
        d.revivePolicyScore = revivePolicyScore;
        d.spinCount = spinCount;
        d.spinMode = spinMode;
    }

    std::array<TrayPiece, 3> sceneTray() const {
        std::array<TrayPiece, 3> t{};
        // An empty slot stays value-initialised and its angle is left out, so the model's empty
        // slots have to equal a default TrayPiece for the comparison to hold.
        for (int i = 0; i < 3; ++i)
            if (ObjMode* p = puzzle::tray[i].get()) t[i] = {true, {p->shapeIndex, p->colorId, p->diamondMask}, slotAngle[i]};
        return t;
    }

    void expectSame(const Round& round, int step) {
        const RoundData& d = round.data();
        for (int r = 0; r < d.size; ++r)
            for (int c = 0; c < d.size; ++c) {
                ASSERT_EQ(layer->cellAt(r, c)->cellId, d.at(r, c)) << "step " << step << " cell " << r << "," << c;
                ASSERT_EQ(layer->cellAt(r, c)->isDiamond, d.diamond[r * 10 + c]) << step;
            }
        ASSERT_EQ(sceneTray(), d.tray) << "step " << step;
        ASSERT_EQ(uiData::curScore, d.score) << step;
        ASSERT_EQ(uiData::highScore, d.highScore) << step;
        ASSERT_EQ(uiData::weekhighScore, d.weekBest) << step;
        ASSERT_EQ(milestones.nextMilestone, d.milestones.nextMilestone) << step;
        ASSERT_EQ(layer->roundOver(), d.gameOver) << step;
        ASSERT_EQ(spinCount, d.spinCount) << step;
        ASSERT_EQ(spinMode, d.spinMode) << step;
    }

    // A drag of the slot's piece (turned or not) that lands its reference cell on (row, col):
    // once the piece is held, its first cell follows the touch scaled by the drag feel.
    void dragHeldTo(int slot, int row, int col) {
        const engine::Vec2 from = traySlotPos[slot];
        const engine::Vec2 start = from + engine::Vec2(0, 20);
        harness->touchDown(from);
        harness->touchMove(start);
        const engine::Vec2 jewel = puzzle::tray[slot]->getJewelPosition();
        const engine::Vec2 target(uiData::engineStarX + col * uiData::engineSpaceW,
                                  uiData::engineStarY - row * uiData::engineSpaceH);
        const engine::Vec2 end = start + (target - jewel) * (1.0f / moveScale);
        harness->touchMove(end);
        harness->touchUp(end);
        harness->step();
    }

    // The first fit of the slot's piece as it lies now.
    static bool fitOf(const Round& round, int slot, int& row, int& col) {
        for (int r = 0; r < round.data().size; ++r)
            for (int c = 0; c < round.data().size; ++c)
                if (round.fits(slot, r, c)) {
                    row = r, col = c;
                    return true;
                }
        return false;
    }

    // One placement in both, the deal inside it drawing the same shapes.
    void placeInBoth(Round& round, int slot, int row, int col, int step, bool held) {
        const unsigned seed = 5000u + static_cast<unsigned>(step);
        std::srand(seed);
        if (held) dragHeldTo(slot, row, col);
        else dragTo(slot, row, col);
        settle();
        std::srand(seed);
        const PlaceResult r = round.place(slot, row, col);
        ASSERT_TRUE(r.placed) << step;
        if (round.data().clearing) round.clearLines();
    }

    bool autoSpin = false;  // the scene alone never switches spin mode on

    // Alternately the placement worth most points now and the first fit in scan order.
    bool chooseMove(const Round& round, int step, int& slot, int& row, int& col) {
        // Starting below zero lets a placement worth 0 points be chosen. If nothing fits, best
        // stays -1 and the result is false.
        int best = -1;
        for (int r = 0; r < round.data().size; ++r)
            for (int c = 0; c < round.data().size; ++c)
                for (int s = 0; s < 3; ++s) {
                    if (!round.fits(s, r, c)) continue;
                    // Odd steps take the first fit by row, then column, then slot; even steps go
                    // on to score every fit.
                    if (step % 2 == 1) {
                        slot = s, row = r, col = c;
                        return true;
                    }
                    // place() changes the round it is called on, so each try gets its own copy.
                    Round copy = round;
                    copy.inputs().randomInt = [](int) { return 0; };  // leaves the C generator alone
                    const int points = copy.place(s, r, c).points;
                    // Strictly greater, so the first of equal scores in scan order wins: 5, 9, 9
                    // picks the second.
                    if (points > best) best = points, slot = s, row = r, col = c;
                }
        return best >= 0;
    }

    void playMirrored(int maxPlacements) {
        ASSERT_TRUE(start());
        settle();
        Round round(rulePlacements(), inputs());
        copySceneInto(round);
        expectSame(round, -1);
        playOn(round, maxPlacements);
    }

    void playOn(Round& round, int maxPlacements) {
        int placed = 0;
        for (int step = 0; step < maxPlacements && !round.data().gameOver; ++step) {
            int slot = 0, row = 0, col = 0;
            ASSERT_TRUE(chooseMove(round, step, slot, row, col)) << step;
            const unsigned seed = 1000u + static_cast<unsigned>(step);
            std::srand(seed);  // the deal inside the placement draws the same shapes in both
            dragTo(slot, row, col);
            settle();  // the clearing step runs on the next engine tick
            std::srand(seed);
            const PlaceResult r = round.place(slot, row, col);
            ASSERT_TRUE(r.placed) << step;
            if (round.data().clearing) round.clearLines();
            ++placed;
            expectSame(round, step);
        }
        EXPECT_GT(placed, 20);
    }
};

// Both maps are empty here, so the remote values read from them are false or 0 on both sides.
TEST_F(ModelMirror, RandomDealsTheBoardTheSceneShowsIsTheModelsAtEveryStep) {
    playMirrored(300);
}

TEST_F(ModelMirror, PolicyDealsTheBoardTheSceneShowsIsTheModelsAtEveryStep) {
    // Stored before playMirrored starts the scene. The model reads the same maps, so both sides
    // deal under the same values.
    bools["use_mode_policy"] = true;
    ints["mode_policy_start"] = 100000;
    ints["mode_policy_end"] = 100000;
    ints["use_policy_time"] = 1000000000;
    playMirrored(300);
}

// Spin mode through the tray: taps turn a piece, a held turned piece lands where the model puts
// it and uses one spin, and picking a piece up straightens the others.
TEST_F(ModelMirror, TurnsAndPlacementsInSpinModeMatchTheModel) {
    ASSERT_TRUE(start());
    settle();
    Round round(rulePlacements(), inputs());
    copySceneInto(round);
    spinCount = round.data().spinCount = 40;
    int turned = 0;
    for (int step = 0; step < 60 && !round.data().gameOver; ++step) {
        spinMode = round.data().spinMode = true;
        int slot = -1;
        for (int s = 0; s < 3 && slot < 0; ++s)
            if (round.data().tray[(step + s) % 3].present) slot = (step + s) % 3;
        ASSERT_GE(slot, 0) << step;
        for (int k = 0; k <= step % 3; ++k) {
            harness->tap(traySlotPos[slot]);
            harness->stepSeconds(0.2f);
            round.spin(slot);
            round.checkGameOver();
            expectSame(round, step);
        }
        int row = 0, col = 0;
        if (!fitOf(round, slot, row, col)) {
            // turned it fits nowhere: spin mode off, and a plain placement of whatever fits
            spinMode = round.data().spinMode = false;
            if (!chooseMove(round, step, slot, row, col)) break;
            placeInBoth(round, slot, row, col, step, true);
        } else {
            for (int i = 0; i < 3; ++i)
                if (i != slot) round.setAngle(i, 0);  // the drag's start straightens the others
            round.checkGameOver();
            placeInBoth(round, slot, row, col, step, true);
            ++turned;
        }
        if (HasFatalFailure()) return;
        expectSame(round, step);
    }
    EXPECT_GT(turned, 10);
    EXPECT_LT(spinCount, 40);
}

// A round to its end, the revive's video watched and the board filled, then more placements:
// the deals after the revive are the policy's (by its bonus), so both draw the same pieces.
TEST_F(ModelMirror, TheReviveAndItsFillMatchTheModel) {
    bools["use_mode_policy"] = true;
    bools["reviveable"] = true;
    ints["mode_policy_revive_bonus"] = 1000000;
    videos(true);
    ASSERT_TRUE(start());
    settle();
    Round round(rulePlacements(), inputs());
    copySceneInto(round);
    playOn(round, 400);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(round.data().gameOver);

    harness->stepSeconds(2.2f);  // the notice, then the offer
    ASSERT_NE(layer->reviveDialog(), nullptr);
    round.openRevive();
    expectSame(round, 1000);
    ASSERT_TRUE(harness->tapNode("Continue_bg/Revive_button"));
    harness->step(2);
    round.startRevive();
    int steps = 0;
    while (!round.reviveFillStep().finished) ++steps;
    EXPECT_GT(steps, 0);
    const ClearResult cleared = round.finishRevive();
    EXPECT_TRUE(cleared.dealt);
    harness->stepSeconds(38 * 0.32f + 1.0f);
    expectSame(round, 1001);
    EXPECT_FALSE(round.data().reviveAvailable);

    playOn(round, 100);
}

// The game's props on the scene: the spin button switches spin mode, a refresh deals a new
// tray in place of the old one; the model does the same through its operations.
TEST_F(ModelMirror, SpinAndRefreshPropsMatchTheModel) {
    installGameFeatures();
    Settings::setInt(SettingsKeys::kCollectedItemCount, 2);
    Settings::setInt(SettingsKeys::kCollectedRefreshCount, 2);
    autoSpin = true;  // with the props, spin mode turns itself on when only a turn fits
    ASSERT_TRUE(start());
    settle();
    Round round(rulePlacements(), inputs());
    copySceneInto(round);
    ASSERT_EQ(round.data().spinCount, 2);

    ASSERT_TRUE(harness->tapNode(layer->findLayoutNode("Spin")));
    harness->step();
    round.data().spinMode = true;
    expectSame(round, 0);
    harness->tap(traySlotPos[0]);
    harness->stepSeconds(0.2f);
    round.spin(0);
    round.checkGameOver();
    expectSame(round, 1);

    for (int step = 2; step < 4; ++step) {
        std::srand(900u + static_cast<unsigned>(step));
        ASSERT_TRUE(harness->tapNode(layer->findLayoutNode("Refresh")));
        harness->step();
        settle();
        std::srand(900u + static_cast<unsigned>(step));
        round.emptyTray();
        round.deal();
        round.checkGameOver();
        expectSame(round, step);
    }
    EXPECT_EQ(refreshCount, 0);

    int slot = 0, row = 0, col = 0;
    for (int s = 0; s < 3; ++s)
        if (fitOf(round, s, row, col)) {
            slot = s;
            break;
        }
    ASSERT_TRUE(round.fits(slot, row, col));
    for (int i = 0; i < 3; ++i)
        if (i != slot) round.setAngle(i, 0);
    round.checkGameOver();
    placeInBoth(round, slot, row, col, 4, true);
    if (HasFatalFailure()) return;
    expectSame(round, 4);
    EXPECT_EQ(spinCount, 1);  // the placement in spin mode used one
    playOn(round, 60);
    MainFeatures::install(nullptr);
}

}  // namespace
}  // namespace puzzletest
