/*
 * Turns the static fields of uiData into two flat byte records and back. The records carry no tags
 * or field names, so the order of the put and get calls is the format. The loaders all fill the
 * same fields and are meant to run from oldest to newest, so that a newer record overwrites what
 * an older one set. Each older record that was taken over is put on a shared list, and its file is
 * deleted only when the current record has been read or written.
 */
#include "state/uiRms.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <vector>

#include "extension/RecordStore.h"
#include "state/ByteIO.h"
#include "state/EngineGlue.h"
#include "state/uiData.h"

namespace {

// The element count comes from the array type and is not stored, so changing an array's length in
// uiData moves every later field of the record.
template <typename T, size_t N>
void putInts(ByteWriter& w, const std::array<T, N>& a) {
    for (auto v : a) {
        w.putInt(v);
    }
}

template <typename T, size_t N>
void getInts(ByteReader& r, std::array<T, N>& a) {
    for (auto& v : a) {
        v = r.getInt();
    }
}

// Bytes of a round record of `version` around its name, for a board of `cells` cells.
size_t bytesBeforeName(int version, int cells) {
    const int v0Grid = 64;
    const size_t grid = 4u * static_cast<size_t>(version == 0 ? v0Grid : cells);
    // After the grid come three waiting groups (12), newModeScore and isFirstCreateNewMode (48 +
    // 12), curScore (4) and firstGame (1). A version 3 record of 100 cells gives 400 + 77 + 8 =
    // 485, the offset of the name's length.
    size_t n = grid + 12 + 48 + 12 + 4 + 1;
    if (version >= 2) {
        n += 4;  // spliceLevel
    }
    if (version >= 3) {
        n += 4;  // spliceTipNum
    }
    return n;
}
// Counts the fields from _LanguageType to isPopVideoAd. A field added there in writeRound must be
// added here too, or cellsThatWrote no longer recognises the record.
constexpr size_t kBytesAfterName = 69;

// Reads a little-endian int: bytes 2C 01 00 00 give 300. The cast through uint8_t stops a byte of
// 128 or more from spreading its sign over the higher bytes. The caller must make sure that off +
// 3 lies inside the string.
int32_t intAt(const std::string& bytes, size_t off) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) {
        u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[off + i])) << (8 * i);
    }
    return static_cast<int32_t>(u);
}

// The board cell count that wrote this record, judged by its length; 0 when no board size
// explains the length (a truncated or damaged record).
int cellsThatWrote(const std::string& bytes, int version, int currentCells) {
    // The current board is tried first, so it wins if several sizes fit. Say the board has 100
    // cells and a version 3 record with an empty name has 414 bytes: 100 cells need at least 485 +
    // 73, so that size is passed over. For 64 cells the length sits at 341, and 341 + 4 + 0 + 69 =
    // 414, so 64 is returned.
    for (int cells : {currentCells, 100, 64}) {
        const size_t at = bytesBeforeName(version, cells);
        if (bytes.size() < at + 4 + kBytesAfterName) {
            continue;
        }
        const int32_t len = intAt(bytes, at);
        const size_t nameBytes = len > 0 ? static_cast<size_t>(len) : 0;
        // A length of -1 is accepted and counts as no name bytes. The total has to match exactly,
        // so one lost or extra byte rules the size out.
        if (len >= -1 && bytes.size() == at + 4 + nameBytes + kBytesAfterName) {
            return cells;
        }
    }
    return 0;
}

// A saved value outside what the game can show is brought into range, with a log line; the
// next save writes the corrected value.
int inRange(int value, int lo, int hi, const char* what) {
    const int kept = std::clamp(value, lo, hi);
    if (kept != value) {
        glue::log("saved %s %d out of range, read as %d", what, value, kept);
    }
    return kept;
}
// As an upper bound this leaves only negative values to correct: a score of -5 is read as 0.
constexpr int kNoLimit = std::numeric_limits<int>::max();

