#pragma once
// The engine's shared Mersenne Twister, used for diamond cells and reward variants of new
// pieces (game decisions otherwise use the C generator); the launch seeds it.

#include <cstdint>
#include <random>

namespace puzzle {

std::mt19937& sharedTwister();
void seedSharedTwister(std::uint32_t seed);
// The next output as a float in [0, 1): output x 2^-32.
float nextTwisterUnit();
// A piece's diamond mask: -1 (or all bits) asks for one cell of `cells` chosen by the twister.
std::uint16_t resolveDiamondMask(int mask, int cells);

}  // namespace puzzle
