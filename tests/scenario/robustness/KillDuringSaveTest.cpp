// kill -9 while the game saves: the desktop program plays a round and goes to the background
// every few frames (each time a save point) until it is killed at a random moment. The save
// files must then hold a whole version, old or new, of exactly the size their format gives,
// and the next launch must read them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "PlayerSave.h"
#include "engine/engine.h"
#include "extension/RecordStore.h"
#include "state/EngineGlueTesting.h"
#include "state/uiData.h"
#include "state/uiRms.h"
#include "support/Harness.h"
#include "support/ProgramLaunch.h"
#include "support/ScriptTaps.h"

// Runs the desktop program as a child process on a scripted session, kills it after a random delay
// and checks the files it leaves. Each trial starts from a freshly written save, then checks file
// sizes, loads the files through uiData inside the test process, and finally starts the program
// again for a few frames. All random choices come from one generator per case, so scripts and
// delays repeat between runs, though the exact point of the kill still depends on timing.
extern char** environ;

namespace {

using robustness::Save;

struct Case {
    Save save;
    bool board8x8;
};

// Any save but Returning is named RoundInProgress, which is enough for the two kinds listed in the
// suite below.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.save == Save::Returning ? "Returning" : "RoundInProgress") +
           (info.param.board8x8 ? "_8x8" : "_10x10");
}

constexpr int kTrials = 4;
constexpr int kFrames = 1200;

// Reads four bytes, lowest first, so FF FF FF FF gives -1. The caller must make sure that off + 4
// bytes exist.
int32_t intAt(const std::string& b, size_t off) {
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= uint32_t(uint8_t(b[off + k])) << (8 * k);
    return int32_t(u);
}

// "game_data3": the board's cells, 85 bytes of round, the name's length and bytes, 69 bytes.
::testing::AssertionResult wholeRound(const std::string& bytes, int cells) {
    // For 100 cells this is 485 bytes, for 64 cells 341.
    const size_t before = 4u * cells + 85;
    if (bytes.size() < before + 4)
        return ::testing::AssertionFailure() << "round file of " << bytes.size() << " bytes";
    const int32_t name = intAt(bytes, before);
    // A ten-byte name on the 10x10 board asks for 485 + 4 + 10 + 69 = 568 bytes. Lengths 0 and -1
    // both mean no name bytes and ask for 558; anything below -1 is refused.
    const size_t expected = before + 4 + (name > 0 ? size_t(name) : 0) + 69;
    if (name < -1 || bytes.size() != expected)
        return ::testing::AssertionFailure() << "round file of " << bytes.size() << " bytes, its name length "
                                             << name << " asks for " << expected;
    return ::testing::AssertionSuccess();
}

class KillDuringSave : public testsupport::ProgramTest<::testing::TestWithParam<Case>> {
protected:
    // Play, then a drag from the tray and a trip to the background every few frames.
    std::string script(std::mt19937& rng) {
        std::ostringstream s;
        s << testsupport::scriptTapPlay();
        std::uniform_real_distribution<float> x(60, 660), y(300, 1000);
        const float trayX[] = {110, 360, 610};
        // One pass takes 6 to 13 frames. The last can start at frame 1179 and reach the foreground
        // by 1188, so the 20 frames held back keep every pair complete within kFrames.
        for (int f = 150; f < kFrames - 20;) {
            const float fromX = trayX[std::uniform_int_distribution<int>(0, 2)(rng)];
            const float toX = x(rng), toY = y(rng);
            s << f << " down " << fromX << " 250\n";
            s << f + 1 << " move " << (fromX + toX) / 2 << " " << (250 + toY) / 2 << "\n";
            s << f + 2 << " move " << toX << " " << toY << "\n";
            s << f + 3 << " up " << toX << " " << toY << "\n";
            const int away = f + 4 + std::uniform_int_distribution<int>(0, 4)(rng);
            s << away << " background\n" << away + 1 << " foreground\n";
            f = away + 2 + std::uniform_int_distribution<int>(0, 3)(rng);
        }
        return s.str();
    }

