// The desktop program's stand-ins for the leaderboard services, played from input scripts: a
// player signs in to the server the program runs itself, opens the leaderboard from the pause
// dialog and sees the best scores with their own marked; the back key closes it; an
// achievement shows a banner once.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>

#include "Storage.h"
#include "engine/engine.h"
#include "engine/ui/LayoutLoader.h"
#include "state/EngineGlueTesting.h"
#include "state/Encoding.h"
#include "support/Harness.h"
#include "support/PlayerSave.h"

namespace {

// A file that cannot be opened reads as an empty string, so a run that leaves no state file shows
// up as a failed parse in run().
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// "me" is JSON text held inside a JSON string, hence the escaped quotes. The first test compares
// the stored profile with this text character by character, so its spacing matters.
const char* const kHost = R"({"remote": {"free_version": true, "leaderboard": "fb"}, "signedIn": true,
  "me": "{\"id\": \"p1\", \"name\": \"Ada\"}"})";

// The harness in this process only prepares files and works out button positions. The program
// under test is a separate process, and the two meet through files under dir: the save, host.json,
// input.txt, state.json and log.txt.
class DesktopLeaderboard : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<testsupport::Harness>();
        dir = harness->writableDir();
        // Keeps its trailing slash because file names are appended to it directly.
        data = dir + "/data/";
        std::filesystem::create_directories(data);
        glue::testing::setAssetRoot(POLYBLOCK_ASSETS_DIR);
        engine::FileUtils::getInstance()->addSearchPath("res", false);
        // A returning player with a best of 5120.
        ASSERT_TRUE(testsupport::writePlayerSave(data, {}, harness->writableDir()));
        std::ofstream(dir + "/host.json") << kHost;
    }

    // Taps are aimed from the layout files, so moving a button does not break the scripts. A
    // missing layout or node records a failure and gives the origin.
    engine::Vec2 centreOf(const std::string& layout, const std::string& path) {
        engine::Node* root = engine::LayoutLoader::createNode(layout);
        EXPECT_NE(root, nullptr);
        if (!root) return {};
        // Has to come before the conversion below, since world positions depend on the size the
        // root was laid out to.
        engine::LayoutLoader::layoutToSize(root, engine::Size(720, 1280));
        engine::Node* node = testsupport::Harness::find(root, path);
        EXPECT_NE(node, nullptr) << path;
        if (!node) return {};
        return node->convertToWorldSpace(engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
    // Presses in one frame and releases in the next: frame 125 gives "125 down x y" and "126 up x
    // y". The closing newline lets scripts be joined with +.
    static std::string tap(int frame, engine::Vec2 p) {
        std::ostringstream s;
        s << frame << " down " << p.x << " " << p.y << "\n" << frame + 1 << " up " << p.x << " " << p.y << "\n";
        return s.str();
    }

    // Blocks until the program has exited, so its state, log and data files can be read as soon as
    // this returns. The fixed seed and frame count make a run repeatable.
    rapidjson::Document run(const std::string& script, int frames, const std::string& screenshot = "") {
        std::ofstream(dir + "/input.txt") << script;
        const std::string cmd = std::string(POLYBLOCK_PROGRAM) + " --headless --assets " + POLYBLOCK_ASSETS_DIR +
                                " --data-dir " + data + " --host " + dir + "/host.json --seed 3 --frames " +
                                std::to_string(frames) + " --input " + dir + "/input.txt --state " + dir +
                                "/state.json" + (screenshot.empty() ? "" : " --screenshot " + screenshot) +
                                " 2>" + dir + "/log.txt";
        // The result is a wait status, not an exit code: a program killed by a signal must fail
        // too, so WIFEXITED is tested before the code is read.
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n" << readAll(dir + "/log.txt");
        rapidjson::Document d;
        d.Parse(readAll(dir + "/state.json").c_str());
        EXPECT_TRUE(d.IsObject());
        return d;
    }

    // Home, a round, the pause dialog, its leaderboard button.
    std::string toLeaderboard() {
        // The frames rise through the script: play at 125 to 126, back at 200 to open the pause
        // dialog, the ranking button at 245 to 246. The gaps give each screen time to appear.
        return tap(125, centreOf("Scene_Home.csb", "Home_Button_Play")) + "200 key back\n" +
               tap(245, centreOf("Scene_Pause.csb", "Sprite_8/btn_ranking"));
    }

    std::unique_ptr<testsupport::Harness> harness;
    std::string dir, data;
};

// The player's 5120 falls between the seeded 9000 and 3000, so the middle row proves both the
// sorting and the merging of the player's own score.
TEST_F(DesktopLeaderboard, SignsInToItsOwnServerAndShowsTheBestScoresWithThePlayersOwnMarked) {
    // Two other players of this machine's board.
    std::ofstream(data + "playgames.json")
        << R"({"leaderboards": {"全球排行": {"p2": {"name": "Bo", "best": 9000}, "p3": {"name": "Cy", "best": 3000}}}})";
    // POLYBLOCK_SHOT may name a picture file to save; when it is unset the empty string makes
    // run() leave out --screenshot.
    const auto d = run(toLeaderboard(), 300, std::getenv("POLYBLOCK_SHOT") ? std::getenv("POLYBLOCK_SHOT") : "");

    const auto& pg = d["game"]["playGames"];
    ASSERT_TRUE(pg["boardShowing"].GetBool());
    ASSERT_EQ(pg["rows"].Size(), 3u);
    EXPECT_STREQ(pg["rows"][0]["name"].GetString(), "Bo");
    EXPECT_STREQ(pg["rows"][1]["name"].GetString(), "Ada");
    EXPECT_EQ(pg["rows"][1]["score"].GetInt64(), 5120);
    EXPECT_TRUE(pg["rows"][1]["mine"].GetBool());
    EXPECT_FALSE(pg["rows"][0]["mine"].GetBool());
    // The seeded file held only p2 and p3, so finding 5120 shows that the program wrote the
    // player's score to it.
    EXPECT_NE(readAll(data + "playgames.json").find("5120"), std::string::npos);

    // Sign-in worked out of the box: no failure toast, the profile is on the server's disk.
    for (const auto& call : d["hostCalls"].GetArray())
        EXPECT_STRNE(call["method"].GetString(), "toast") << call["args"][0].GetString();
    std::string error;
    auto store = pbserver::openSqliteStorage(data + "leaderboard.sqlite", &error);
    ASSERT_TRUE(store) << error;
    const auto id = store->playerId({"", "", "facebook", "p1"});
    ASSERT_TRUE(id);
    std::string profile;
    // The server keeps the profile as Base64, so it is decoded before being compared with the "me"
    // text.
    ASSERT_TRUE(encoding::base64Decode(store->value(*id, "user_info").value_or(""), profile));
    EXPECT_EQ(profile, R"({"id": "p1", "name": "Ada"})");
}

// The back key at 300 is the same key that opened the pause dialog at 200. It must be used up by
// the board, leaving exactly one dialog open.
TEST_F(DesktopLeaderboard, TheBackKeyClosesTheBoardAndNotThePauseDialog) {
    const auto d = run(toLeaderboard() + "300 key back\n", 330);
    EXPECT_FALSE(d["game"]["playGames"]["boardShowing"].GetBool());
    ASSERT_EQ(d["game"]["screens"]["dialogs"].Size(), 1u);
    EXPECT_STREQ(d["game"]["screens"]["dialogs"][0].GetString(), "pause");
}

}  // namespace
