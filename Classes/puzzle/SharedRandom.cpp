#include "puzzle/SharedRandom.h"

#include "engine/debug/LaunchSeed.h"

namespace puzzle {

// The engine's twister: one stream for diamonds and reward variants, seeded by the launch.
std::mt19937& sharedTwister() { return engine::randomEngine(); }

void seedSharedTwister(std::uint32_t seed) { engine::reseedRandomEngine(seed); }

float nextTwisterUnit() {
    const float u = static_cast<float>(sharedTwister()() * (1.0 / 4294967296.0));
    return u < 1.0f ? u : 0.99999994f;  // float rounding must not reach 1
}

std::uint16_t resolveDiamondMask(int mask, int cells) {
    if (mask != -1 && (mask & 0xFFFF) != 0xFFFF) return static_cast<std::uint16_t>(mask);
    if (cells <= 0) return 0;
    return static_cast<std::uint16_t>(1u << static_cast<int>(nextTwisterUnit() * cells));
}

}  // namespace puzzle
