/*
 * Holds the storage of the global game state and builds the one instance with the data tables. The
 * static fields get their values at library load from the header's field tables; the first
 * getInstance() then sizes the saved round, sets the board origin, and reads the data files and
 * the saves. The static fields outlive the instance, so dropping it discards only the tables.
 */
#include "state/uiData.h"

#include <cstdlib>
#include <ctime>
#include <memory>

#include "puzzle/PuzzleGlobals.h"
#include "state/DataLoaders.h"
#include "state/GameClock.h"
#include "state/StateDump.h"
#include "state/uiRms.h"
#include "state/uiTools.h"

namespace {
// The main round's value, set to the field's value at library load.
int& roundValue(int puzzle::RoundData::*member, int init) {
    // The field stays bound to this int for good, so the main round's data must keep its address.
    int& value = puzzle::mainRound().data().*member;
    value = init;
    return value;
}
}  // namespace

#define UIDATA_DEFINE_SCALAR(type, name, init) type uiData::name = init;
#define UIDATA_DEFINE_ROUND(name, member, init) int& uiData::name = roundValue(&puzzle::RoundData::member, init);
#define UIDATA_DEFINE_ARRAY(type, name, size, init) std::array<type, size> uiData::name = init;
UIDATA_SCALAR_FIELDS(UIDATA_DEFINE_SCALAR, UIDATA_DEFINE_ROUND)
UIDATA_ARRAY_FIELDS(UIDATA_DEFINE_ARRAY)
#undef UIDATA_DEFINE_SCALAR
#undef UIDATA_DEFINE_ROUND
#undef UIDATA_DEFINE_ARRAY

std::vector<std::vector<int>> uiData::gridData_;
std::vector<int> uiData::waitGroupData_;
std::string uiData::userName;
std::vector<engine::Node*> uiData::moduleMap;
std::vector<std::vector<SpliceObjJewel*>> uiData::bgobjmap;
std::vector<std::vector<ObjJewel*>> uiData::mainBgObjmap;

namespace {
std::unique_ptr<uiData>& instanceSlot() {
    static std::unique_ptr<uiData> instance;
    return instance;
}
}  // namespace

std::array<int, 150> uiData::defaultProfileTable263() {
    // 25 groups interleaving an A and a B triple as A0, B0, A1, B1, A2, B2;
    // A = (1,1,1) then (1,1,0), B = (1,5,0) then zeros
    std::array<int, 150> a{};
    for (int g = 0; g < 25; ++g) {
        const std::array<int, 3> tableA{1, 1, g == 0 ? 1 : 0};
        const std::array<int, 3> tableB{g == 0 ? 1 : 0, g == 0 ? 5 : 0, 0};
        for (int k = 0; k < 3; ++k) {
            // Group 0 fills indices 0..5 with 1,1,1,5,1,0; group 1 fills 6..11 with 1,0,1,0,0,0.
            a[g * 6 + 2 * k] = tableA[k];
            a[g * 6 + 2 * k + 1] = tableB[k];
        }
    }
    return a;
}

uiData* uiData::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        // The slot is set only after the constructor returns, so code run by the constructor must
        // not call getInstance().
        slot.reset(new uiData());
    }
    return slot.get();
}

bool uiData::hasInstance() { return instanceSlot() != nullptr; }

void uiData::destroyInstance() { instanceSlot().reset(); }

// Round fields are references, so assigning them writes into the main round. The board origin
// returns to 0 until an instance is built again.
void uiData::restoreDefaults() {
#define UIDATA_RESTORE(type, name, init) name = init;
#define UIDATA_RESTORE_ROUND(name, member, init) name = init;
#define UIDATA_RESTORE_ARRAY(type, name, size, init) name = init;
    UIDATA_SCALAR_FIELDS(UIDATA_RESTORE, UIDATA_RESTORE_ROUND)
    UIDATA_ARRAY_FIELDS(UIDATA_RESTORE_ARRAY)
#undef UIDATA_RESTORE
#undef UIDATA_RESTORE_ROUND
#undef UIDATA_RESTORE_ARRAY
    gridData_.clear();
    waitGroupData_.clear();
    userName.clear();
    releasePools();
}

uiData::uiData() {
    // The board size is settled before this runs, so the saved round is sized for it.
    gridData_.assign(engineRow, std::vector<int>(engineCol, -1));
    waitGroupData_.assign(3, -2);

    // A 720 x 1280 screen has ratio 0.5625, which fits neither test and takes the last branch.
    if (uiTools::isandroidPad()) {
        engineStarX = 100;
        engineStarY = 1002;
    } else if (uiTools::isFullScreenPhone()) {
        engineStarX = 98;
        engineStarY = 1162;
    } else {
        engineStarX = 58;
        engineStarY = 1005;
    }

    DataLoaders::loadShapes(kModesRowColFile, modeShapes, DataLoaders::RowSign::CountedUpward);
    DataLoaders::loadShapes(kSpliceRowColFile, spliceShapes,
                            DataLoaders::RowSign::CountedDownward);
    DataLoaders::loadSpliceLevels(kSpliceDataFile, spliceLevels);

    // A rebuilt instance keeps cells already in the pools. The sizes are fixed, whatever the board
    // size.
    if (bgobjmap.empty()) {
        bgobjmap.assign(11, std::vector<SpliceObjJewel*>(11, nullptr));
    }
    if (mainBgObjmap.empty()) {
        mainBgObjmap.assign(10, std::vector<ObjJewel*>(10, nullptr));
    }

    // Needs the round sized above; the newest round file is read last.
    uiRms::readRMS();
    uiRms::loadDataOld();
    uiRms::loadData();
    uiRms::loadData2();
    uiRms::loadData3();

    createRandomName();
    StateDump::registerSection();
}

void uiData::resetGameData() {
    gridData_.clear();
    waitGroupData_.clear();
    gridData_.assign(engineRow, std::vector<int>(engineCol, -1));
    waitGroupData_.assign(3, -2);
}

// Nothing tracks which nodes are in use. With 3 nodes the calls give 0, 1, 2, then index 3 wraps
// to 0.
engine::Node* uiData::getOneModule() {
    if (moduleMap.empty()) {
        return nullptr;
    }
    if (moduleIdx >= static_cast<int>(moduleMap.size()) || moduleIdx < 0) {
        moduleIdx = 0;
    }
    return moduleMap[moduleIdx++];
}

// For 5 pieces, 20, 60 and 80 percent mean 1, 3 and 4 extra moves.
std::vector<int> uiData::loadPercentage(int pieceCount) {
    switch (pieceCount) {
        case 2: return {10, 20, 50};
        case 3: return {10, 34, 67};
        case 4: return {10, 25, 75};
        case 5: return {20, 60, 80};
        case 6: return {17, 50, 84};
        case 7: return {15, 43, 86};
        case 8: return {25, 50, 90};
        case 9: return {34, 56, 89};
        case 10: return {30, 60, 90};
        default: return {10, 20, 30};
    }
}

// The remainder is 0..90000, hence ID10000 to ID100000. A name restored from a save is kept.
void uiData::createRandomName() {
    if (userName.empty()) {
        userName = "ID" + std::to_string(std::rand() % 90001 + 10000);
    }
}

// Weeks start on Monday and days before the year's first Monday are week 00, so a week that spans
// New Year gets two values.
std::string uiData::currentWeek() {
    const std::tm t = GameClock::localTime();
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%W", &t);
    return buf;
}
