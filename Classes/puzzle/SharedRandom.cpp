#include "puzzle/SharedRandom.h"

namespace puzzle {

std::mt19937& sharedTwister() {
    static std::mt19937 twister;
    return twister;
}

void seedSharedTwister(std::uint32_t seed) { sharedTwister().seed(seed); }

float nextTwisterUnit() {
    const float u = static_cast<float>(sharedTwister()() * (1.0 / 4294967296.0));
    return u < 1.0f ? u : 0.99999994f;  // float rounding must not reach 1
}

}  // namespace puzzle
