// The round model played beside the real scene: every placement goes through touches on the
// scene and through the model's operations, and after each one the board the scene shows, its
// tray, score and game-over state equal the model's.
#include <cstdlib>

#include "PuzzleFixture.h"
#include "puzzle/Round.h"
#include "state/DayCounters.h"
#include "state/GameClock.h"
#include "state/Tools.h"

namespace puzzletest {
namespace {

using namespace puzzle;

// Plays one game twice, by dragging pieces in the live scene and by calling place() and
// clearLines() on a Round, and compares the two after each placement. playMirrored copies the
// settled scene into the model once; from then on the model runs by itself. Both sides read remote
// values from the fixture's maps, and the C generator is seeded alike before each side's move, so
// the deals can be compared. chooseMove picks moves from the model alone, trying them on copies.
class ModelMirror : public PuzzleScene {
protected:
    RoundInputs inputs() {
        RoundInputs in;
        // A key absent from the map reads as false, and as 0 for integers, just as the scripted
        // host answers the scene. The lambdas capture this, so a Round holding them must not
        // outlive the test.
        in.remote.getBool = [this](const std::string& k) { return bools.count(k) ? bools[k] : false; };
        in.remote.getInt = [this](const std::string& k) { return ints.count(k) ? ints[k] : 0; };
        in.randomInt = [](int n) { return Tools::getRandomInt(n); };
        in.now = [] { return static_cast<std::int64_t>(GameClock::now()); };
        in.week = [] { return std::atoi(uiData::currentWeek().c_str()); };
        return in;
    }

    // The model as the scene stands now.
    void copySceneInto(Round& round) {
        RoundData& d = round.data();
        d.size = uiData::engineRow;
        // The stride is 10 whatever the board size: on an 8 by 8 board cell (2, 3) is still index
        // 23, and the cells outside the board keep this cleared value.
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
        d.reviveAvailable = layer->reviveAvailable;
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
        ASSERT_EQ(layer->isGameOver, d.gameOver) << step;
    }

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
        // Copied after the first deal, so the model takes over the scene's tray instead of dealing
        // its own.
        copySceneInto(round);
        // Step -1 in a failure message means the copied state, before any move.
        expectSame(round, -1);
        int placed = 0;
        for (int step = 0; step < maxPlacements && !round.data().gameOver; ++step) {
            int slot = 0, row = 0, col = 0;
            // A round that is not over must still have a move, so finding none is a failure.
            ASSERT_TRUE(chooseMove(round, step, slot, row, col)) << step;
            const unsigned seed = 1000u + static_cast<unsigned>(step);
            std::srand(seed);  // the deal inside the placement draws the same shapes in both
            dragTo(slot, row, col);
            settle();  // the clearing step runs on the next engine tick
            // The scene's deal may have drawn from the generator, so it is seeded again to give
            // the model the same sequence: at step 5 both sides start from 1005.
            std::srand(seed);
            const PlaceResult r = round.place(slot, row, col);
            ASSERT_TRUE(r.placed) << step;
            // The scene cleared its lines during settle(). The model clears only when told to, and
            // without this call its completed lines would still be filled in the comparison.
            if (round.data().clearing) round.clearLines();
            ++placed;
            expectSame(round, step);
        }
        // A run that ends after a few placements would prove little, so at least 21 are required.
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

}  // namespace
}  // namespace puzzletest
