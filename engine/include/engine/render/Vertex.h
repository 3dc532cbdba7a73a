#pragma once
// The vertex every drawn triangle is made of: world position, colour, texture coordinates.

#include <cstdint>

namespace engine {

struct V2F_C4B_T2F {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

}  // namespace engine
