/*
 * Plays puzzle rounds with a bot and records what happened in each. simulate builds one placement
 * table, starts worker threads and lets them take round indices from a shared counter; playRound
 * then runs a round from its first deal to its end with its own generators, clock and Round
 * object. The rules ask for randomness, time, remote values and rewards through callbacks in
 * RoundInputs that refer to playRound's locals. The threads only read the settings, tables and
 * rewards, and write just the result slots of the indices they took.
 */
#include "Simulator.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include "Bots.h"
#include "puzzle/features/QuestRules.h"

namespace sim {

bool RemoteTable::getBool(const std::string& key) const {
    auto it = values.find(key);
    return it != values.end() && it->second != 0;
}

int RemoteTable::getInt(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
}

namespace {

// One generator per purpose, each seeded from the round's own seed.
struct RoundRandom {
    std::mt19937 cRand;    // stands in for the C generator (random deals, colours)
    std::mt19937 twister;  // the shared twister (reward draws, random diamonds)
    std::mt19937 bot;
    explicit RoundRandom(std::uint32_t seed, int index) {
        // Mixes seed and index, so neighbouring rounds start from unrelated states. Each generator
        // gets its own word: a bot that draws more numbers does not shift the deals.
        std::seed_seq seq{seed, static_cast<std::uint32_t>(index), 0x5eedu};
        std::array<std::uint32_t, 3> s{};
        seq.generate(s.begin(), s.end());
        cRand.seed(s[0]);
        twister.seed(s[1]);
        bot.seed(s[2]);
    }
    float unit() {
        // The largest draw, 4294967295, gives a double just below 1 that rounds up to 1.0f. The
        // next line swaps that for the largest float below 1, so scaling by a small n and
        // truncating cannot reach n.
        const float u = static_cast<float>(twister() * (1.0 / 4294967296.0));
        return u < 1.0f ? u : 0.99999994f;
    }
};

}  // namespace

RoundStats playRound(const Settings& settings, const RemoteTable& remote, const puzzle::PlacementTable& table,
                     const std::vector<Reward>& rewards, int index) {
    using namespace puzzle;
    RoundStats stats;
    stats.shapesDealt.assign(table.shapes().size(), 0);
    RoundRandom rnd(settings.seed, index);
    std::unique_ptr<Bot> bot = makeBot(settings.bot);
    // Without a bot the round comes back unplayed: counts at zero, shapesDealt already sized.
    if (!bot) return stats;

    std::map<int, std::vector<Reward>> rewardsByShape;
    if (settings.rewards)
        for (const Reward& r : rewards) rewardsByShape[r.block].push_back(r);

    // Game time; moves only by secondsPerPlacement after a placement. The now callback holds it by
    // reference and so sees each advance.
    std::int64_t clock = 0;
    RoundInputs inputs;
    inputs.remote.getBool = [&](const std::string& k) {
        if (k == "use_mode_policy" && !settings.policy) return false;
        return remote.getBool(k);
    };
    inputs.remote.getInt = [&](const std::string& k) { return remote.getInt(k); };
    // Gives 0..n-1. For n of zero or less it gives 0 without using up a number of cRand.
    inputs.randomInt = [&](int n) {
        return n > 0 ? static_cast<int>(rnd.cRand() % static_cast<unsigned>(n)) : 0;
    };
    inputs.now = [&] { return clock; };
    inputs.week = [] { return 1; };
    inputs.reward = [&](int shape) -> std::optional<Piece> {
        auto it = rewardsByShape.find(shape);
        if (it == rewardsByShape.end()) return std::nullopt;
        const int k = features::chooseReward(it->second, [&] { return rnd.unit(); });
        if (k < 0) return std::nullopt;
        const Reward& r = it->second[k];
        Piece p{r.block, r.color, r.diamondMask};
        if (r.diamondMask == 0xFFFF) {  // one random diamond
            const int n = std::max(1, table.shapes()[r.block].count);
            // With a count of 4 and a draw of 0.6, 2.4 is cut to 2 and the mask is 1 << 2 = 4: one
            // bit among the lowest four.
            p.diamondMask =
                static_cast<std::uint16_t>(1u << static_cast<int>(rnd.unit() * static_cast<float>(n)));
        }
        return p;
    };

    // The moved callbacks still refer to rnd, clock and rewardsByShape, so those must be declared
    // before round and outlive it.
    Round round(table, std::move(inputs));
    RoundData& d = round.data();
    d.teachIndex = 4;
    d.todayPlayTimes = settings.todayPlayTimes;
    d.policyStartTime = 0;
    auto countDeal = [&](const DealResult& deal) {
        ++stats.deals;
        if (deal.usePolicy) ++stats.policyDeals;
        if (deal.byReviveBonus) ++stats.bonusDeals;
        stats.nothingFitsSlots += deal.nothingFits;
        for (int s : deal.shapes)
            if (s >= 0 && s < static_cast<int>(stats.shapesDealt.size())) ++stats.shapesDealt[s];
    };
    // Takes a number from cRand before the first deal; moving it would change the rounds a given
    // seed produces.
    d.colorBase = static_cast<int>(rnd.cRand() % 6);
    countDeal(round.deal());
    if (round.checkGameOver().over) d.gameOver = true;
    for (;;) {
        if (d.gameOver) {
            const bool offered = d.reviveAvailable && settings.revive && remote.getBool("reviveable");
            if (!offered) break;
            round.openRevive();
            round.startRevive();
            // The condition does the work: one fill step per pass until it reports finished, and
            // only then finishRevive.
            while (!round.reviveFillStep().finished) {
            }
            const ClearResult c = round.finishRevive();
            if (c.lines > 0) ++stats.clearsByLines[std::min(c.lines, 7)];
            if (c.dealt) countDeal(c.deal);
            stats.revived = true;
            // Back to the top, so a game over left by the revive is seen before the bot is asked.
            // A revive counts as no placement and takes no game time.
            continue;
        }
        // Tested after game over, so a round that ends right at the limit is not counted as
        // capped.
        if (stats.placements >= settings.maxPlacements) {
            stats.capped = true;
            break;
        }
        const std::optional<Move> move = bot->choose(round, rnd.bot);
        if (!move) break;  // only a turn would fit and spin mode is off: the round is stuck
        TrayPiece& t = d.tray[move->slot];
        if (d.spinMode)
            for (int k = 0; k < 3; ++k)
                if (k != move->slot) d.tray[k].angle = 0;  // a drag in spin mode straightens the others
        while (t.angle != move->angle) round.spin(move->slot);
        const PlaceResult r = round.place(move->slot, move->row, move->col);
        if (!r.placed) break;
        ++stats.placements;
        clock += settings.secondsPerPlacement;
        if (r.dealt) countDeal(r.deal);
        if (r.lines > 0) ++stats.clearsByLines[std::min(r.lines, 7)];
        if (d.clearing) round.clearLines();
    }
    stats.score = d.score;
    return stats;
}

Summary simulate(const Settings& settings, const RemoteTable& remote, const puzzle::ShapeCatalogue& shapes,
                 const std::vector<Reward>& rewards, const std::function<void(int)>& progress) {
    Summary out;
    out.settings = settings;
    out.remoteName = remote.name;
    // Sized before the threads start: each result has its slot and the vector never moves while
    // they write.
    out.rounds.resize(static_cast<size_t>(std::max(0, settings.rounds)));
    const puzzle::PlacementTable table(shapes, settings.boardSize);
    const auto start = std::chrono::steady_clock::now();
    int threads =
        settings.threads > 0 ? settings.threads : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, hence the floor of 1. With 16 cores and 5 rounds, 5
    // threads start.
    threads = std::max(1, std::min(threads, settings.rounds));
    std::atomic<int> next{0}, done{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (int i = next++; i < settings.rounds; i = next++) {
                out.rounds[i] = playRound(settings, remote, table, rewards, i);
                ++done;
            }
        });
    if (progress) {
        // Polls on the caller's thread, so the callback needs no locking. The call after the loop
        // reports the full count.
        while (done.load() < settings.rounds) {
            progress(done.load());
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        progress(done.load());
    }
    // The results are complete only after the joins. The measured time includes the last polling
    // sleep, up to 250 ms.
    for (std::thread& th : pool) th.join();
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return out;
}

}  // namespace sim