    // Starts the program; returns its process id.
    pid_t launch(const std::vector<std::string>& args) {
        // The pointers lead into the strings of args, which must stay unchanged until posix_spawn
        // returns. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Truncated at each launch, so the file holds only the latest program's errors.
        posix_spawn_file_actions_addopen(&actions, 2, (dir + "stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    std::vector<std::string> programArgs(const std::string& data, int frames) {
        testsupport::HeadlessLaunch run(data, 5, frames);
        run.host = dir + "host.json";
        run.input = dir + "input.txt";
        return run.args();
    }
};

TEST_P(KillDuringSave, FilesStayWholeAndTheNextLaunchReadsThem) {
    const Case c = GetParam();
    const int cells = c.board8x8 ? 64 : 100;
    // Gives the four cases the different seeds 2 to 5.
    std::mt19937 rng(static_cast<unsigned>(c.save) * 2 + c.board8x8);
    std::ofstream(dir + "host.json") << "{\"remote\": {\"mode_8x8\": " << (c.board8x8 ? "true" : "false")
                                     << "}}";
    const std::string data = dir + "data/";
    const std::string profilePath = data + "engine_ui_rms_db", roundPath = data + "game_data3_db";

    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        // Clears what the previous trial left, so that no file from it can pass for one of this
        // trial's.
        std::filesystem::remove_all(data);
        robustness::writeSave(c.save, c.board8x8, data, dir);
        std::ofstream(dir + "input.txt") << script(rng);

        const pid_t pid = launch(programArgs(data, kFrames));
        // Must stop the test here: kill with a pid of -1 would signal every process the user may
        // signal.
        ASSERT_GT(pid, 0);
        const int killAfterMs = std::uniform_int_distribution<int>(1200, 7000)(rng);
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
        // If the program has already ended, its pid stays reserved until waitpid, so the signal
        // cannot hit another process.
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the process is really gone, so nothing is still writing when the files are
        // read.
        waitpid(pid, &status, 0);

        const std::string profile = testsupport::readFile(profilePath);
        EXPECT_EQ(profile.size(), size_t(uiRms::kProfileSize))
            << "profile after a kill at " << killAfterMs << " ms";
        EXPECT_TRUE(wholeRound(testsupport::readFile(roundPath), cells))
            << "kill at " << killAfterMs << " ms";

        // The game's own launch reads them: nothing dropped, the player's best kept.
        {
            engine::LogCapture logs;
            glue::testing::setWritableDir(data);
            // uiData keeps its state in statics of this test process. They are dropped and reset,
            // and the board size set, before getInstance, so the checks see what came from the
            // files and not values from an earlier trial.
            uiData::destroyInstance();
            uiData::restoreDefaults();
            uiData::engineRow = uiData::engineCol = c.board8x8 ? 8 : 10;
            uiData::getInstance();
            EXPECT_EQ(uiData::teachIndex, 4);
            // At least, not equal: the killed session may have beaten the saved best.
            EXPECT_GE(uiData::highScore, robustness::kSavedBest);
            EXPECT_FALSE(logs.contains("round dropped"));
            EXPECT_FALSE(logs.contains("not trusted"));
            uiData::destroyInstance();
            uiData::restoreDefaults();
            // Points the engine back at the test's own folder, since the next trial deletes data.
            glue::testing::setWritableDir(dir);
        }
        // And so does the program itself.
        std::ofstream(dir + "input.txt") << "";
        const pid_t next = launch(programArgs(data, 5));
        ASSERT_GT(next, 0);
        waitpid(next, &status, 0);
        // A program ended by a signal fails the first half, and one that exits with an error code
        // the second.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << testsupport::readFile(dir + "stderr.txt");
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, KillDuringSave,
                         ::testing::Values(Case{Save::Returning, false}, Case{Save::Returning, true},
                                           Case{Save::RoundInProgress, false},
                                           Case{Save::RoundInProgress, true}),
                         caseName);

}  // namespace
