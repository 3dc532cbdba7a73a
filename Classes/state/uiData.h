#pragma once
// The one global game state: static fields that every scene reads and writes directly, and
// one lazily built instance holding the data tables (piece shapes of both modes, the splice
// levels). Building the instance loads the three data files and then the save files.
// Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "state/RowColData.h"
#include "state/SpliceLevelData.h"

namespace engine {
class Node;
}
class ObjJewel;
class SpliceObjJewel;

// Scalar fields: X(type, name, value when the library is loaded), and R(name, the round's
// member, value when the library is loaded) for the ints that are the main round's.
#define UIDATA_SCALAR_FIELDS(X, R)                                                           \
    /* main board size; the launch switches to 8 x 8 (84-point cells) before the state is */ \
    /* built when the host asks for the small board */                                       \
    X(int, engineRow, 10)                                                                    \
    X(int, engineCol, 10)                                                                    \
    X(float, engineSpaceW, 67.0f)                                                            \
    X(float, engineSpaceH, 67.0f)                                                            \
    /* board origin (centre of cell 0,0); set at construction, the splice mode moves it */   \
    X(int, engineStarX, 0)                                                                   \
    X(int, engineStarY, 0)                                                                   \
    /* the main board's round owns these; they are views into its values */                  \
    R(curScore, score, 20)                                                                   \
    R(highScore, highScore, 0)                                                               \
    R(weekhighScore, weekBest, 0)                                                            \
    R(currWeek, currWeek, 0) /* the week weekhighScore belongs to, as currentWeek() reads */ \
    X(int, winCount, 0)                                                                      \
    X(int, enterWinCount, 0)                                                                 \
    X(int, spliceLevel, 0)                                                                   \
    X(int, spliceTipNum, 5)                                                                  \
    X(int, teachIndex, 0) /* tutorial step: 0, 1, 2 while running, 4 when done */           \
    X(bool, isEnterNext1, false)                                                             \
    X(bool, firstGame, true)                                                                 \
    X(bool, isBackFromWin, false)                                                            \
    X(bool, isEnterBack, false)                                                              \
    X(bool, isPauseMusic, false)                                                             \
    X(int, year_, 0)                                                                         \
    X(int, month_, 0)                                                                        \
    X(int, day_, 0)                                                                          \
    X(int, currentTimep, 0) /* seconds, last move to the background */                       \
    X(int, _LanguageType, 0)                                                                 \
    X(int, moduleIdx, 0)                                                                     \
    /* carried in the profile file only */                                                   \
    X(bool, firstRate, false)                                                                \
    X(int, loginDays, 0)                                                                     \
    X(int, lastAllDays, 0)                                                                   \
    X(int, profileReserved41, 10000)                                                         \
    X(int, profileReserved45, 10000)                                                         \
    X(uint8_t, profileReserved57, 0)                                                         \
    X(uint8_t, profileReserved58, 0)                                                         \
    X(int, profileReserved59, 0)                                                             \
    X(int, profileReserved1011, 198)                                                         \
    /* carried in the round file only */                                                     \
    X(bool, isFirstplay, true)                                                               \
    X(bool, isEnter, true)                                                                   \
    X(bool, isFirstAD, true)                                                                 \
    X(bool, createNewModeNow, false)                                                         \
    X(bool, isEnterFronLogo, true)                                                           \
    X(bool, isPopNative, false)                                                              \
    X(bool, isEnterFromWin, false)                                                           \
    X(bool, ishasNative, false)                                                              \
    X(bool, isEnterupdate, true)                                                             \
    X(int, clickPauseCount, 0)                                                               \
    X(int, currentYear, 0)                                                                   \
    X(int, currentMonth, 0)                                                                  \
    X(int, currentDay, 0)                                                                    \
    X(int, beyondCount, 0)                                                                   \
    X(bool, ishaveNative, false)                                                             \
    X(bool, isStartToCountInBeyondScore, false)                                              \
    X(bool, isPopAdFirstTime, true)                                                          \
    X(bool, isPopNativeInLayerWin, false)                                                    \
    X(bool, iscanPopAdsWhenHome, true)                                                       \
    X(bool, isPopNativeInPause, false)                                                       \
    X(bool, isPopVideoAd, false)                                                             \
    X(uint8_t, roundReserved11, 0)                                                           \
    X(uint8_t, roundReserved19, 0)                                                           \
    X(uint8_t, roundReserved21, 0)

