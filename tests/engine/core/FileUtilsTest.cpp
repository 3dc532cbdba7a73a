// File search: order, normalised entries, removal, reads, the writable directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;
using testsupport::HarnessOptions;

namespace {

// Creates missing parent directories first, since opening a stream does not. The temporary stream
// closes at the end of the statement, so the text is on disk before the next call reads it.
// Failures to open or write are not reported.
void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// An asset root made in the test's temporary directory.
struct Files : ::testing::Test {
    // The order of these members matters: root asks the harness for its directory, so the harness
    // must be built first. It is also destroyed last, after the other two.
    Harness h;
    std::string root = h.writableDir() + "assets/";
    FileUtils* files = FileUtils::getInstance();
    void SetUp() override {
        // The same file name exists in three directories and each copy holds its directory's name,
        // so the text that is read tells which search entry won.
        writeFile(root + "res/a.txt", "res");
        writeFile(root + "RS/en/a.txt", "RS/en");
        writeFile(root + "RS/en/lang/fr/a.txt", "RS/en/lang/fr");
        writeFile(root + "only-root.txt", "root");
        writeFile(root + "empty.txt", "");
        files->setDefaultResourceRootPath(root);
    }
};

TEST_F(Files, FrontEntriesWinAndRootIsSearchedLast) {
    files->addSearchPath("res");
    EXPECT_EQ(files->getStringFromFile("a.txt"), "res");
    files->addSearchPath("RS/en", true);
    // Each front insertion goes ahead of the earlier ones, which makes the order RS/en/lang/fr,
    // RS/en, res.
    files->addSearchPath("RS/en/lang/fr", true);
    EXPECT_EQ(files->getStringFromFile("a.txt"), "RS/en/lang/fr");
    // None of the three entries holds this file, so the search falls through to the root, which
    // need not be listed.
    EXPECT_EQ(files->getStringFromFile("only-root.txt"), "root");
    EXPECT_EQ(files->fullPathForFilename("a.txt"), root + "RS/en/lang/fr/a.txt");
}

TEST_F(Files, EntriesAreStoredNormalisedAndRemovalMatchesWhatWasAdded) {
    files->addSearchPath("res");
    files->addSearchPath("RS/en/", true);
    // A leading "./", a doubled slash and a missing final slash all disappear: entries are stored
    // with the root in front and one slash at the end.
    files->addSearchPath("./RS//en/lang/fr", true);
    EXPECT_EQ(files->getSearchPaths(),
              (std::vector<std::string>{root + "RS/en/lang/fr/", root + "RS/en/", root + "res/"}));
    // disabling takes the list, drops what it added (in its own spelling), installs the rest
    std::vector<std::string> kept;
    // The list holds normalised entries, so the comparison must normalise too. A bare "RS/en"
    // would match nothing and the entry would stay.
    for (const auto& p : files->getSearchPaths())
        if (p != files->normalizeSearchPath("RS/en") && p != files->normalizeSearchPath("RS/en/lang/fr"))
            kept.push_back(p);
    // The kept entries already begin with the root, and installing them must not put it in front a
    // second time.
    files->setSearchPaths(kept);
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{root + "res/"}));
    files->addSearchPath("RS/en");
    // Added without a final slash and removed with one. Both calls normalise their argument, so
    // the spellings meet.
    files->removeSearchPath("RS/en/");
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{root + "res/"}));
    EXPECT_EQ(files->getStringFromFile("a.txt"), "res");
}

TEST_F(Files, AddingAnExistingEntryToTheFrontMovesIt) {
    files->addSearchPath("res");
    files->addSearchPath("RS/en");
    files->addSearchPath("res");  // already there: stays where it is
    EXPECT_EQ(files->getStringFromFile("a.txt"), "res");
    // Adding to the front moves an entry that is already listed. The size stays 2, so no duplicate
    // is left further back.
    files->addSearchPath("RS/en", true);
    EXPECT_EQ(files->getSearchPaths().size(), 2u);
    EXPECT_EQ(files->getStringFromFile("a.txt"), "RS/en");
}

TEST_F(Files, MissingAndEmptyFilesAreToldApart) {
    // Starts non-empty, so reading the empty file has to clear it and not merely leave it alone.
    std::string out = "x";
    EXPECT_FALSE(files->readFile("nope.txt", out));
    EXPECT_TRUE(files->readFile("empty.txt", out));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(files->isFileExist("nope.txt"));
    EXPECT_FALSE(files->isFileExist("res"));  // a directory is not a file
    EXPECT_TRUE(files->isDirectoryExist("res"));
    // A failed lookup gives an empty path, not the name that was passed in.
    EXPECT_EQ(files->fullPathForFilename("nope.txt"), "");
    EXPECT_TRUE(files->getDataFromFile("nope.txt").empty());
}

TEST_F(Files, WritableDirectoryWriteReadRemove) {
    std::string path = files->getWritablePath() + "game_data3";
    EXPECT_EQ(files->getWritablePath(), h.writableDir());
    // Contains 0 and 255, so a write or read that stopped at a zero byte or treated the data as
    // text would show.
    std::vector<std::uint8_t> bytes = {0, 1, 2, 255};
    ASSERT_TRUE(files->writeDataToFile(bytes, path));
    EXPECT_TRUE(files->isFileExist(path));
    EXPECT_EQ(files->getDataFromFile(path), bytes);
    ASSERT_TRUE(files->writeStringToFile("second", path));  // replaces whole
    EXPECT_EQ(files->getStringFromFile(path), "second");
    // Writing goes through a temporary file with this suffix, which must be gone once the write
    // has succeeded.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(files->removeFile(path));
    EXPECT_FALSE(files->isFileExist(path));
    // Removing a file that no longer exists reports false.
    EXPECT_FALSE(files->removeFile(path));
}

TEST_F(Files, FailedWriteReportsFalseAndKeepsTheOldFile) {
    std::string path = files->getWritablePath() + "engine_ui_rms";
    ASSERT_TRUE(files->writeStringToFile("old", path));
    // A directory with the temporary's name keeps it from being opened as a file. The write then
    // fails before the real file is touched, so the old contents survive.
    std::filesystem::create_directory(path + ".tmp");  // the temporary cannot be created
    EXPECT_FALSE(files->writeStringToFile("new", path));
    EXPECT_EQ(files->getStringFromFile(path), "old");
    EXPECT_TRUE(h.logs().contains("cannot write"));
    // Writing does not create missing parent directories. It fails instead.
    EXPECT_FALSE(files->writeStringToFile("x", h.writableDir() + "no/such/dir/file"));
}

// Does not use the Files fixture, whose SetUp replaces the root path that is checked here.
TEST(FilesInTheSourceTree, HarnessRootsAssetsAtTheSourceTree) {
    Harness h;
    EXPECT_EQ(FileUtils::getInstance()->getDefaultResourceRootPath(),
              std::filesystem::path(POLYBLOCK_ASSETS_DIR).lexically_normal().string() + "/");
    EXPECT_TRUE(FileUtils::getInstance()->getSearchPaths().empty());
}

}  // namespace