// readRoundTail must follow this order field by field. The grid is written at its live size
// without its dimensions, which is why a reader has to judge the board from the record's length.
void writeRound(ByteWriter& w) {
    for (const auto& row : uiData::gridData_) {
        for (int v : row) {
            w.putInt(v);
        }
    }
    // Three slots are written whatever the number of groups, so later offsets stay fixed; a
    // missing group is stored as -2.
    for (int i = 0; i < 3; ++i) {
        w.putInt(i < static_cast<int>(uiData::waitGroupData_.size()) ? uiData::waitGroupData_[i]
                                                                       : -2);
    }
    putInts(w, uiData::newModeScore);
    for (bool b : uiData::isFirstCreateNewMode) {
        w.putBool(b);
    }
    w.putInt(uiData::curScore);
    w.putInt(uiData::spliceLevel);
    w.putInt(uiData::spliceTipNum);
    w.putBool(uiData::firstGame);
    w.putInt(static_cast<int32_t>(uiData::userName.size()));
    w.putBytes(uiData::userName);
    w.putInt(uiData::_LanguageType);
    w.putByte(uiData::roundReserved11);
    for (uint8_t b : uiData::roundReserved12) {
        w.putByte(b);
    }
    w.putBool(uiData::isFirstplay);
    w.putInt(uiData::year_);
    w.putInt(uiData::month_);
    w.putInt(uiData::day_);
    w.putBool(uiData::isEnter);
    w.putBool(uiData::isFirstAD);
    w.putBool(uiData::createNewModeNow);
    w.putBool(uiData::isEnterFronLogo);
    w.putInt(uiData::currentTimep);
    w.putBool(uiData::isPopNative);
    w.putBool(uiData::isEnterFromWin);
    w.putInt(uiData::enterWinCount);
    w.putBool(uiData::ishasNative);
    w.putBool(uiData::isEnterupdate);
    w.putByte(uiData::roundReserved19);
    w.putBool(uiData::isPauseMusic);
    w.putInt(uiData::clickPauseCount);
    w.putInt(uiData::currentYear);
    w.putInt(uiData::currentMonth);
    w.putInt(uiData::currentDay);
    w.putInt(uiData::beyondCount);
    w.putByte(uiData::roundReserved21);
    w.putBool(uiData::isBackFromWin);
    w.putBool(uiData::ishaveNative);
    w.putBool(uiData::isStartToCountInBeyondScore);
    w.putBool(uiData::isEnterBack);
    w.putBool(uiData::isPopAdFirstTime);
    w.putBool(uiData::isPopNativeInLayerWin);
    w.putBool(uiData::iscanPopAdsWhenHome);
    w.putBool(uiData::isPopNativeInPause);
    w.putBool(uiData::isPopVideoAd);
}

// Everything after the grid. The grid itself is read by the caller.
void readRoundTail(ByteReader& r, int version) {
    // All three ints are consumed even when waitGroupData_ is shorter, or every later field would
    // be read from the wrong place.
    for (int i = 0; i < 3; ++i) {
        const int v = r.getInt();
        if (i < static_cast<int>(uiData::waitGroupData_.size())) {
            uiData::waitGroupData_[i] = v;
        }
    }
    getInts(r, uiData::newModeScore);
    for (auto& b : uiData::isFirstCreateNewMode) {
        b = r.getBool();
    }
    uiData::curScore = inRange(r.getInt(), 0, kNoLimit, "score");
    // Versions 0 and 1 hold no splice level, and only version 3 holds a tip count. A field the
    // record lacks keeps the value it had before the load.
    if (version >= 2) {
        uiData::spliceLevel = inRange(r.getInt(), 0, kSpliceLevelCount - 1, "splice level");
    }
    if (version >= 3) {
        uiData::spliceTipNum = inRange(r.getInt(), 0, kNoLimit, "tip count");
    }
    uiData::firstGame = r.getBool();
    const size_t before = r.remaining();
    uiData::userName = IOHelper::readUTF8String(r);
    // In a full record an empty name still has 69 bytes behind it, so an empty name with nothing
    // left to read points to a bad length. With fewer than 4 bytes before it there was no length
    // to judge, and nothing is logged.
    if (before >= 4 && r.atEnd() && uiData::userName.empty()) {
        // either a record cut inside its name or a length that cannot be right
        glue::log("round file name length not trusted, name dropped");
    }
    uiData::_LanguageType = r.getInt();
    uiData::roundReserved11 = r.getByte();
    for (auto& b : uiData::roundReserved12) {
        b = r.getByte();
    }
    uiData::isFirstplay = r.getBool();
    uiData::year_ = r.getInt();
    uiData::month_ = r.getInt();
    uiData::day_ = r.getInt();
    uiData::isEnter = r.getBool();
    uiData::isFirstAD = r.getBool();
    uiData::createNewModeNow = r.getBool();
    uiData::isEnterFronLogo = r.getBool();
    uiData::currentTimep = r.getInt();
    uiData::isPopNative = r.getBool();
    uiData::isEnterFromWin = r.getBool();
    uiData::enterWinCount = r.getInt();
    uiData::ishasNative = r.getBool();
    uiData::isEnterupdate = r.getBool();
    uiData::roundReserved19 = r.getByte();
    uiData::isPauseMusic = r.getBool();
    uiData::clickPauseCount = r.getInt();
    uiData::currentYear = r.getInt();
    uiData::currentMonth = r.getInt();
    uiData::currentDay = r.getInt();
    uiData::beyondCount = r.getInt();
    uiData::roundReserved21 = r.getByte();
    uiData::isBackFromWin = r.getBool();
    uiData::ishaveNative = r.getBool();
    uiData::isStartToCountInBeyondScore = r.getBool();
    uiData::isEnterBack = r.getBool();
    uiData::isPopAdFirstTime = r.getBool();
    uiData::isPopNativeInLayerWin = r.getBool();
    uiData::iscanPopAdsWhenHome = r.getBool();
    uiData::isPopNativeInPause = r.getBool();
    uiData::isPopVideoAd = r.getBool();
}

