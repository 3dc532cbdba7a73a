// The same launch played twice from the same script gives the same game, byte for byte: the
// state dump and the screenshot. The dump's hash is pinned, so a change in behaviour shows
// here and is taken on purpose.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PlayerSave.h"
#include "engine/engine.h"
#include "engine/ui/LayoutLoader.h"
#include "support/Harness.h"

namespace {

// FNV-1a, 64 bits: short, stable, and the same on every machine.
uint64_t fnv1a(const std::string& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The hash of the state dump of the scripted session below. When the game's behaviour changes
// on purpose, the failure prints the new value to put here.
constexpr uint64_t kPinnedStateHash = 0x1d6aa347c5a10776ull;

class Determinism : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<testsupport::Harness>();
        dir = harness->writableDir();
        glue::testing::setAssetRoot(POLYBLOCK_ASSETS_DIR);
        engine::FileUtils::getInstance()->addSearchPath("res", false);
    }
    void TearDown() override { harness.reset(); }

    // A returning player's round: play, three drags from the tray, the pause dialog and back.
    std::string script() {
        engine::Node* home = engine::LayoutLoader::createNode("Scene_Home.csb");
        engine::LayoutLoader::layoutToSize(home, engine::Size(720, 1280));
        const engine::Vec2 play =
            testsupport::Harness::worldCenter(testsupport::Harness::find(home, "Home_Button_Play"));
        std::ostringstream s;
        s << "125 down " << play.x << " " << play.y << "\n126 up " << play.x << " " << play.y << "\n";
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
        std::filesystem::remove_all(data);
        std::filesystem::copy(saved, data, std::filesystem::copy_options::recursive);
        std::ofstream(dir + "input.txt") << script();
        const std::string cmd =
            std::string(POLYBLOCK_PROGRAM) + " --headless --assets " + POLYBLOCK_ASSETS_DIR + " --data-dir " +
            data + " --seed 11 --clock 1767225600 --frames 330 --input " + dir + "input.txt --state " + dir +
            "state.json --screenshot " + dir + "shot.png 2>/dev/null";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        return {robustness::readAll(dir + "state.json"), robustness::readAll(dir + "shot.png")};
    }

    std::unique_ptr<testsupport::Harness> harness;
    std::string dir;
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
