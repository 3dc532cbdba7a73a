#pragma once
// Wall-clock reads of the game state, all through the engine's settable clock.

#include <cstdint>
#include <ctime>

struct GameClock {
    static int64_t now();
    static std::tm localTime();
    // Today's local midnight in seconds since the Unix epoch.
    static int64_t localMidnight();
};
