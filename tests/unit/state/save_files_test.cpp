/*
 * Pins the byte layout of the two save records, the profile and the round, and the rules for
 * reading older, damaged or foreign ones. The fixtures build records by hand, independently of the
 * code under test; a test writes one to disk, loads it through uiData::getInstance() or
 * uiRms::readRMS(), and checks the uiData fields or the bytes written back. Those fields are
 * static and outlive the instance, so a second load within a test is preceded by destroyInstance()
 * and restoreDefaults(). Round files exist in versions 0 to 3, told apart by name, and game_data3
 * is the current one.
 */
#include <unistd.h>

#include <array>

#include "StateFixture.h"
#include "extension/RecordStore.h"
#include "state/uiRms.h"

using statetest::Bytes;
using statetest::intAt;
using statetest::StateTest;

namespace {

// The profile of a new player with a few fields set, laid out by offset.
std::string profileFixture() {
    // Fields are packed without padding, so a single byte such as firstRate at 28 puts the
    // integers after it on odd offsets. The offsets noted beside the lines are used by the tests
    // to patch single fields; inserting a field here moves all later ones.
    Bytes b;
    b.i32(4);                                     // 0 teachIndex
    b.i32(77).ints(5, 0);                         // 4 scoreTop
    b.u8(1);                                      // 28 firstRate
    b.i32(3).i32(1234).i32(99);                   // 29 winCount, highScore, weekhighScore
    b.i32(10000).i32(10000);                      // 41, 45
    b.i32(5).i32(7);                              // 49 loginDays, 53 lastAllDays
    b.u8(0).u8(0).i32(0);                         // 57, 58, 59
    b.i32(1).ints(24, 0);                         // 63
    b.i32(3).i32(1).ints(23, 0);                  // 163
    // 263: A (1,1,1) and B (1,5,0) interleaved as A0, B0, A1, B1, A2, B2; then A (1,1,0), B zeros
    b.i32(1).i32(1).i32(1).i32(5).i32(1).i32(0);
    // Groups 1 to 24 take six integers each; with group 0 that is 25 x 24 = 600 bytes, from 263 to
    // 863.
    for (int g = 1; g < 25; ++g) b.i32(1).i32(0).i32(1).i32(0).i32(0).i32(0);
    b.ints(16, 0).ints(16, 0).ints(5, 0);         // 863, 927, 991
    b.i32(198);                                   // 1011
    b.i32(1).i32(0).i32(0).i32(2).i32(0).i32(0).i32(10).i32(0).i32(0);  // 1015
    b.i32(0).i32(1).ints(12, -1);                 // 1051
    b.ints(14, 0).ints(14, 0);                    // 1107, 1163
    b.i32(0).i32(1).ints(6, -1);                  // 1219
    // Three integers from 1251 on end the profile at 1263 bytes, the size the tests expect of a
    // written file.
    b.i32(0).i32(1).i32(-2);                      // 1251
    return b.b;
}

// The values of a round record that tests vary; the defaults describe a current file of the large
// board. Tests set members by designated initializers, which must follow the declaration order, so
// reordering members here breaks those calls.
struct RoundFields {
    int cells = 100;
    int version = 3;
    // Index 23 is row 2, column 3 on a board 10 wide but row 2, column 7 on one 8 wide, so a grid
    // read with the wrong width shows.
    int cellValue = 5;  // written at cell index 23
    int otherCells = -1;
    // -2 stands for an empty tray place, as -1 does for an empty cell; one place is left empty
    // here to cover both kinds.
    std::array<int32_t, 3> tray{3, -2, 8};
    int curScore = 321;
    int spliceLevel = 57;
    int tipNum = 2;
    std::string name = "Ann";
    // Any other value is written as it stands, even if it contradicts the name, which lets a test
    // forge a damaged length.
    int32_t nameLength = -2;  // -2: the name's own length
    bool isEnterBack = true;
};

// A round record as the older and current versions lay it out.
std::string roundFixture(const RoundFields& f) {
    Bytes b;
    // Version 0 has a fixed grid of 8 x 8, so the cells field is ignored for it.
    const int cells = f.version == 0 ? 64 : f.cells;
    for (int i = 0; i < cells; ++i) b.i32(i == 23 ? f.cellValue : f.otherCells);
    for (int32_t piece : f.tray) b.i32(piece);
    for (int i = 0; i < 12; ++i) b.i32(100 + i);  // newModeScore
    // Six set flags, then six clear ones, so indexes 5 and 6 sit on either side of the change and
    // an offset by one byte is noticed.
    b.bytes(6, 1).bytes(6, 0);                    // isFirstCreateNewMode
    b.i32(f.curScore);
    // The newer fields were put in the middle, not at the end. A version 1 record has neither and
    // a version 2 record only the first, so all that follows lies 8 or 4 bytes earlier than in
    // version 3.
    if (f.version >= 2) b.i32(f.spliceLevel);
    if (f.version >= 3) b.i32(f.tipNum);
    b.u8(0);                                      // firstGame
    // The length comes before the text, with no terminator, so where each later field lies depends
    // on it.
    b.i32(f.nameLength == -2 ? static_cast<int32_t>(f.name.size()) : f.nameLength).raw(f.name);
    b.i32(2);                                     // _LanguageType
    b.u8(1).u8(0).u8(1).u8(0);                    // reserved flags
    b.u8(0);                                      // isFirstplay
    b.i32(2026).i32(12).i32(23);                  // year_, month_, day_
    b.u8(0).u8(1).u8(1).u8(0);                    // isEnter, isFirstAD, createNewModeNow, isEnterFronLogo
    b.i32(1766451600);                            // currentTimep
    b.u8(1).u8(0);                                // isPopNative, isEnterFromWin
    b.i32(9);                                     // enterWinCount
    b.u8(0).u8(0).u8(1).u8(1);                    // ishasNative, isEnterupdate, reserved, isPauseMusic
    b.i32(11).i32(2025).i32(6).i32(30).i32(4);    // clickPauseCount .. beyondCount
    // Ten single-byte flags close the record; the fifth is isEnterBack.
    b.u8(1).u8(0).u8(0).u8(1).u8(f.isEnterBack).u8(0).u8(1).u8(0).u8(1).u8(1);
    return b.b;
}

}  // namespace

