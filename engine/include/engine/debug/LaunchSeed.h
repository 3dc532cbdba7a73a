#pragma once
// Where the game's randomness starts. The host may fix a seed before launch (the desktop
// program's --seed); otherwise the seed is the current time, as a phone would have it.

#include <cstdint>
#include <optional>
#include <random>

namespace engine {

void setLaunchSeed(std::optional<std::uint32_t> seed);
std::optional<std::uint32_t> launchSeed();
// The host's seed, else the clock's current time in seconds: what the launch passes to srand().
std::uint32_t launchSeedOrTime();

// The engine's Mersenne Twister, seeded with launchSeedOrTime() on first use.
std::mt19937& randomEngine();
void reseedRandomEngine(std::uint32_t seed);

}  // namespace engine