// rows and cols describe the record, not the live board. Every int is consumed, but values outside
// gridData_ are dropped: an 8 x 8 record on a 10 x 10 board sets the first 8 columns of the first
// 8 rows and leaves the other cells alone.
void readGrid(ByteReader& r, int rows, int cols) {
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            const int v = r.getInt();
            if (y < static_cast<int>(uiData::gridData_.size()) &&
                x < static_cast<int>(uiData::gridData_[y].size())) {
                uiData::gridData_[y][x] = v;
            }
        }
    }
}

}  // namespace

// The numbers in the reserved names move in step with the bytes written: the ints 41 and 45 and
// the two ints after them take 16 bytes, which leads to 57. A field inserted or resized here
// shifts all that follow, and readProfileBytes must change with it.
std::string uiRms::profileBytes() {
    ByteWriter w;
    w.putInt(uiData::teachIndex);
    putInts(w, uiData::scoreTop);
    w.putBool(uiData::firstRate);
    w.putInt(uiData::winCount);
    w.putInt(uiData::highScore);
    w.putInt(uiData::weekhighScore);
    w.putInt(uiData::profileReserved41);
    w.putInt(uiData::profileReserved45);
    w.putInt(uiData::loginDays);
    w.putInt(uiData::lastAllDays);
    w.putByte(uiData::profileReserved57);
    w.putByte(uiData::profileReserved58);
    w.putInt(uiData::profileReserved59);
    putInts(w, uiData::profileReserved63);
    putInts(w, uiData::profileReserved163);
    putInts(w, uiData::profileReserved263);
    putInts(w, uiData::profileReserved863);
    putInts(w, uiData::profileReserved927);
    putInts(w, uiData::profileReserved991);
    w.putInt(uiData::profileReserved1011);
    putInts(w, uiData::profileReserved1015);
    putInts(w, uiData::profileReserved1051);
    putInts(w, uiData::profileReserved1107);
    putInts(w, uiData::profileReserved1163);
    putInts(w, uiData::profileReserved1219);
    putInts(w, uiData::profileReserved1251);
    return w.bytes();
}

void uiRms::readProfileBytes(const std::string& bytes) {
    ByteReader r(bytes);
    uiData::teachIndex = r.getInt();
    getInts(r, uiData::scoreTop);
    for (int& score : uiData::scoreTop) {
        score = inRange(score, 0, kNoLimit, "record score");
    }
    uiData::firstRate = r.getBool();
    uiData::winCount = r.getInt();
    uiData::highScore = inRange(r.getInt(), 0, kNoLimit, "best score");
    uiData::weekhighScore = inRange(r.getInt(), 0, kNoLimit, "weekly best score");
    uiData::profileReserved41 = r.getInt();
    uiData::profileReserved45 = r.getInt();
    uiData::loginDays = r.getInt();
    uiData::lastAllDays = r.getInt();
    uiData::profileReserved57 = r.getByte();
    uiData::profileReserved58 = r.getByte();
    uiData::profileReserved59 = r.getInt();
    getInts(r, uiData::profileReserved63);
    getInts(r, uiData::profileReserved163);
    getInts(r, uiData::profileReserved263);
    getInts(r, uiData::profileReserved863);
    getInts(r, uiData::profileReserved927);
    getInts(r, uiData::profileReserved991);
    uiData::profileReserved1011 = r.getInt();
    getInts(r, uiData::profileReserved1015);
    getInts(r, uiData::profileReserved1051);
    getInts(r, uiData::profileReserved1107);
    getInts(r, uiData::profileReserved1163);
    getInts(r, uiData::profileReserved1219);
    getInts(r, uiData::profileReserved1251);
}

std::string uiRms::roundBytes() {
    ByteWriter w;
    writeRound(w);
    return w.bytes();
}

