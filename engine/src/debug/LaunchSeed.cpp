/*
 * Keeps an optional launch seed and one shared random engine, built on first use from that seed
 * or, without one, from the clock.
 */
#include "engine/debug/LaunchSeed.h"

#include "engine/Clock.h"

namespace engine {
namespace {
std::optional<std::uint32_t>& seedSlot() {
    static std::optional<std::uint32_t> seed;
    return seed;
}
std::optional<std::mt19937>& engineSlot() {
    static std::optional<std::mt19937> engine;
    return engine;
}
}  // namespace

void setLaunchSeed(std::optional<std::uint32_t> seed) {
    seedSlot() = seed;
    // Clearing the seed leaves an engine that already exists in its current sequence.
    if (seed) reseedRandomEngine(*seed);
}

std::optional<std::uint32_t> launchSeed() { return seedSlot(); }

std::uint32_t launchSeedOrTime() {
    if (seedSlot()) return *seedSlot();
    return static_cast<std::uint32_t>(Clock::now());
}

std::mt19937& randomEngine() {
    if (!engineSlot()) engineSlot().emplace(launchSeedOrTime());
    return *engineSlot();
}

void reseedRandomEngine(std::uint32_t seed) { engineSlot().emplace(seed); }

}  // namespace engine
