// The profile and round files as a launch reads them, the three older round files with their
// conversions included. Input parts: the board size ("8" or "10"), then the profile,
// "game_data", "game_data1", "game_data2" and "game_data3"; a part "-" (or a missing one) means
// the file is absent. Whatever was read must save and read back to the same bytes.
#include <cstdlib>

#include "FuzzSupport.h"
#include "extension/RecordStore.h"
#include "state/uiData.h"
#include "state/uiRms.h"

namespace {

const char* const kRecords[] = {uiRms::kProfileRecord, uiRms::kRoundRecordV0, uiRms::kRoundRecordV1,
                                uiRms::kRoundRecordV2, uiRms::kRoundRecord};

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "save files: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::environment();
    const auto parts = fuzzsupport::split(data, size, 6);
    for (const char* name : kRecords) RecordStore::deleteFile(name);
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] != "-") fuzzsupport::writeFile(RecordStore::recordPath(kRecords[i - 1]), parts[i]);
    }

    uiData::restoreDefaults();
    const int side = parts[0] == "8" ? 8 : 10;
    uiData::engineRow = side;
    uiData::engineCol = side;
    uiData::resetGameData();

    uiRms::readRMS();
    uiRms::loadDataOld();
    uiRms::loadData();
    uiRms::loadData2();
    uiRms::loadData3();

    const std::string profile = uiRms::profileBytes();
    check(profile.size() == static_cast<size_t>(uiRms::kProfileSize), "profile size");
    uiRms::readProfileBytes(profile);
    check(uiRms::profileBytes() == profile, "profile does not read back");

    const std::string round = uiRms::roundBytes();
    uiRms::readRoundBytes(round, 3);
    check(uiRms::roundBytes() == round, "round does not read back");

    uiData::restoreDefaults();
    return 0;
}
