// A returning player's session played by the desktop program from an input script: the home
// screen, a round, the pause dialog, home again and back to the same round.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <rapidjson/document.h>

#include "engine/engine.h"
#include "support/Harness.h"
#include "support/PlayerSave.h"
#include "support/ProgramLaunch.h"
#include "support/ScriptTaps.h"

namespace {

using testsupport::scriptTap;

class HeadlessScript : public testsupport::ProgramTest<> {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        saved = dir + "saved/";
        data = dir + "data/";
        writeSave(false);
    }

    // A returning player (the tutorial is behind them); with `lostRound`, a saved round that
    // ends as soon as it is back.
    void writeSave(bool lostRound) {
        testsupport::PlayerSave save;  // a best of 5120
        save.round = lostRound ? testsupport::SavedRound::Lost : testsupport::SavedRound::None;
        ASSERT_TRUE(testsupport::writePlayerSave(saved, save, dir));
    }

    // Each run starts from the prepared save files, as a fresh launch of the same install.
    rapidjson::Document run(const std::string& script, int frames) {
        testsupport::copySave(saved, data);
        testsupport::HeadlessLaunch launch(data, 3, frames);
        launch.input = dir + "input.txt";
        launch.state = dir + "state.json";
        std::ofstream(launch.input) << script;
        EXPECT_TRUE(launch.run()) << launch.commandLine();
        rapidjson::Document d;
        d.Parse(testsupport::readFile(launch.state).c_str());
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
    std::string saved;
    std::string data;
};

TEST_F(HeadlessScript, HomeRoundPauseHomeAndBackToTheSavedRound) {
    const engine::Vec2 play = testsupport::layoutCentre("Scene_Home.csb", "Home_Button_Play");
    const engine::Vec2 home = testsupport::layoutCentre("Scene_Pause.csb", "Sprite_8/Pause_Home");
    const std::string toRound = scriptTap(125, play);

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

    rapidjson::Document back = run(toPause + scriptTap(245, home) + scriptTap(270, play), 330);
    EXPECT_STREQ(back["game"]["screens"]["screen"].GetString(), "main");
    EXPECT_EQ(back["game"]["screens"]["dialogs"].Size(), 0u);
    EXPECT_EQ(tracked(back, "home_click"), 1);
    EXPECT_EQ(trayShapes(back), tray);  // the saved tray, not a new deal
}

TEST_F(HeadlessScript, ALostRoundEndsOnTheResultScreenAndPlaysAgain) {
    writeSave(true);
    const engine::Vec2 play = testsupport::layoutCentre("Scene_Home.csb", "Home_Button_Play");
    const engine::Vec2 again = testsupport::layoutCentre("Scene_Win.csb", "bg/win_button_play");
    const std::string toRound = scriptTap(125, play);

    // The restored tray fits nowhere: the board greys, no revive (no video), the result counts up.
    rapidjson::Document result = run(toRound, 560);
    ASSERT_EQ(result["game"]["screens"]["dialogs"].Size(), 1u);
    EXPECT_STREQ(result["game"]["screens"]["dialogs"][0].GetString(), "result");
    EXPECT_EQ(result["game"]["screens"]["result"]["shownScore"].GetInt(), 2860);
    EXPECT_EQ(result["game"]["screens"]["result"]["shownBest"].GetInt(), 5120);
    EXPECT_TRUE(result["game"]["puzzle"]["isGameOver"].GetBool());

    rapidjson::Document next = run(toRound + scriptTap(570, again), 620);
    EXPECT_EQ(next["game"]["screens"]["dialogs"].Size(), 0u);
    EXPECT_FALSE(next["game"]["puzzle"]["isGameOver"].GetBool());
    EXPECT_EQ(next["game"]["puzzle"]["score"].GetInt(), 0);
    int pieces = 0;
    for (int s : trayShapes(next)) pieces += s >= 0;
    EXPECT_EQ(pieces, 3);
    EXPECT_EQ(tracked(next, "game_over_play"), 1);
}

}  // namespace
