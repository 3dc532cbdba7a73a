#pragma once
// Players for the simulator: each picks the next placement for a round as it stands. They read
// the round and decide; the simulator applies the move through the round's own operations.

#include <memory>
#include <optional>
#include <random>
#include <string>

#include "puzzle/Round.h"

namespace sim {

struct Move {
    int slot = -1;
    int angle = 0;  // the slot's angle to place at (other than the current one only in spin mode)
    int row = 0;
    int col = 0;
};

class Bot {
public:
    virtual ~Bot() = default;
    virtual const char* name() const = 0;
    // No move when no tray piece fits anywhere at the angles the bot may use.
    virtual std::optional<Move> choose(const puzzle::Round& round, std::mt19937& rng) = 0;
};

// "random" (a uniformly drawn legal placement), "greedy" (the most points now), "lookahead"
// (searches the tray's orders and placements with a board evaluation); null for another name.
std::unique_ptr<Bot> makeBot(const std::string& name);

}  // namespace sim
