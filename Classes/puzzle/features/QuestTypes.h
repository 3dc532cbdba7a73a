#pragma once
// A quest and the special piece it unlocks, as plain values.

#include <cstdint>
#include <string>

struct Reward {
    int block = 0;                  // shape index this variant replaces
    int color = 0;                  // colour id 1..6 of the piece
    std::uint16_t diamondMask = 0;  // bit i: cell i is a diamond
    float weight = 0;               // chance 0..1 that a dealt `block` comes as this variant
};

struct Quest {
    std::string key;  // settings key of the progress: "__qq" + ID
    int max = 0;
    int progress = 0;
    std::string name;
    std::string description;
    Reward reward;
    int type = 0;  // only type 1 advances
};