// Fixed-size array fields: element type, name, size, value when the library is loaded.
#define UIDATA_ARRAY_FIELDS(X)                                                                  \
    X(int, scoreTop, 6, (std::array<int, 6>{}))               /* newest record first */        \
    X(int, newModeScore, 12,                                                                    \
      (std::array<int, 12>{400, 800, 1500, 2400, 3500, 4800, 6000, 8000, 10000, 15000, 20000,   \
                           40000}))                                                             \
    X(bool, isFirstCreateNewMode, 12, (uiData::filled<bool, 12>(true)))                         \
    X(uint8_t, roundReserved12, 3, (std::array<uint8_t, 3>{}))                                  \
    X(int, profileReserved63, 25, (std::array<int, 25>{1}))                                     \
    X(int, profileReserved163, 25, (std::array<int, 25>{3, 1}))                                 \
    X(int, profileReserved263, 150, (uiData::defaultProfileTable263()))                         \
    X(int, profileReserved863, 16, (std::array<int, 16>{}))                                     \
    X(int, profileReserved927, 16, (std::array<int, 16>{}))                                     \
    X(int, profileReserved991, 5, (std::array<int, 5>{}))                                       \
    X(int, profileReserved1015, 9, (std::array<int, 9>{1, 0, 0, 2, 0, 0, 10, 0, 0}))            \
    X(int, profileReserved1051, 14, (uiData::headThenFill<14>({0, 1}, -1)))                     \
    X(int, profileReserved1107, 14, (std::array<int, 14>{}))                                    \
    X(int, profileReserved1163, 14, (std::array<int, 14>{}))                                    \
    X(int, profileReserved1219, 8, (uiData::headThenFill<8>({0, 1}, -1)))                       \
    X(int, profileReserved1251, 3, (std::array<int, 3>{0, 1, -2}))

class uiData {
public:
    static uiData* getInstance();
    static bool hasInstance();

#define UIDATA_DECLARE_SCALAR(type, name, init) static type name;
#define UIDATA_DECLARE_ROUND(name, member, init) static int& name;
#define UIDATA_DECLARE_ARRAY(type, name, size, init) static std::array<type, size> name;
    UIDATA_SCALAR_FIELDS(UIDATA_DECLARE_SCALAR, UIDATA_DECLARE_ROUND)
    UIDATA_ARRAY_FIELDS(UIDATA_DECLARE_ARRAY)
#undef UIDATA_DECLARE_SCALAR
#undef UIDATA_DECLARE_ROUND
#undef UIDATA_DECLARE_ARRAY

    // The saved round: engineRow x engineCol cells, -1 empty; tray of 3, -2 no piece.
    static std::vector<std::vector<int>> gridData_;
    static std::vector<int> waitGroupData_;
    static std::string userName;

    // Pools of prebuilt nodes and cells, filled by loadObj() while the loading screen runs.
    static std::vector<engine::Node*> moduleMap;
    static std::vector<std::vector<SpliceObjJewel*>> bgobjmap;  // 11 x 11
    static std::vector<std::vector<ObjJewel*>> mainBgObjmap;    // 10 x 10

    // Data tables, filled at construction.
    ShapeTable modeShapes;
    ShapeTable spliceShapes;
    std::vector<SpliceLevelData> spliceLevels;

    // Forget the saved round, sized by the board size in force now.
    static void resetGameData();
    // One pool-building step per loading frame (steps 0..100 add a block node; 100 also
    // builds the cell grids).
    static void loadObj(int step);
    // Round-robin over the block-node pool (filled by loadObj first).
    static engine::Node* getOneModule();
    // Extra moves in percent of the piece count for 3, 2 and 1 stars.
    static std::vector<int> loadPercentage(int pieceCount);
    // "ID" + 10000..100000 when the player has no name yet.
    static void createRandomName();
    // Local year and "%W" week, e.g. "202407".
    static std::string currentWeek();

    // Every static field back to its value at library load, the pools emptied (tests,
    // benchmarks).
    static void restoreDefaults();
    static void releasePools();
    // Drops the instance; the next getInstance() builds (and loads) a new one.
    static void destroyInstance();

    // Initial-value helpers used by the field tables above.
    template <typename T, size_t N>
    static constexpr std::array<T, N> filled(T v) {
        std::array<T, N> a{};
        a.fill(v);
        return a;
    }
    template <size_t N>
    static constexpr std::array<int, N> headThenFill(std::array<int, 2> head, int v) {
        std::array<int, N> a{};
        a.fill(v);
        a[0] = head[0];
        a[1] = head[1];
        return a;
    }
    static std::array<int, 150> defaultProfileTable263();

private:
    uiData();
    uiData(const uiData&) = delete;
    uiData& operator=(const uiData&) = delete;
};

// The data files the instance loads.
inline constexpr const char* kModesRowColFile = "data/ModesRowCol.json";
inline constexpr const char* kSpliceRowColFile = "data/SpliceRowCol.json";
inline constexpr const char* kSpliceDataFile = "data/Splicedata.json";
