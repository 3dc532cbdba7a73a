// Properties of rounds played by the bots: a save and restore through the save files at any
// step gives the same future; the game-over test agrees with an exhaustive search; the score is
// the sum of the placements' and clears' points. And the simulator's results do not depend on
// the thread count.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "Bots.h"
#include "Simulator.h"
#include "puzzle/RoundGameState.h"
#include "state/uiData.h"
#include "state/uiRms.h"
#include "support/Harness.h"
#include "unit/puzzle/ShippedShapes.h"

namespace {

using namespace puzzle;

// The inputs of a round from one generator, which a copy of the player takes along.
struct Player {
    std::map<std::string, int> remote{{"use_mode_policy", 1}, {"mode_policy_start", 2000}, {"mode_policy_step", 0},
                                      {"mode_policy_end", 5000}, {"use_policy_time", 100000},
                                      {"mode_policy_revive_bonus", 300}};
    std::mt19937 rng{1};
    std::mt19937 botRng{2};
    std::int64_t clock = 0;

    RoundInputs inputs() {
        RoundInputs in;
        in.remote.getBool = [this](const std::string& k) { return remote.count(k) && remote[k] != 0; };
        in.remote.getInt = [this](const std::string& k) { return remote.count(k) ? remote[k] : 0; };
        in.randomInt = [this](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        in.now = [this] { return clock; };
        in.week = [] { return 3; };
        return in;
    }
};

// A move applied through the round's operations.
bool apply(Round& round, const sim::Move& m, Player& p) {
    while (round.data().tray[m.slot].angle != m.angle) round.spin(m.slot);
    const PlaceResult r = round.place(m.slot, m.row, m.col);
    EXPECT_TRUE(r.placed);
    p.clock += 5;
    if (round.data().clearing) round.clearLines();
    return r.placed;
}

// One bot move; false when the bot has none.
bool step(Round& round, sim::Bot& bot, Player& p) {
    const std::optional<sim::Move> m = bot.choose(round, p.botRng);
    if (!m) return false;
    return apply(round, *m, p);
}

// Whether any tray piece fits anywhere, asked of the fit rule cell by cell at every angle the
// round allows (turns only with spin props).
bool anyFit(const Round& round) {
    const BoardIds b = round.board();
    for (const TrayPiece& t : round.data().tray) {
        if (!t.present) continue;
        const Shape& s = round.placements().shapes()[t.piece.shape];
        for (int k = 0; k < 4; ++k) {
            const int angle = k == 0 ? t.angle : 90 * k;
            if (k > 0 && round.data().spinCount <= 0) break;
            for (int r = 0; r < b.rows; ++r)
                for (int c = 0; c < b.cols; ++c)
                    if (fitsAt(b, s, angle, r, c)) return true;
        }
    }
    return false;
}

class BotRounds : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<testsupport::Harness>();
        uiData::destroyInstance();
        uiData::restoreDefaults();
        uiData::getInstance();
    }
    void TearDown() override {
        uiData::destroyInstance();
        uiData::restoreDefaults();
        harness.reset();
    }
    std::unique_ptr<testsupport::Harness> harness;
    const ShapeCatalogue shapes = puzzle::testing::shippedShapes();
};

TEST_F(BotRounds, ASaveAndRestoreThroughTheFilesAtAnyStepGivesTheSameFuture) {
    const PlacementTable table(shapes, 10);
    int restoredRounds = 0;
    for (int trial = 0; trial < 6; ++trial) {
        Player p;
        p.rng.seed(100 + trial);
        Round round(table, p.inputs());
        round.reset(trial % 6);
        auto bot = sim::makeBot(trial % 2 ? "greedy" : "random");
        const int saveAt = 5 + 13 * trial;
        for (int i = 0; i < saveAt && !round.data().gameOver; ++i) step(round, *bot, p);
        if (round.data().gameOver) continue;

        storeRound(round);
        ASSERT_TRUE(uiRms::writeRMS());
        ASSERT_TRUE(uiRms::saveData());
        uiData::destroyInstance();
        uiData::restoreDefaults();
        uiData::getInstance();  // a new launch reads both files

        Player q = p;  // the same generators from here on
        Round restored(table, q.inputs());
        restored.data().colorBase = round.data().colorBase;
        restored.data().milestones = round.data().milestones;  // process-wide, not in the files
        loadRound(restored);
        EXPECT_EQ(restored.data().ids, round.data().ids) << trial;
        EXPECT_EQ(restored.data().tray, round.data().tray) << trial;
        EXPECT_EQ(restored.data().score, round.data().score) << trial;
        ++restoredRounds;

        auto botB = sim::makeBot(trial % 2 ? "greedy" : "random");
        for (int i = 0; i < 60 && !round.data().gameOver; ++i) {
            const bool a = step(round, *bot, p);
            const bool b = step(restored, *botB, q);
            ASSERT_EQ(a, b);
            ASSERT_EQ(restored.data().ids, round.data().ids) << "trial " << trial << " step " << i;
            ASSERT_EQ(restored.data().tray, round.data().tray) << trial << " " << i;
            ASSERT_EQ(restored.data().score, round.data().score) << trial << " " << i;
            ASSERT_EQ(restored.data().gameOver, round.data().gameOver) << trial << " " << i;
        }
    }
    EXPECT_GE(restoredRounds, 4);
}