using SaveFiles = StateTest;

TEST_F(SaveFiles, FirstLaunchWritesANewProfileAndRoundFile) {
    uiData::getInstance();
    EXPECT_TRUE(logged("file isNULL"));
    ASSERT_TRUE(uiRms::writeRMS());
    ASSERT_TRUE(uiRms::saveData());
    const std::string profile = readBytes(recordFile("engine_ui_rms"));
    const std::string round = readBytes(recordFile("game_data3"));
    ASSERT_EQ(profile.size(), 1263u);
    const size_t nameLength = uiData::userName.size();
    // 558 is the size without the name: 400 for the grid, 89 up to and including the name length,
    // and 69 after the name.
    ASSERT_EQ(round.size(), 558u + nameLength);

    // a new profile is the fixture with its example fields at their defaults
    std::string expected = profileFixture();
    expected.replace(0, 4, std::string(4, '\0'));
    expected.replace(4, 4, std::string(4, '\0'));
    expected[28] = 0;
    // Clears winCount, highScore, weekhighScore, loginDays and lastAllDays. What the fixture holds
    // elsewhere is already what a new profile contains, so whole files can be compared.
    for (size_t off : {29u, 33u, 37u, 49u, 53u}) expected.replace(off, 4, std::string(4, '\0'));
    EXPECT_EQ(profile, expected);

    // new round: empty board, empty tray, default marks and flags
    for (int i = 0; i < 100; ++i) ASSERT_EQ(intAt(round, 4 * i), -1);
    // The tray follows the 100 cells at 400, 404 and 408.
    EXPECT_EQ(intAt(round, 400), -2);
    EXPECT_EQ(intAt(round, 408), -2);
    // The first and the last of the twelve newModeScore entries: 412 + 11 x 4 = 456.
    EXPECT_EQ(intAt(round, 412), 400);
    EXPECT_EQ(intAt(round, 456), 40000);
    EXPECT_EQ(round.substr(460, 12), std::string(12, '\1'));
    // From here on come curScore, spliceLevel, the tip count and the firstGame byte; a new round
    // has a curScore of 20 and 5 tips.
    EXPECT_EQ(intAt(round, 472), 20);
    EXPECT_EQ(intAt(round, 476), 0);
    EXPECT_EQ(intAt(round, 480), 5);
    EXPECT_EQ(round[484], 1);
    EXPECT_EQ(intAt(round, 485), static_cast<int>(nameLength));
    EXPECT_EQ(round.substr(489, nameLength), uiData::userName);
    // The name's length differs from run to run, so offsets after it are counted from its end.
    const std::string tail = round.substr(489 + nameLength);
    // Four reserved bytes and isFirstplay. The explicit length is needed because the literal holds
    // zero bytes, at which a plain conversion would stop.
    EXPECT_EQ(tail.substr(4, 5), std::string("\0\0\0\0\1", 5));
    EXPECT_EQ(tail.substr(21, 4), std::string("\1\1\0\1", 4));
    EXPECT_EQ(tail.substr(35, 4), std::string("\0\1\0\0", 4));
    EXPECT_EQ(tail.substr(59), std::string("\0\0\0\0\0\1\0\1\0\0", 10));
}

