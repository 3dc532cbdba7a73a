// A returning player's session played by the desktop program from an input script: the home
// screen, a round, the pause dialog, home again and back to the same round.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>

#include "engine/engine.h"
#include "engine/ui/LayoutLoader.h"
#include "state/EngineGlueTesting.h"
#include "support/Harness.h"
#include "support/PlayerSave.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class HeadlessScript : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<testsupport::Harness>();
        saved = harness->writableDir() + "/saved/";
        data = harness->writableDir() + "/data/";
        std::filesystem::create_directories(saved);
        glue::testing::setAssetRoot(POLYBLOCK_ASSETS_DIR);
        engine::FileUtils::getInstance()->addSearchPath("res", false);
        writeSave(false);
    }

    // A returning player (the tutorial is behind them); with `lostRound`, a saved round that
    // ends as soon as it is back.
    void writeSave(bool lostRound) {
        testsupport::PlayerSave save;  // a best of 5120
        save.round = lostRound ? testsupport::SavedRound::Lost : testsupport::SavedRound::None;
        ASSERT_TRUE(testsupport::writePlayerSave(saved, save, harness->writableDir()));
    }
    void TearDown() override { harness.reset(); }

    // The middle of a layout child, laid out on the 720 x 1280 screen, in design points.
    engine::Vec2 centreOf(const std::string& layout, const std::string& path) {
        engine::Node* root = engine::LayoutLoader::createNode(layout);
        EXPECT_NE(root, nullptr);
        if (!root) return {};
        engine::LayoutLoader::layoutToSize(root, engine::Size(720, 1280));
        engine::Node* node = testsupport::Harness::find(root, path);
        EXPECT_NE(node, nullptr) << path;
        if (!node) return {};
        return node->convertToWorldSpace(engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }

    // Each run starts from the prepared save files, as a fresh launch of the same install.
    rapidjson::Document run(const std::string& script, int frames) {
        testsupport::copySave(saved, data);
        const std::string input = harness->writableDir() + "/input.txt";
        const std::string state = harness->writableDir() + "/state.json";
        std::ofstream(input) << script;
        const std::string cmd = std::string(POLYBLOCK_PROGRAM) + " --headless --assets " + POLYBLOCK_ASSETS_DIR +
                                " --data-dir " + data + " --seed 3 --clock 1767225600 --frames " +
                                std::to_string(frames) + " --input " + input + " --state " + state + " 2>/dev/null";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        rapidjson::Document d;
        d.Parse(readAll(state).c_str());
        EXPECT_TRUE(d.IsObject());
        return d;
    }

    static std::vector<int> trayShapes(const rapidjson::Document& d) {
        std::vector<int> shapes;
        for (const auto& slot : d["game"]["puzzle"]["tray"].GetArray()) shapes.push_back(slot["shape"].GetInt());
        return shapes;
    }
    static int tracked(const rapidjson::Document& d, const std::string& event) {
        int n = 0;
        for (const auto& call : d["hostCalls"].GetArray())
            n += std::string(call["method"].GetString()) == "track" && call["args"].Size() == 1 &&
                 call["args"][0].IsString() && call["args"][0].GetString() == event;
        return n;
    }
    static std::string tap(int frame, engine::Vec2 p) {
        std::ostringstream s;
        s << frame << " down " << p.x << " " << p.y << "\n" << frame + 1 << " up " << p.x << " " << p.y << "\n";
        return s.str();
    }

    std::unique_ptr<testsupport::Harness> harness;
    std::string saved;
    std::string data;
};

TEST_F(HeadlessScript, HomeRoundPauseHomeAndBackToTheSavedRound) {
    const engine::Vec2 play = centreOf("Scene_Home.csb", "Home_Button_Play");
    const engine::Vec2 home = centreOf("Scene_Pause.csb", "Sprite_8/Pause_Home");
    const std::string toRound = tap(125, play);

    rapidjson::Document atHome = run("", 122);
    EXPECT_STREQ(atHome["scene"].GetString(), "LayerHome");
    EXPECT_STREQ(atHome["game"]["screens"]["screen"].GetString(), "home");

    rapidjson::Document inRound = run(toRound, 180);
    ASSERT_STREQ(inRound["game"]["screens"]["screen"].GetString(), "main");
    const std::vector<int> tray = trayShapes(inRound);
    int pieces = 0;
    for (int s : tray) pieces += s >= 0;
    EXPECT_EQ(pieces, 3);

    const std::string toPause = toRound + "200 key back\n";
    rapidjson::Document paused = run(toPause, 240);
    ASSERT_EQ(paused["game"]["screens"]["dialogs"].Size(), 1u);
    EXPECT_STREQ(paused["game"]["screens"]["dialogs"][0].GetString(), "pause");
    EXPECT_EQ(tracked(paused, "pause_click"), 1);

    rapidjson::Document back = run(toPause + tap(245, home) + tap(270, play), 330);
    EXPECT_STREQ(back["game"]["screens"]["screen"].GetString(), "main");
    EXPECT_EQ(back["game"]["screens"]["dialogs"].Size(), 0u);
    EXPECT_EQ(tracked(back, "home_click"), 1);
    EXPECT_EQ(trayShapes(back), tray);  // the saved tray, not a new deal
}

TEST_F(HeadlessScript, ALostRoundEndsOnTheResultScreenAndPlaysAgain) {
    writeSave(true);
    const engine::Vec2 play = centreOf("Scene_Home.csb", "Home_Button_Play");
    const engine::Vec2 again = centreOf("Scene_Win.csb", "bg/win_button_play");
    const std::string toRound = tap(125, play);

    // The restored tray fits nowhere: the board greys, no revive (no video), the result counts up.
    rapidjson::Document result = run(toRound, 560);
    ASSERT_EQ(result["game"]["screens"]["dialogs"].Size(), 1u);
    EXPECT_STREQ(result["game"]["screens"]["dialogs"][0].GetString(), "result");
    EXPECT_EQ(result["game"]["screens"]["result"]["shownScore"].GetInt(), 2860);
    EXPECT_EQ(result["game"]["screens"]["result"]["shownBest"].GetInt(), 5120);
    EXPECT_TRUE(result["game"]["puzzle"]["isGameOver"].GetBool());

    rapidjson::Document next = run(toRound + tap(570, again), 620);
    EXPECT_EQ(next["game"]["screens"]["dialogs"].Size(), 0u);
    EXPECT_FALSE(next["game"]["puzzle"]["isGameOver"].GetBool());
    EXPECT_EQ(next["game"]["puzzle"]["score"].GetInt(), 0);
    int pieces = 0;
    for (int s : trayShapes(next)) pieces += s >= 0;
    EXPECT_EQ(pieces, 3);
    EXPECT_EQ(tracked(next, "game_over_play"), 1);
}

}  // namespace