// Version 0 is read as 8 x 8 whatever the board. A record from another known board size loses its
// round but keeps its other fields. Everything else, including a length that no size explains, is
// read at the live board size.
bool uiRms::readRoundBytes(const std::string& bytes, int version) {
    const int rows = uiData::engineRow;
    const int cols = uiData::engineCol;
    ByteReader r(bytes);
    if (version == 0) {
        readGrid(r, 8, 8);
        readRoundTail(r, version);
        return true;
    }
    const int cells = cellsThatWrote(bytes, version, rows * cols);
    if (cells != 0 && cells != rows * cols) {
        glue::log("round file %s was written on a board of %d cells, round dropped",
                  version == 3 ? kRoundRecord : (version == 2 ? kRoundRecordV2 : kRoundRecordV1),
                  cells);
        // The foreign grid is read and thrown away to bring the reader to the tail. The reset
        // comes after the tail, so values from the record cannot overwrite what it resets.
        for (int i = 0; i < cells; ++i) {
            r.getInt();
        }
        readRoundTail(r, version);
        uiData::resetGameData();
        return false;
    }
    readGrid(r, rows, cols);
    readRoundTail(r, version);
    return true;
}

// Without a record the fields keep what they held, so any defaults have to be in place before this
// call.
void uiRms::readRMS() {
    std::string bytes;
    if (!RecordStore::readRecord(kProfileRecord, bytes)) {
        glue::log("file isNULL");
        return;
    }
    glue::log("file isOK");
    readProfileBytes(bytes);
}

bool uiRms::writeRMS() {
    if (!RecordStore::writeRecord(kProfileRecord, profileBytes())) {
        glue::log("file isNULL");
        return false;
    }
    glue::log("file isOK");
    return true;
}

namespace {

// Older round records read at launch, removed once "game_data3" holds what they held. They are
// never written over a "game_data3" before it is read: the newest version wins.
std::vector<std::string>& recordsAwaitingRemoval() {
    static std::vector<std::string> records;
    return records;
}

void readOlderRecord(const char* record) {
    recordsAwaitingRemoval().push_back(record);
}

}  // namespace

bool uiRms::saveData() {
    // Without a grid there is no round to store, so the existing record and the older files are
    // left as they are.
    if (uiData::gridData_.empty()) {
        return false;
    }
    if (!RecordStore::writeRecord(kRoundRecord, roundBytes())) {
        return false;
    }
    // Reached only once the new record is written. After a failed write the older files and this
    // list both remain, and the next save that succeeds removes them.
    for (const auto& record : recordsAwaitingRemoval()) {
        RecordStore::deleteFile(record);
    }
    recordsAwaitingRemoval().clear();
    return true;
}

void uiRms::loadDataOld() {
    std::string bytes;
    if (!RecordStore::readRecord(kRoundRecordV0, bytes)) {
        return;
    }
    ByteReader r(bytes);
    readGrid(r, 8, 8);
    // A record with nothing behind its 256 grid bytes stops here: there is no tail to read, and
    // the file is not listed for removal.
    if (r.atEnd()) {
        return;
    }
    readRoundTail(r, 0);
    uiData::resetGameData();
    readOlderRecord(kRoundRecordV0);
}

void uiRms::loadData() {
    std::string bytes;
    if (!RecordStore::readRecord(kRoundRecordV1, bytes)) {
        return;
    }
    // The result is not needed, because the reset follows in either case.
    readRoundBytes(bytes, 1);
    uiData::resetGameData();
    readOlderRecord(kRoundRecordV1);
}

// Unlike the two older loaders, this one keeps a round that fits the board; readRoundBytes does
// the reset itself when the board size differs.
void uiRms::loadData2() {
    std::string bytes;
    if (!RecordStore::readRecord(kRoundRecordV2, bytes)) {
        return;
    }
    readRoundBytes(bytes, 2);
    readOlderRecord(kRoundRecordV2);
}

// Has to run last, since it relies on the list the other loaders filled and its record must
// overwrite their values.
void uiRms::loadData3() {
    std::string bytes;
    auto& older = recordsAwaitingRemoval();
    if (RecordStore::readRecord(kRoundRecord, bytes)) {
        readRoundBytes(bytes, 3);
        // what the older records held is already in the newer one
        for (const auto& record : older) {
            RecordStore::deleteFile(record);
        }
        older.clear();
        return;
    }
    // "game_data" and "game_data2" are converted now; a "game_data1" alone writes nothing and
    // waits for the next save point
    const bool convertNow = std::any_of(older.begin(), older.end(), [](const std::string& r) {
        return r == kRoundRecordV0 || r == kRoundRecordV2;
    });
    // With "game_data1" and "game_data2" both listed, the second one triggers the save, and a
    // successful save removes both files.
    if (convertNow) {
        saveData();
    }
}
