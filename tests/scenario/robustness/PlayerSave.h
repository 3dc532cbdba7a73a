#pragma once
// The save files a player brings to a launch, written by the game's own writers into a data
// folder, and the sizes those files must have.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "state/EngineGlueTesting.h"
#include "state/uiData.h"
#include "state/uiRms.h"

namespace robustness {

enum class Save { NewPlayer, Returning, RoundInProgress };

constexpr int kSavedBest = 3400;

// Writes the save into `data` (nothing for a new player); `restoreDir` is the writable folder
// the caller's engine goes back to. A lost round is a full board whose one tray piece, a 3 x 3
// square, fits nowhere, so the round ends as soon as it is back.
inline void writeSave(Save save, bool board8x8, const std::string& data, const std::string& restoreDir,
                      bool lostRound = false) {
    if (save == Save::NewPlayer) return;
    std::filesystem::create_directories(data);
    glue::testing::setWritableDir(data);
    uiData::destroyInstance();
    uiData::restoreDefaults();
    uiData::engineRow = uiData::engineCol = board8x8 ? 8 : 10;  // the round is saved for its board
    uiData::getInstance();
    uiData::teachIndex = 4;
    uiData::highScore = kSavedBest;
    uiData::userName = "Player7781";  // in place of the random one, so that runs can compare
    if (save == Save::RoundInProgress) {
        uiData::curScore = 910;
        for (int r = 0; r < uiData::engineRow; ++r)
            for (int c = 0; c < uiData::engineCol; ++c)
                uiData::gridData_[r][c] = (r * 3 + c) % 4 == 0 ? 1 + (r + c) % 6 : -1;
        uiData::waitGroupData_ = {0, 5, -1};
        if (lostRound) {
            constexpr int kSquare3 = 18;  // the 3 x 3 square of the shipped catalogue
            uiData::curScore = 2860;
            for (int r = 0; r < uiData::engineRow; ++r)
                for (int c = 0; c < uiData::engineCol; ++c)
                    uiData::gridData_[r][c] = (r + c) % 3 == 0 ? 0 : 1 + (r + c) % 6;
            uiData::waitGroupData_ = {kSquare3, -1, -1};
        }
    }
    EXPECT_TRUE(uiRms::saveData());
    EXPECT_TRUE(uiRms::writeRMS());
    uiData::destroyInstance();
    uiData::restoreDefaults();
    glue::testing::setWritableDir(restoreDir);
}

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace robustness