TEST_F(SaveFiles, ProfileMatchesTheHandBuiltLayoutBothWays) {
    writeBytes(recordFile("engine_ui_rms"), profileFixture());
    uiRms::readRMS();
    EXPECT_TRUE(logged("file isOK"));
    EXPECT_EQ(uiData::teachIndex, 4);
    EXPECT_EQ(uiData::scoreTop[0], 77);
    EXPECT_TRUE(uiData::firstRate);
    EXPECT_EQ(uiData::winCount, 3);
    EXPECT_EQ(uiData::highScore, 1234);
    EXPECT_EQ(uiData::weekhighScore, 99);
    EXPECT_EQ(uiData::loginDays, 5);
    EXPECT_EQ(uiData::lastAllDays, 7);
    EXPECT_EQ(uiRms::profileBytes(), profileFixture());

    // reserved values are carried unchanged
    std::string odd = profileFixture();
    odd.replace(1011, 4, Bytes().i32(-77).b);
    // A 9 has to survive as well: kept as a bool, this byte would come back as 1.
    odd[57] = 9;
    // Integer 7 of the tables is the second one of group 1, which is B0 there.
    odd.replace(263 + 4 * 7, 4, Bytes().i32(42).b);  // inside the interleaved tables
    writeBytes(recordFile("engine_ui_rms"), odd);
    uiRms::readRMS();
    EXPECT_EQ(uiRms::profileBytes(), odd);
}

