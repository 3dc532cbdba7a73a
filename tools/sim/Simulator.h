#pragma once
// Plays many rounds under the real rules without drawing, on all cores. Round i always uses
// the generators seeded from (seed, i), so the results do not depend on the thread count.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/Placements.h"
#include "puzzle/Round.h"
#include "puzzle/features/QuestTypes.h"

namespace sim {

// Remote values as the host would answer them (a missing key reads as false / 0).
struct RemoteTable {
    std::map<std::string, int> values;
    std::string name = "default";
    bool getBool(const std::string& key) const;
    int getInt(const std::string& key) const;
};

struct Settings {
    std::string bot = "greedy";
    int rounds = 1000;
    std::uint32_t seed = 1;
    int threads = 0;  // 0: every core
    int boardSize = 10;
    bool policy = true;           // off: "use_mode_policy" reads false whatever the table says
    bool revive = true;           // the round's one revive is taken when offered
    bool rewards = false;         // quests' reward pieces are dealt (every quest finished)
    int maxPlacements = 20000;    // a round stops there (counted as capped)
    int secondsPerPlacement = 4;  // game time, for the policy's time limit
    int todayPlayTimes = 0;
    bool progress = true;
};

struct RoundStats {
    int score = 0;
    int placements = 0;
    int deals = 0;
    int policyDeals = 0;
    int bonusDeals = 0;        // the policy forced on by the revive bonus alone
    int nothingFitsSlots = 0;  // policy slots with no fitting shape (shape 0 dealt)
    bool revived = false;
    bool capped = false;
    std::vector<int> shapesDealt;        // count per shape index
    std::array<int, 8> clearsByLines{};  // clears of 1..7 (7: 7 or more) lines; [0] unused
};

struct Summary {
    Settings settings;
    std::string remoteName;
    std::vector<RoundStats> rounds;
    double seconds = 0;
};

// Plays one round with its own generators; deterministic for (settings, remote, index).
RoundStats playRound(const Settings& settings, const RemoteTable& remote, const puzzle::PlacementTable& table,
                     const std::vector<Reward>& rewards, int index);

// Plays settings.rounds rounds; `progress` is called now and then with the rounds done.
Summary simulate(const Settings& settings, const RemoteTable& remote, const puzzle::ShapeCatalogue& shapes,
                 const std::vector<Reward>& rewards, const std::function<void(int)>& progress = {});

}  // namespace sim
