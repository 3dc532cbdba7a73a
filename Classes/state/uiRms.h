#pragma once
// The two save files of the game state: the profile "engine_ui_rms" (1263 bytes) and the
// round file "game_data3" (4 x rows x columns + 158 + name bytes), plus the three older round
// files, read once, converted and removed.

#include <string>

class uiRms {
public:
    static constexpr const char* kProfileRecord = "engine_ui_rms";
    static constexpr const char* kRoundRecord = "game_data3";
    static constexpr const char* kRoundRecordV2 = "game_data2";
    static constexpr const char* kRoundRecordV1 = "game_data1";
    static constexpr const char* kRoundRecordV0 = "game_data";
    static constexpr int kProfileSize = 1263;

    // Profile file.
    static void readRMS();
    static bool writeRMS();
    // Round file "game_data3".
    static bool saveData();
    // Older round files, oldest first, then the current one.
    static void loadDataOld();  // "game_data"
    static void loadData();     // "game_data1"
    static void loadData2();    // "game_data2"
    static void loadData3();    // "game_data3"

    // The records as bytes, from and into the game state.
    static std::string profileBytes();
    static void readProfileBytes(const std::string& bytes);
    static std::string roundBytes();
    // version 0..3 as the file names count; returns false when the round in the record cannot
    // be used on this board (the other fields are still read).
    static bool readRoundBytes(const std::string& bytes, int version);
};
