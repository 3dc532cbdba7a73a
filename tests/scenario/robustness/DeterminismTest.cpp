// The same launch played twice from the same script gives the same game, byte for byte: the
// state dump and the screenshot. The dump's hash is pinned, so a change in behaviour shows
// here and is taken on purpose.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PlayerSave.h"
#include "engine/engine.h"
#include "support/Harness.h"
#include "support/ProgramLaunch.h"
#include "support/ScriptTaps.h"

namespace {

// FNV-1a, 64 bits: short, stable, and the same on every machine.
uint64_t fnv1a(const std::string& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The hash of the state dump of the scripted session below. When the game's behaviour changes
// on purpose, the failure prints the new value to put here.
constexpr uint64_t kPinnedStateHash = 0x2a0ea43e82c2263cull;

class Determinism : public testsupport::ProgramTest<> {
protected:
    // A returning player's round: play, three drags from the tray, the pause dialog and back.
    std::string script() {
        std::ostringstream s;
        s << testsupport::scriptTapPlay();
        const float trayX[] = {110, 360, 610};
        int f = 170;
        for (int i = 0; i < 3; ++i, f += 30) {
            s << f << " down " << trayX[i] << " 250\n";
            for (int k = 1; k <= 4; ++k) s << f + k << " move " << trayX[i] << " " << 250 + 110 * k << "\n";
            s << f + 5 << " up " << trayX[i] << " 690\n";
        }
        s << f << " key back\n" << f + 20 << " key back\n";
        return s.str();
    }

    struct Run {
        std::string state, screenshot;
    };
    // Each run starts from one copy of the same save (writing it draws a random player name).
    Run run() {
        const std::string saved = dir + "saved/", data = dir + "data/";
        if (!std::filesystem::exists(saved))
            robustness::writeSave(robustness::Save::Returning, false, saved, dir);
        testsupport::copySave(saved, data);
        std::ofstream(dir + "input.txt") << script();
        testsupport::HeadlessLaunch launch(data, 11, 330);
        launch.input = dir + "input.txt";
        launch.state = dir + "state.json";
        launch.screenshot = dir + "shot.png";
        EXPECT_TRUE(launch.run()) << launch.commandLine();
        return {testsupport::readFile(launch.state), testsupport::readFile(launch.screenshot)};
    }
};

TEST_F(Determinism, TwoRunsOfOneScriptGiveTheSameStateAndPicture) {
    const Run first = run();
    const Run second = run();
    ASSERT_FALSE(first.state.empty());
    ASSERT_FALSE(first.screenshot.empty());
    EXPECT_TRUE(first.state == second.state) << "the state dumps of two identical runs differ";
    EXPECT_TRUE(first.screenshot == second.screenshot) << "the screenshots of two identical runs differ";

    char hash[32];
    std::snprintf(hash, sizeof hash, "0x%016llxull", static_cast<unsigned long long>(fnv1a(first.state)));
    EXPECT_EQ(fnv1a(first.state), kPinnedStateHash)
        << "the scripted session's state dump changed. If the game's behaviour changed on purpose, set "
           "kPinnedStateHash in "
        << __FILE__ << " to " << hash << "; otherwise something changed what a player sees or keeps.";
}

}  // namespace