TEST_F(SaveFiles, RoundFileMatchesTheHandBuiltLayoutBothWays) {
    const std::string fixture = roundFixture({});
    ASSERT_EQ(fixture.size(), 558u + 3);
    writeBytes(recordFile("game_data3"), fixture);
    uiData::getInstance();
    // Cell 23 of the flat grid: 2 x 10 + 3.
    EXPECT_EQ(uiData::gridData_[2][3], 5);
    EXPECT_EQ(uiData::gridData_[0][0], -1);
    EXPECT_EQ(uiData::waitGroupData_, (std::vector<int>{3, -2, 8}));
    EXPECT_EQ(uiData::newModeScore[11], 111);
    EXPECT_TRUE(uiData::isFirstCreateNewMode[5]);
    EXPECT_FALSE(uiData::isFirstCreateNewMode[6]);
    EXPECT_EQ(uiData::curScore, 321);
    EXPECT_EQ(uiData::spliceLevel, 57);
    EXPECT_EQ(uiData::spliceTipNum, 2);
    EXPECT_FALSE(uiData::firstGame);
    EXPECT_EQ(uiData::userName, "Ann");
    EXPECT_EQ(uiData::_LanguageType, 2);
    EXPECT_EQ(uiData::year_, 2026);
    EXPECT_EQ(uiData::day_, 23);
    EXPECT_TRUE(uiData::createNewModeNow);
    EXPECT_EQ(uiData::currentTimep, 1766451600);
    EXPECT_EQ(uiData::enterWinCount, 9);
    EXPECT_TRUE(uiData::isPauseMusic);
    EXPECT_EQ(uiData::beyondCount, 4);
    EXPECT_TRUE(uiData::isEnterBack);
    EXPECT_TRUE(uiData::isPopVideoAd);
    // Writing back what was read must reproduce the file byte for byte, which also covers the
    // fields not checked one by one above.
    EXPECT_EQ(uiRms::roundBytes(), fixture);
}

TEST_F(SaveFiles, Version2FileKeepsItsRoundAndIsReplaced) {
    RoundFields f;
    f.version = 2;
    writeBytes(recordFile("game_data2"), roundFixture(f));
    uiData::getInstance();
    EXPECT_FALSE(exists(recordFile("game_data2")));
    ASSERT_TRUE(exists(recordFile("game_data3")));
    EXPECT_EQ(uiData::gridData_[2][3], 5);
    EXPECT_EQ(uiData::spliceLevel, 57);
    // The default of 5 stays in place for a field the old record lacks.
    EXPECT_EQ(uiData::spliceTipNum, 5) << "version 2 has no tip count";
    const std::string v3 = readBytes(recordFile("game_data3"));
    EXPECT_EQ(intAt(v3, 23 * 4), 5);
    // Four bytes longer than the version 2 file, by the added tip count.
    EXPECT_EQ(v3.size(), 558u + 3);
}

TEST_F(SaveFiles, Version1AndVersion0FilesKeepEverythingButTheRound) {
    for (int version : {1, 0}) {
        SCOPED_TRACE("version " + std::to_string(version));
        uiData::destroyInstance();
        uiData::restoreDefaults();
        // A game_data3 left from the previous pass would be loaded in preference to the older file
        // written below.
        std::filesystem::remove(recordFile("game_data3"));
        RoundFields f;
        f.version = version;
        const std::string name = version == 0 ? "game_data" : "game_data1";
        writeBytes(recordFile(name), roundFixture(f));
        uiData::getInstance();
        for (const auto& row : uiData::gridData_) {
            for (int v : row) ASSERT_EQ(v, -1);
        }
        // The tray belongs to the round and is emptied along with the grid, while curScore and the
        // fields after it are kept.
        EXPECT_EQ(uiData::waitGroupData_, (std::vector<int>(3, -2)));
        EXPECT_EQ(uiData::curScore, 321);
        EXPECT_EQ(uiData::userName, "Ann");
        EXPECT_EQ(uiData::beyondCount, 4);
        EXPECT_EQ(uiData::spliceLevel, 0) << "older files carry no splice progress";
        if (version == 1) {
            // converting writes nothing; the old record stays until the next save point
            EXPECT_FALSE(exists(recordFile("game_data3")));
            EXPECT_TRUE(exists(recordFile(name)));
            ASSERT_TRUE(uiRms::saveData());
        }
        // Version 0 is gone after loading alone, version 1 only after the explicit save.
        EXPECT_FALSE(exists(recordFile(name)));
        // the content is safe on disk once the old file is gone
        uiData::destroyInstance();
        uiData::restoreDefaults();
        uiData::getInstance();
        EXPECT_EQ(uiData::userName, "Ann");
        EXPECT_EQ(uiData::curScore, 321);
    }
}

