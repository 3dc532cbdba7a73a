// The main screens as the desktop program draws them, compared with their golden pictures:
// home (phone and tablet), a round on each board, the pause dialog, the result screen and a
// splice level.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PlayerSave.h"
#include "engine/engine.h"
#include "support/Golden.h"
#include "support/Harness.h"
#include "support/ProgramLaunch.h"
#include "support/ScriptTaps.h"

namespace {

using robustness::Save;

// Writes each table row's save, host answers and input script into the test's folder, launches the
// headless program for a fixed number of frames and compares its last screenshot with a stored
// picture. The row supplies everything that differs between runs, so a new screen needs only a new
// row. The script is held as a function and built when the test runs. Both files must be written
// before the launch that is pointed at them.
struct Screen {
    const char* name;
    Save save;
    bool lostRound;  // the saved round cannot go on: it ends on the result screen
    const char* host;
    std::string (*script)();
    int frames;
};

std::string none() {
    return "";
}
std::string play() {
    return testsupport::scriptTapPlay();
}
std::string pause() {
    return play() + "200 key back\n";
}
std::string splice() {
    return testsupport::scriptTap(125, testsupport::layoutCentre("Scene_Home.csb", "Home_Button_Block_Play"));
}

const char* const kPhone = "{\"config\": {\"6\": \"en\"}}";
const char* const kSmallBoard = "{\"config\": {\"6\": \"en\"}, \"remote\": {\"mode_8x8\": true}}";
const char* const kTablet = "{\"config\": {\"6\": \"en\", \"4\": \"1536\", \"5\": \"2048\"}}";

// The name serves as both test name and golden name, so it must be unique and hold only letters,
// digits and underscores. The frame count must outlast the script: the pause row presses back at
// frame 200 and runs 240 frames.
const Screen kScreens[] = {
    {"home", Save::Returning, false, kPhone, none, 140},
    {"home_tablet", Save::Returning, false, kTablet, none, 140},
    {"round", Save::RoundInProgress, false, kPhone, play, 200},
    {"round_8x8", Save::RoundInProgress, false, kSmallBoard, play, 200},
    {"pause", Save::RoundInProgress, false, kPhone, pause, 240},
    {"result", Save::RoundInProgress, true, kPhone, play, 560},
    {"splice", Save::Returning, false, kPhone, splice, 220},
};

class GoldenScreens : public testsupport::ProgramTest<::testing::TestWithParam<Screen>> {};

TEST_P(GoldenScreens, LooksAsItsGolden) {
    const Screen& s = GetParam();
    const std::string data = dir + "data/";
    // Compares text, not pointers, so the save gets the 8x8 board only when the row's host is
    // exactly kSmallBoard.
    robustness::writeSave(s.save, std::string(s.host) == kSmallBoard, data, dir, s.lostRound);
    // The temporary stream closes at the end of the statement, which puts the whole file on disk
    // before the launch.
    std::ofstream(dir + "host.json") << s.host;
    std::ofstream(dir + "input.txt") << s.script();
    testsupport::HeadlessLaunch launch(data, 11, s.frames);
    launch.host = dir + "host.json";
    launch.input = dir + "input.txt";
    launch.screenshot = dir + "shot.png";
    ASSERT_TRUE(launch.run()) << launch.commandLine();
    EXPECT_TRUE(testsupport::matchesGolden(std::string("screen_") + s.name, launch.screenshot));
}

INSTANTIATE_TEST_SUITE_P(Screens, GoldenScreens, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
