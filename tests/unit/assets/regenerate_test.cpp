// The committed pictures, sounds, particles, skeletons and layouts are exactly what the
// generators make: running each generator into a fresh folder reproduces them byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The parameter is a generator's name, used both for its folder and for its program: "art" runs
// tools/art/art under the build folder.
class Regenerate : public ::testing::TestWithParam<const char*> {};

TEST_P(Regenerate, OutputMatchesCommittedAssets) {
  std::string tool = GetParam();
  fs::path exe = fs::path(POLYBLOCK_BINARY_DIR) / "tools" / tool / tool;
  ASSERT_TRUE(fs::exists(exe)) << exe;
  // The process id keeps test processes that run at the same time out of each other's folders.
  fs::path out = fs::temp_directory_path() / ("polyblock_regen_" + tool + "_" + std::to_string(::getpid()));
  fs::remove_all(out);
  fs::create_directories(out);
  // The log is written inside the output folder, so it must be deleted before the walk below,
  // which would otherwise report it as a file that is not committed.
  std::string cmd = "'" + exe.string() + "' '" + out.string() + "' > '" + (out / "log.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << readAll(out / "log.txt");
  fs::remove(out / "log.txt");

  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(out)) {
    if (!e.is_regular_file()) continue;
    fs::path rel = fs::relative(e.path(), out);
    fs::path committed = fs::path(POLYBLOCK_ASSETS_DIR) / rel;
    ++files;
    ASSERT_TRUE(fs::exists(committed)) << rel << " is generated but not committed";
    // Compares with == inside EXPECT_TRUE so that a mismatch prints the file's name and not the
    // contents of two binary files.
    EXPECT_TRUE(readAll(e.path()) == readAll(committed)) << rel << " differs from the committed file: regenerate the assets";
  }
  // A generator that exits with 0 but writes nothing would otherwise pass without a single
  // comparison.
  EXPECT_GT(files, 0);
  fs::remove_all(out);
}

INSTANTIATE_TEST_SUITE_P(Generators, Regenerate, ::testing::Values("art", "sound", "fx", "layouts"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