TEST_F(SaveFiles, TheNewestRoundFileWinsOverOlderOnesBesideIt) {
    // Each of these values differs from the older file's and from the defaults, so a check below
    // can pass only if the current file was the one read.
    RoundFields current;
    current.name = "New";
    current.curScore = 333;
    current.spliceLevel = 12;
    current.tipNum = 3;
    current.tray = {4, 5, 6};
    current.otherCells = 2;  // a full board
    const std::string newest = roundFixture(current);
    for (int version : {0, 1, 2}) {
        SCOPED_TRACE("version " + std::to_string(version));
        uiData::destroyInstance();
        uiData::restoreDefaults();
        RoundFields old;
        old.version = version;
        old.name = "Old";
        old.curScore = 111;
        const std::string name = "game_data" + (version == 0 ? std::string() : std::to_string(version));
        writeBytes(recordFile(name), roundFixture(old));
        writeBytes(recordFile("game_data3"), newest);
        uiData::getInstance();
        EXPECT_EQ(uiData::userName, "New");
        EXPECT_EQ(uiData::curScore, 333);
        EXPECT_EQ(uiData::spliceLevel, 12);
        EXPECT_EQ(uiData::spliceTipNum, 3);
        EXPECT_EQ(uiData::waitGroupData_, (std::vector<int>{4, 5, 6}));
        EXPECT_EQ(uiData::gridData_[9][9], 2);
        // Compared with the original bytes, since a rewrite from the older file or from a partly
        // loaded state would change them.
        EXPECT_EQ(readBytes(recordFile("game_data3")), newest) << "nothing written over it";
        EXPECT_FALSE(exists(recordFile(name))) << "the superseded file goes";
    }

    // two older files without a current one: the newer of them wins
    uiData::destroyInstance();
    uiData::restoreDefaults();
    std::filesystem::remove(recordFile("game_data3"));
    writeBytes(recordFile("game_data"), roundFixture({.version = 0, .curScore = 111, .name = "Old"}));
    writeBytes(recordFile("game_data2"), roundFixture({.version = 2, .curScore = 222, .name = "Two"}));
    uiData::getInstance();
    EXPECT_EQ(uiData::userName, "Two");
    EXPECT_EQ(uiData::gridData_[2][3], 5);
    // Both go, the one that was converted and the one that lost to it.
    EXPECT_FALSE(exists(recordFile("game_data")));
    EXPECT_FALSE(exists(recordFile("game_data2")));
    uiData::destroyInstance();
    uiData::restoreDefaults();
    // Loads once more, now from the converted record, to show that the newer round reached the
    // disk before its source was removed.
    uiData::getInstance();
    EXPECT_EQ(uiData::curScore, 222);
}

