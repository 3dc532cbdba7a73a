// The tutorial and the props played by the desktop program from input scripts, as a new player's
// first launch would go: loading screen, step 0, step 1 with the spin, the end with the daily
// gift and normal play; both steps skipped; spin mode in use. Screenshots go to the build folder.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Harness.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class HeadlessTutorial : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<testsupport::Harness>();
        data = harness->writableDir() + "data/";
        std::filesystem::create_directories(data);
    }

    // Runs `frames` frames of the script on this test's data directory (a new player unless a
    // run before left a save), writing the state and, when named, a screenshot.
    rapidjson::Document run(const std::string& script, int frames, const std::string& shot = "",
                            const std::string& hostJson = "{\"rewardAd\": false}") {
        const std::string state = harness->writableDir() + "state.json";
        const std::string host = harness->writableDir() + "host.json";
        std::ofstream(host) << hostJson;
        std::string cmd = std::string(POLYBLOCK_PROGRAM) + " --headless --assets " + POLYBLOCK_ASSETS_DIR +
                          " --data-dir " + data + " --seed 5 --clock 1767225600 --frames " +
                          std::to_string(frames) + " --host " + host + " --input " +
                          std::string(FEATURE_SCRIPTS_DIR) + "/" + script + " --state " + state;
        if (!shot.empty()) cmd += " --screenshot " + std::string(POLYBLOCK_BINARY_DIR) + "/" + shot;
        cmd += " 2>/dev/null >/dev/null";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        rapidjson::Document d;
        d.Parse(readAll(state).c_str());
        EXPECT_TRUE(d.IsObject()) << cmd;
        return d;
    }

    // The launch reaches the main puzzle only through the real loading screen.
    static bool onPuzzle(const rapidjson::Document& d) {
        return d.IsObject() && d.HasMember("game") && d["game"].HasMember("puzzle") &&
               d["game"]["puzzle"]["active"].GetBool();
    }

    static const rapidjson::Value& features(const rapidjson::Document& d) { return d["game"]["features"]; }
    static const rapidjson::Value& puzzle(const rapidjson::Document& d) { return d["game"]["puzzle"]; }
    static int trayCount(const rapidjson::Document& d) {
        int n = 0;
        for (const auto& slot : puzzle(d)["tray"].GetArray()) n += slot["shape"].GetInt() >= 0;
        return n;
    }
    static bool tracked(const rapidjson::Document& d, const std::string& event) {
        for (const auto& call : d["hostCalls"].GetArray())
            if (std::string(call["method"].GetString()) == "track" && call["args"].Size() > 0 &&
                call["args"][0].IsString() && event == call["args"][0].GetString())
                return true;
        return false;
    }

    std::unique_ptr<testsupport::Harness> harness;
    std::string data;
};

TEST_F(HeadlessTutorial, FirstLaunchPlaysThroughBothStepsToNormalPlay) {
    {  // step 0 shown: the guide over the board, the square in the middle slot
        const rapidjson::Document d = run("tutorial_played.input", 190, "tutorial_step0.png");
        ASSERT_TRUE(onPuzzle(d)) << "the loading screen did not open the main puzzle";
        ASSERT_TRUE(d["game"].HasMember("features"));
        const auto& t = features(d)["tutorial"];
        EXPECT_EQ(t["teachIndex"].GetInt(), 0);
        EXPECT_TRUE(t["mask"].GetBool());
        EXPECT_TRUE(t["hand"].GetBool());
        EXPECT_TRUE(t["box"].GetBool());
        EXPECT_EQ(puzzle(d)["tray"][1]["shape"].GetInt(), 17);
        EXPECT_EQ(trayCount(d), 1);
    }
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    {  // step 1 after the spin press: spin mode on, the tap hint on the piece
        const rapidjson::Document d = run("tutorial_played.input", 310, "tutorial_step1.png");
        const auto& t = features(d)["tutorial"];
        EXPECT_EQ(t["teachIndex"].GetInt(), 1);
        EXPECT_EQ(t["subStep"].GetInt(), 1);
        EXPECT_TRUE(t["tapHint"].GetBool());
        EXPECT_TRUE(features(d)["props"]["spinMode"].GetBool());
        EXPECT_EQ(features(d)["props"]["spinCount"].GetInt(), 1);
        EXPECT_EQ(puzzle(d)["tray"][1]["shape"].GetInt(), 5);
        EXPECT_TRUE(tracked(d, "guide_place_1"));
    }
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    {  // the whole script: the turn, the drop on (4, 4), the end with the gift, a normal drop
        const rapidjson::Document d = run("tutorial_played.input", 480, "tutorial_done.png");
        const auto& t = features(d)["tutorial"];
        EXPECT_EQ(t["teachIndex"].GetInt(), 4);
        EXPECT_FALSE(t["mask"].GetBool());
        EXPECT_TRUE(tracked(d, "guide_place_2"));
        EXPECT_TRUE(tracked(d, "guide_complete"));
        EXPECT_FALSE(features(d)["props"]["spinMode"].GetBool());
        EXPECT_EQ(features(d)["props"]["spinCount"].GetInt(), 1);  // the lesson's spin used, the gift given
        EXPECT_EQ(trayCount(d), 2);                                // one piece of the normal deal placed
        EXPECT_GT(puzzle(d)["score"].GetInt(), 0);
        EXPECT_FALSE(puzzle(d)["isGameOver"].GetBool());
        int progress = 0;
        for (const auto& q : features(d)["quests"].GetArray()) progress += q["progress"].GetInt();
        EXPECT_GT(progress, 0);  // the gift counted for the quests
    }
}

TEST_F(HeadlessTutorial, BothStepsSkipped) {
    const rapidjson::Document d = run("tutorial_skipped.input", 300);
    ASSERT_TRUE(onPuzzle(d)) << "the loading screen did not open the main puzzle";
    const auto& t = features(d)["tutorial"];
    EXPECT_EQ(t["teachIndex"].GetInt(), 4);
    EXPECT_TRUE(tracked(d, "guide_skip_1"));
    EXPECT_TRUE(tracked(d, "guide_skip_2"));
    EXPECT_EQ(features(d)["props"]["spinCount"].GetInt(), 0);
    EXPECT_EQ(trayCount(d), 3);
    EXPECT_EQ(puzzle(d)["score"].GetInt(), 0);
    for (const auto& id : puzzle(d)["board"].GetArray())
        for (const auto& v : id.GetArray()) EXPECT_EQ(v.GetInt(), 0);
}

TEST_F(HeadlessTutorial, APropVideoThenSpinModeAndATurn) {
    const rapidjson::Document d =
        run("props_in_use.input", 530, "props_in_use.png", "{\"rewardAd\": true, \"rewardWatched\": true}");
    ASSERT_TRUE(onPuzzle(d)) << "the loading screen did not open the main puzzle";
    const auto& p = features(d)["props"];
    EXPECT_EQ(features(d)["tutorial"]["teachIndex"].GetInt(), 4);
    EXPECT_TRUE(tracked(d, "video_shown_to_tips"));
    EXPECT_TRUE(tracked(d, "video_shown_to_spin_success"));
    EXPECT_EQ(p["spinCount"].GetInt(), 1);
    EXPECT_EQ(p["diamondCollectedCount"].GetInt(), 2);  // the lesson's spin counted one, the video another
    EXPECT_TRUE(p["spinMode"].GetBool());
    EXPECT_EQ(p["slotAngles"][0].GetInt(), 90);
    EXPECT_EQ(puzzle(d)["tray"][0]["angle"].GetInt(), 90);
}

}  // namespace
