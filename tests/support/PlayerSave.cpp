/*
 * Builds a save by filling the static fields of uiData and letting uiRms write them into the given
 * folder. Those fields are shared by the whole process, so they are reset both before and after
 * the write, and the writable folder is switched for the duration.
 */
#include "support/PlayerSave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "state/EngineGlueTesting.h"
#include "state/uiData.h"
#include "state/uiRms.h"

namespace testsupport {

namespace {
constexpr int kSquare3 = 18;  // the 3 x 3 square of the shipped catalogue
constexpr int kBar2 = 1;      // the level 1 x 2 bar
}  // namespace

bool writePlayerSave(const std::string& dir, const PlayerSave& save, const std::string& restoreDir) {
    std::filesystem::create_directories(dir);
    glue::testing::setWritableDir(dir);
    uiData::destroyInstance();
    uiData::restoreDefaults();
    // Bounds of the board loops below, so set after the reset and before them.
    uiData::engineRow = uiData::engineCol = save.board8x8 ? 8 : 10;
    uiData::getInstance();
    uiData::teachIndex = 4;
    uiData::highScore = save.best;
    if (!save.userName.empty()) uiData::userName = save.userName;
    for (int r = 0; r < uiData::engineRow; ++r)
        for (int c = 0; c < uiData::engineCol; ++c) {
            if (save.round == SavedRound::InProgress)
                uiData::gridData_[r][c] = (r * 3 + c) % 4 == 0 ? 1 + (r + c) % 6 : -1;
            else if (save.round == SavedRound::Lost)
                uiData::gridData_[r][c] = (r + c) % 3 == 0 ? 0 : 1 + (r + c) % 6;
            else if (save.round == SavedRound::LineToClear)
                uiData::gridData_[r][c] = std::abs(2 * c + 1 - uiData::engineCol) == 1 ? 0 : 1 + (r + c) % 6;
        }
    if (save.round == SavedRound::InProgress) {
        uiData::curScore = 910;
        uiData::waitGroupData_ = {0, 5, -1};
    } else if (save.round == SavedRound::Lost) {
        uiData::curScore = 2860;
        uiData::waitGroupData_ = {kSquare3, -1, -1};
    } else if (save.round == SavedRound::LineToClear) {
        uiData::curScore = 490;
        uiData::waitGroupData_ = {-1, kBar2, -1};
    }
    const bool saved = uiRms::saveData();
    const bool written = uiRms::writeRMS();
    // EXPECT, not ASSERT, so the clean-up below still runs after a failure.
    EXPECT_TRUE(saved && written) << "the save in " << dir << " was not written";
    uiData::destroyInstance();
    uiData::restoreDefaults();
    glue::testing::setWritableDir(restoreDir);
    return saved && written;
}

void copySave(const std::string& saved, const std::string& data) {
    // Emptied first, so no file of an earlier run survives beside the copy.
    std::filesystem::remove_all(data);
    std::filesystem::copy(saved, data, std::filesystem::copy_options::recursive);
}

}  // namespace testsupport