TEST_F(SaveFiles, SavedValuesOutOfRangeAreBroughtIntoRangeWhenRead) {
    // Input values first, then the expected ones in the same order, then the log lines that must
    // appear.
    struct Case {
        int spliceLevel, tips, curScore;
        int wantLevel, wantTips, wantScore;
        std::vector<std::string> lines;
    };
    // Splice levels are held between 0 and 399, so the last case sits on the upper limit and must
    // log nothing. Tip counts and scores are raised to 0 when negative.
    const std::vector<Case> cases = {
        {100000, -5, -9, 399, 0, 0,
         {"saved splice level 100000 out of range, read as 399", "saved tip count -5 out of range, read as 0",
          "saved score -9 out of range, read as 0"}},
        {-1, 7, 0, 0, 7, 0, {"saved splice level -1 out of range, read as 0"}},
        {399, 0, 12, 399, 0, 12, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.spliceLevel));
        uiData::destroyInstance();
        uiData::restoreDefaults();
        clearLog();
        writeBytes(recordFile("game_data3"),
                   roundFixture({.curScore = c.curScore, .spliceLevel = c.spliceLevel, .tipNum = c.tips}));
        uiData::getInstance();
        EXPECT_EQ(uiData::spliceLevel, c.wantLevel);
        EXPECT_EQ(uiData::spliceTipNum, c.wantTips);
        EXPECT_EQ(uiData::curScore, c.wantScore);
        for (const auto& line : c.lines) {
            EXPECT_TRUE(logged(line)) << line;
        }
        if (c.lines.empty()) {
            EXPECT_FALSE(loggedContaining("out of range"));
        }
    }

    // a damaged profile's negative scores
    std::string profile = profileFixture();
    profile.replace(4 + 4 * 2, 4, Bytes().i32(-3).b);  // scoreTop[2]
    profile.replace(33, 4, Bytes().i32(-1234).b);      // highScore
    profile.replace(37, 4, Bytes().i32(-99).b);        // weekhighScore
    writeBytes(recordFile("engine_ui_rms"), profile);
    clearLog();
    uiRms::readRMS();
    EXPECT_EQ(uiData::scoreTop[0], 77);
    EXPECT_EQ(uiData::scoreTop[2], 0);
    EXPECT_EQ(uiData::highScore, 0);
    EXPECT_EQ(uiData::weekhighScore, 0);
    EXPECT_TRUE(logged("saved best score -1234 out of range, read as 0"));
    EXPECT_TRUE(logged("saved weekly best score -99 out of range, read as 0"));
    EXPECT_TRUE(logged("saved record score -3 out of range, read as 0"));
    std::string corrected = profile;
    // Offset 12 is scoreTop[2], from 4 + 2 x 4. Only the three negative values may differ from the
    // damaged file; scoreTop[0] keeps its 77.
    for (size_t off : {12u, 33u, 37u}) corrected.replace(off, 4, Bytes().i32(0).b);
    EXPECT_EQ(uiRms::profileBytes(), corrected) << "the next save writes the corrected values";
}

TEST_F(SaveFiles, OldestFileCutAfterItsGridIsNotConverted) {
    // 256 bytes are exactly the 64 cells of four bytes, so nothing after the grid is present.
    std::string grid = roundFixture({.version = 0}).substr(0, 256);
    writeBytes(recordFile("game_data"), grid);
    uiData::getInstance();
    // The old file stays and no new one is written, so a record without its other fields does not
    // replace anything.
    EXPECT_TRUE(exists(recordFile("game_data")));
    EXPECT_FALSE(exists(recordFile("game_data3")));
    EXPECT_EQ(uiData::gridData_[2][7], 5) << "cell 23 of the 8-wide grid";
}

TEST_F(SaveFiles, TruncatedFilesGiveZerosForTheMissingTail) {
    // Ends where spliceLevel would begin: 400 + 12 + 48 + 12 + 4 = 476.
    std::string cut = roundFixture({}).substr(0, 476);  // ends after curScore
    writeBytes(recordFile("game_data3"), cut);
    std::string profile = profileFixture().substr(0, 31);  // ends inside winCount
    writeBytes(recordFile("engine_ui_rms"), profile);
    uiData::getInstance();
    EXPECT_EQ(uiData::curScore, 321);
    EXPECT_EQ(uiData::spliceLevel, 0);
    // 0 and not the default 5: a field missing from a cut file of the current version reads as
    // zero, unlike one that an older version does not have.
    EXPECT_EQ(uiData::spliceTipNum, 0);
    EXPECT_FALSE(uiData::isFirstplay);
    EXPECT_FALSE(uiData::isPopAdFirstTime);
    EXPECT_EQ(uiData::userName.substr(0, 2), "ID") << "an empty name is replaced";
    EXPECT_EQ(uiData::teachIndex, 4);
    // Two of winCount's four bytes are in the file, yet it reads as 0.
    EXPECT_EQ(uiData::winCount, 0);
    EXPECT_EQ(uiData::profileReserved1011, 0);
    ASSERT_TRUE(uiRms::saveData());
    ASSERT_TRUE(uiRms::writeRMS());
    // The next save writes complete records again, whatever the length of the files they were
    // loaded from.
    EXPECT_EQ(readBytes(recordFile("game_data3")).size(), 558u + uiData::userName.size());
    EXPECT_EQ(readBytes(recordFile("engine_ui_rms")).size(), 1263u);
}