TEST_F(BotRounds, GameOverAgreesWithAnExhaustiveSearchAndTheScoreWithItsFormula) {
    int placements = 0, overs = 0;
    for (int size : {10, 8}) {
        const PlacementTable table(shapes, size);
        for (int trial = 0; trial < 20; ++trial) {
            Player p;
            p.rng.seed(trial);
            if (trial % 3 == 0) p.remote["use_mode_policy"] = 0;
            Round round(table, p.inputs());
            round.data().spinCount = trial % 4 == 1 ? 2 : 0;
            round.reset(trial % 6);
            auto bot = sim::makeBot(trial % 2 ? "greedy" : "random");
            int expected = 0;
            for (int i = 0; i < 400; ++i) {
                // the points the placement must bring, worked out on a copy of the board
                const std::optional<sim::Move> m = bot->choose(round, p.botRng);
                const bool over = round.checkGameOver().over;
                ASSERT_EQ(over, !anyFit(round)) << "size " << size << " trial " << trial << " step " << i;
                if (over) {
                    ++overs;
                    break;
                }
                // a stuck bot (only a turn fits, spin mode off) cannot happen: spin mode turns itself on
                ASSERT_TRUE(m.has_value()) << trial << " " << i;
                Round copy = round;
                while (copy.data().tray[m->slot].angle != m->angle) copy.spin(m->slot);
                const Shape& s = shapes[copy.data().tray[m->slot].piece.shape];
                BoardIds b = copy.board();
                int lines = 0;
                for (const CellOffset& k : s) {
                    const CellOffset o = rotate_(k, copy.data().tray[m->slot].angle);
                    b.at(m->row + o.row, m->col + o.col) = 1;
                }
                for (int line = 0; line < size; ++line) {
                    bool row = true, col = true;
                    for (int k = 0; k < size; ++k) {
                        row &= b.at(line, k) != 0 && b.at(line, k) != kCellFiller;
                        col &= b.at(k, line) != 0 && b.at(k, line) != kCellFiller;
                    }
                    lines += row + col;
                }
                expected += s.count + lines * (5 * lines + 5);
                ASSERT_TRUE(apply(round, *m, p));
                ++placements;
                ASSERT_EQ(round.data().score, expected) << "size " << size << " trial " << trial << " step " << i;
            }
        }
    }
    EXPECT_GT(overs, 30);
    EXPECT_GT(placements, 2000);
}

TEST(Simulator, ResultsDoNotDependOnTheThreadCount) {
    const ShapeCatalogue shapes = puzzle::testing::shippedShapes();
    sim::RemoteTable remote;
    remote.values = {{"use_mode_policy", 1}, {"mode_policy_start", 1500}, {"mode_policy_end", 4000},
                     {"use_policy_time", 600}, {"mode_policy_revive_bonus", 500}, {"reviveable", 1}};
    sim::Settings s;
    s.rounds = 24;
    s.seed = 42;
    s.progress = false;
    s.maxPlacements = 300;
    for (const char* bot : {"random", "greedy"}) {
        s.bot = bot;
        s.threads = 1;
        const sim::Summary one = sim::simulate(s, remote, shapes, {});
        s.threads = 3;
        const sim::Summary three = sim::simulate(s, remote, shapes, {});
        ASSERT_EQ(one.rounds.size(), 24u);
        int revived = 0;
        for (size_t i = 0; i < one.rounds.size(); ++i) {
            EXPECT_EQ(one.rounds[i].score, three.rounds[i].score) << bot << " round " << i;
            EXPECT_EQ(one.rounds[i].placements, three.rounds[i].placements) << bot << " " << i;
            EXPECT_EQ(one.rounds[i].shapesDealt, three.rounds[i].shapesDealt) << bot << " " << i;
            EXPECT_GT(one.rounds[i].placements, 0);
            revived += one.rounds[i].revived;
        }
        EXPECT_GT(revived, 0) << bot;  // the revive path is played too
        // another seed gives other rounds
        s.seed = 43;
        const sim::Summary other = sim::simulate(s, remote, shapes, {});
        int same = 0;
        for (size_t i = 0; i < other.rounds.size(); ++i) same += other.rounds[i].score == one.rounds[i].score;
        EXPECT_LT(same, 12) << bot;
        s.seed = 42;
    }
}

}  // namespace
