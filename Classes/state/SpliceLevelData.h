#pragma once
// One splice level as "data/Splicedata.json" holds it.

#include <cstdint>
#include <string>
#include <vector>

// The splice levels the game ships; saved progress is an index below it.
inline constexpr int kSpliceLevelCount = 400;

struct SpliceLevelData {
    int32_t Width_ = 0;
    int32_t Height_ = 0;
    std::string Name_;
    std::string SelectModes_;         // shape ids into spliceShapes, "_" between them
    std::string AllModes_;            // carried only
    std::string blockStartXY;         // carried only
    std::string SelectBlockStartXY;   // solution: "x,y" per piece, "_" between them
    int32_t FillNumber = 0;           // carried only
    bool IsFillBox = false;           // carried only
    std::string DataString;           // carried only
    std::vector<std::vector<int32_t>> DataArray_;  // [row][column], Height_ x Width_
};