TEST_F(SaveFiles, NameLengthsThatCannotBeTrusted) {
    struct Case {
        int32_t length;
        std::string name;
        bool restRead;
    };
    // restRead tells whether the fields after the name can still be found. With -1 or 0 no text
    // follows and reading goes on directly; once the length itself is refused, their place is
    // unknown and they read as zero.
    const std::vector<Case> cases = {
        {-1, "", true},           // the empty text, the rest follows at once
        {0, "", true},            // empty: a generated name
        {-5, "", false},          // negative: not trusted
        {1000000, "Ann", false},  // beyond the file
        {2147483647, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        uiData::destroyInstance();
        uiData::restoreDefaults();
        RoundFields f;
        f.name = c.name;
        f.nameLength = c.length;
        writeBytes(recordFile("game_data3"), roundFixture(f));
        uiData::getInstance();
        EXPECT_EQ(uiData::curScore, 321) << "fields before the name are read";
        EXPECT_EQ(uiData::userName.substr(0, 2), "ID");
        // year_ stands for all that follows the name.
        EXPECT_EQ(uiData::year_, c.restRead ? 2026 : 0);
    }
    // a name that stops at a zero byte
    uiData::destroyInstance();
    uiData::restoreDefaults();
    RoundFields f;
    // The explicit length of 4 keeps the zero byte and the b behind it in the record.
    f.name = std::string("Bo\0b", 4);
    writeBytes(recordFile("game_data3"), roundFixture(f));
    uiData::getInstance();
    EXPECT_EQ(uiData::userName, "Bo");
    // The name ends at the zero byte, but reading has to go on after all four stored bytes, or the
    // year would be taken from the wrong place.
    EXPECT_EQ(uiData::year_, 2026);
}

TEST_F(SaveFiles, RoundFileOfTheOtherBoardSizeIsToldByItsLength) {
    // written on the small board, read on the large one
    RoundFields small;
    // Such a file has 4 x 64 + 158 + 3 = 417 bytes, against 561 for the large board with the same
    // name.
    small.cells = 64;
    writeBytes(recordFile("game_data3"), roundFixture(small));
    uiData::getInstance();
    EXPECT_EQ(uiData::gridData_.size(), 10u);
    EXPECT_EQ(uiData::gridData_[2][3], -1) << "the round of the other board is dropped";
    EXPECT_EQ(uiData::curScore, 321);
    EXPECT_EQ(uiData::userName, "Ann");
    EXPECT_TRUE(uiData::isEnterBack) << "fields after the grid are read at their place";
    EXPECT_TRUE(loggedContaining("written on a board of 64 cells, round dropped"));

    // the same file on the small board keeps its round
    uiData::destroyInstance();
    uiData::restoreDefaults();
    // Has to come before getInstance(), which lays out the grid by the board size while it loads.
    uiData::engineRow = uiData::engineCol = 8;
    uiData::getInstance();
    ASSERT_EQ(uiData::gridData_.size(), 8u);
    // The round is still in the file, so loading it on the large board above did not overwrite it.
    EXPECT_EQ(uiData::gridData_[2][7], 5);
    EXPECT_EQ(uiData::waitGroupData_[0], 3);

    // and a large-board file read on the small board
    uiData::destroyInstance();
    uiData::restoreDefaults();
    writeBytes(recordFile("game_data3"), roundFixture({}));
    uiData::engineRow = uiData::engineCol = 8;
    uiData::getInstance();
    for (const auto& row : uiData::gridData_) {
        for (int v : row) ASSERT_EQ(v, -1);
    }
    EXPECT_EQ(uiData::spliceLevel, 57);
    // the next save writes the small board's size
    ASSERT_TRUE(uiRms::saveData());
    // 158 is the fixed part without grid and name, 558 - 400, and 3 is the length of "Ann".
    EXPECT_EQ(readBytes(recordFile("game_data3")).size(), 4u * 64 + 158 + 3);
}

TEST_F(SaveFiles, AnInterruptedSaveLeavesThePreviousFileLoadable) {
    writeBytes(recordFile("game_data3"), roundFixture({}));
    writeBytes(recordFile("engine_ui_rms"), profileFixture());
    const std::string roundBefore = readBytes(recordFile("game_data3"));
    const std::string profileBefore = readBytes(recordFile("engine_ui_rms"));

    // a crash in the middle of a write leaves a partial file beside the record
    writeBytes(recordFile("game_data3") + ".new", roundBefore.substr(0, 100));
    uiData::getInstance();
    EXPECT_EQ(uiData::curScore, 321);
    EXPECT_EQ(uiData::highScore, 1234);

    // a full disk: the write-aside file cannot take the bytes
    uiData::curScore = 999;
    uiData::highScore = 5;
    // symlink() fails if the path exists, so the partial file has to go first.
    std::filesystem::remove(recordFile("game_data3") + ".new");
    // Writes to /dev/full fail with "no space left". A buffered stream may report that only when
    // it is flushed or closed, so the save has to check more than its single writes.
    ASSERT_EQ(symlink("/dev/full", (recordFile("game_data3") + ".new").c_str()), 0);
    ASSERT_EQ(symlink("/dev/full", (recordFile("engine_ui_rms") + ".new").c_str()), 0);
    clearLog();
    EXPECT_FALSE(uiRms::saveData());
    EXPECT_FALSE(uiRms::writeRMS());
    EXPECT_TRUE(logged("file isNULL"));
    // The old bytes are still there because a record is replaced only after its new contents were
    // written in full.
    EXPECT_EQ(readBytes(recordFile("game_data3")), roundBefore);
    EXPECT_EQ(readBytes(recordFile("engine_ui_rms")), profileBefore);

    // with room again, the save goes through and replaces the record whole
    ASSERT_TRUE(uiRms::saveData());
    uiData::destroyInstance();
    uiData::restoreDefaults();
    uiData::getInstance();
    EXPECT_EQ(uiData::curScore, 999);
    EXPECT_FALSE(exists(recordFile("game_data3") + ".new"));
}

TEST_F(SaveFiles, RecordStoreMapsNamesToTheWritableDirectory) {
    // The file name gets the suffix "_db" in the writable directory.
    EXPECT_EQ(RecordStore::recordPath("game_data3"), dir + "/game_data3_db");
    EXPECT_EQ(RecordStore::openRecordStore("absent", RMS_READ), nullptr);
    std::FILE* f = RecordStore::openRecordStore("r", RMS_WRITE);
    ASSERT_NE(f, nullptr);
    std::fputs("abc", f);
    // The bytes go to a file beside the record, which takes the record's place on closing. A
    // stream opened with RMS_WRITE therefore has to be closed through closeRecordStore() with the
    // same name; a plain fclose() would leave the record unchanged.
    EXPECT_FALSE(exists(recordFile("r"))) << "nothing replaced before the close";
    ASSERT_TRUE(RecordStore::closeRecordStore("r", f, RMS_WRITE));
    EXPECT_EQ(readBytes(recordFile("r")), "abc");
    EXPECT_TRUE(RecordStore::deleteFile("r"));
    EXPECT_FALSE(exists(recordFile("r")));
}
