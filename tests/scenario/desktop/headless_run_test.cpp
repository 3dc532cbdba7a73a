// The headless mode end to end: an input script's touches reach a button, the screenshot is a
// PNG of the frame size, and the state dump holds the tree, host calls, settings and sections.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>

#include "Runner.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/debug/StateReport.h"
#include "engine/host/HostCalls.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "support/Harness.h"

namespace desktop {
namespace {

using testsupport::Harness;

// Runs the headless mode inside the test process and, once, as the built executable. The fixture
// writes an input script and optional host answers to a scratch folder, then calls runHeadless
// with a factory that builds a game of one button. The tests read back the PNG, the JSON dump and
// the globals below. Those globals carry choices into the game, which is only built during the
// run, and bring counts out of it, so a test sets the choices before run() and checks the counts
// after it.
std::vector<int> g_events;
int g_clicks = 0;
int g_backgrounds = 0;
engine::ResolutionPolicy g_policy = engine::ResolutionPolicy::FIXED_WIDTH;
bool g_toast = false;

// A game of one button: a 200 x 100 button centred in the visible area.
class ButtonApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto* director = engine::Director::getInstance();
        director->getOpenGLView()->setDesignResolutionSize(720, 1280, g_policy);
        // The dump test expects this call as the first entry of hostCalls, so nothing that calls
        // the host should be put ahead of it here.
        engine::callHost({"HostBridge", "getConfig", "(I)Ljava/lang/String;", {6}});
        engine::UserDefault::getInstance()->setIntegerForKey("launch_times", 1);
        if (g_toast) engine::callHost({"HostBridge", "toast", "(Ljava/lang/String;)V", {std::string("Hello")}});
        auto* scene = engine::Scene::create();
        auto* bg = engine::ui::Layout::create();
        bg->setName("bg");
        bg->setBackGroundColor(engine::Color3B(0, 0, 255));
        bg->setContentSize(director->getVisibleSize());
        bg->setPosition(director->getVisibleOrigin());
        scene->addChild(bg);
        auto* b = engine::ui::Button::create();
        b->setName("btn");
        b->setContentSize(engine::Size(200, 100));
        b->setPosition(engine::Vec2(360, 640));
        // Kept as plain numbers so that a whole gesture can be compared as one list: 0 is the
        // press, 1 a move, 2 a release inside and 3 a cancel.
        b->addTouchEventListener([](engine::Ref*, engine::ui::Widget::TouchEventType t) {
            g_events.push_back(static_cast<int>(t));
        });
        // Counted apart from the touch events, which lets a test show that a cancelled press makes
        // no click.
        b->addClickEventListener([](engine::Ref*) { ++g_clicks; });
        bg->addChild(b);
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        ++g_backgrounds;
        engine::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override { engine::Director::getInstance()->startAnimation(); }
};

std::string write(const std::string& path, const std::string& text) {
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before its path is handed on.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Width and height from a PNG's header, or {0, 0} when the file is no PNG.
std::pair<int, int> pngSize(const std::string& path) {
    std::string d = readAll(path);
    // The size test comes first because the other checks and the reads below reach up to byte 23:
    // an 8-byte signature, the chunk's length and type, then two 4-byte numbers.
    if (d.size() < 24 || d.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || d.compare(12, 4, "IHDR") != 0) return {0, 0};
    // PNG numbers have the high byte first: 00 00 02 D0 gives 2 * 256 + 208 = 720. Without the
    // casts a byte above 127 could be negative and spoil the bytes above it.
    auto be = [&](size_t at) {
        return (static_cast<unsigned char>(d[at]) << 24) | (static_cast<unsigned char>(d[at + 1]) << 16) |
               (static_cast<unsigned char>(d[at + 2]) << 8) | static_cast<unsigned char>(d[at + 3]);
    };
    return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

// Searches depth first, a node before its children, and returns the first match or nullptr. The
// result points into the parsed document, so it is good only while that document lives. Every node
// needs a children array, even an empty one, because it is read unchecked.
const rapidjson::Value* findNode(const rapidjson::Value& node, const char* name) {
    if (node.HasMember("name") && std::string(node["name"].GetString()) == name) return &node;
    for (const auto& c : node["children"].GetArray())
        if (const auto* found = findNode(c, name)) return found;
    return nullptr;
}

struct HeadlessFixture : ::testing::Test {
    void SetUp() override {
        // The globals outlive a test, so each one starts from the same values whatever ran before
        // it.
        g_events.clear();
        g_clicks = 0;
        g_backgrounds = 0;
        g_policy = engine::ResolutionPolicy::FIXED_WIDTH;
        g_toast = false;
        // Sections registered this way appear under "game" in the dump, where the dump test looks
        // for the 42.
        engine::registerStateSection("test", [](rapidjson::Value& out, rapidjson::Document::AllocatorType& a) {
            out.AddMember("answer", 42, a);
        });
    }
    void TearDown() override {
        engine::unregisterStateSection("test");
        engine::setHostBackend(nullptr);
        // The fixture owns the game its factory made. After a run that failed before building one
        // this is nullptr, and deleting that does nothing.
        delete app;
    }
    // Returns the exit code of runHeadless: 0 for a finished run, 2 for a script it cannot read.
    // An empty hostJson leaves the host file unset. Each call overwrites the same files and the
    // app pointer, so a test that runs twice has to delete the first game in between.
    int run(const std::string& script, const std::string& hostJson, int frames) {
        Options o;
        o.headless = true;
        o.assetsDir = POLYBLOCK_ASSETS_DIR;
        o.dataDir = h.writableDir() + "/data";
        o.clock = 1767225600;
        o.seed = 7;
        o.inputFile = write(h.writableDir() + "/input.txt", script);
        if (!hostJson.empty()) o.hostFile = write(h.writableDir() + "/host.json", hostJson);
        o.frames = frames;
        o.screenshot = h.writableDir() + "/shot.png";
        o.state = h.writableDir() + "/state.json";
        return runHeadless(o, [this] { app = new ButtonApp(); });
    }
    Harness h;
    ButtonApp* app = nullptr;
};

TEST_F(HeadlessFixture, ScriptedTouchesReachTheButton) {
    // the tap ends inside; the second press slides off and is cancelled
    ASSERT_EQ(run("2 down 360 640\n4 up 370 650\n6 down 360 640\n8 move 360 900\n9 up 360 900\n", "", 12), 0);
    // The button covers 590 to 690 in height, so the release at 650 is inside (0, 2) and the one
    // at 900 is outside (0, 1, 3).
    EXPECT_EQ(g_events, (std::vector<int>{0, 2, 0, 1, 3}));
    EXPECT_EQ(g_clicks, 1);
}

TEST_F(HeadlessFixture, TouchesAreMeasuredFromTheVisibleOrigin) {
    // a 3:4 frame cropping the 720 x 1280 design shows 720 x 960 points from 160 points up,
    // so the button at (360, 640) of the scene is at (360, 480) for the script
    g_policy = engine::ResolutionPolicy::NO_BORDER;
    ASSERT_EQ(run("1 down 360 640\n2 up 360 640\n3 down 360 480\n4 up 360 480\n",
                  R"({"config": {"4": "600", "5": "800"}})", 6),
              0);
    // A 600 x 800 frame needs scale 600 / 720 to be covered in width, which shows 800 / 0.8333 =
    // 960 of the 1280 points; half of the 320 cut off lies below.
    ASSERT_FLOAT_EQ(engine::Director::getInstance()->getVisibleOrigin().y, 160);
    EXPECT_EQ(g_events, (std::vector<int>{0, 2}));
    EXPECT_EQ(g_clicks, 1);
}

TEST_F(HeadlessFixture, WritesAScreenshotOfTheFrameSizeAndAStateDump) {
    ASSERT_EQ(run("0 background\n1 background\n3 foreground\n", R"({"config": {"4": "360", "5": "640"}, "missing": ["x"]})", 5), 0);
    // the second background in a row is no trip; the end of the run saves as a quit does
    EXPECT_EQ(g_backgrounds, 2);
    EXPECT_EQ(pngSize(h.writableDir() + "/shot.png"), std::make_pair(360, 640));
    engine::Image shot;
    ASSERT_TRUE(shot.loadFile(h.writableDir() + "/shot.png"));
    // At half scale the button covers columns 130 to 230 and rows 295 to 345, so row 100 is clear
    // of it.
    const uint8_t* centre = shot.pixel(180, 100);  // the blue background, off the button
    EXPECT_EQ(centre[2], 255);
    EXPECT_EQ(centre[0], 0);

    rapidjson::Document d;
    std::string text = readAll(h.writableDir() + "/state.json");
    d.Parse(text.c_str());
    ASSERT_FALSE(d.HasParseError()) << text.substr(0, 200);
    EXPECT_EQ(d["frame"].GetInt(), 5);
    // The root is a plain Scene; the type reported is that of the layout added to it.
    EXPECT_STREQ(d["scene"].GetString(), "engine::ui::Layout");
    const rapidjson::Value* btn = findNode(d["tree"], "btn");
    ASSERT_NE(btn, nullptr);
    EXPECT_STREQ((*btn)["type"].GetString(), "Button");
    EXPECT_FLOAT_EQ((*btn)["position"][0].GetFloat(), 360);
    EXPECT_FLOAT_EQ((*btn)["position"][1].GetFloat(), 640);
    EXPECT_TRUE((*btn)["visible"].GetBool());
    EXPECT_TRUE((*btn)["touchEnabled"].GetBool());
    ASSERT_TRUE(d["hostCalls"].IsArray());
    ASSERT_GE(d["hostCalls"].Size(), 1u);
    EXPECT_STREQ(d["hostCalls"][0]["method"].GetString(), "getConfig");
    EXPECT_STREQ(d["hostCalls"][0]["signature"].GetString(), "(I)Ljava/lang/String;");
    EXPECT_EQ(d["hostCalls"][0]["args"][0].GetInt(), 6);
    EXPECT_EQ(d["settings"]["launch_times"].GetInt(), 1);
    EXPECT_EQ(d["game"]["test"]["answer"].GetInt(), 42);
}

TEST_F(HeadlessFixture, AToastShowsOverTheGameForTwoSeconds) {
    g_toast = true;
    auto shown = [&](int frames) {
        EXPECT_EQ(run("", "", frames), 0);
        engine::Image shot;
        EXPECT_TRUE(shot.loadFile(h.writableDir() + "/shot.png"));
        // This is row 1108, while the button ends at 690, so only the toast can change the blue
        // here.
        const uint8_t* p = shot.pixel(360, 1280 - 172);  // inside the toast's panel
        return !(p[0] == 0 && p[1] == 0 && p[2] == 255);
    };
    EXPECT_TRUE(shown(60));
    // The next run stores a new game in the same pointer, which would leak this one. Clearing it
    // keeps TearDown from deleting it twice if that run builds none.
    delete app;
    app = nullptr;
    EXPECT_FALSE(shown(130));
}

TEST_F(HeadlessFixture, BadInputFailsWithoutRunning) {
    EXPECT_EQ(run("1 jump\n", "", 3), 2);
    // Still nullptr, so the script was refused before the factory was called.
    EXPECT_EQ(app, nullptr);
}

TEST(HeadlessProgram, TheBuiltProgramWritesAPngAndAStateFile) {
    Harness h;
    std::string shot = h.writableDir() + "/program.png", state = h.writableDir() + "/program.json";
    auto q = [](const std::string& s) { return "'" + s + "'"; };  // paths may hold spaces
    std::string cmd = q(POLYBLOCK_PROGRAM) + " --headless --assets " + q(POLYBLOCK_ASSETS_DIR) + " --data-dir " +
                      q(h.writableDir() + "/data") + " --seed 1 --clock 1767225600 --frames 3" + " --screenshot " +
                      q(shot) + " --state " + q(state) + " 2>/dev/null";
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, so a normal exit is checked before the
    // code is taken out of it.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(pngSize(shot), std::make_pair(720, 1280));
    rapidjson::Document d;
    std::string text = readAll(state);
    d.Parse(text.c_str());
    ASSERT_FALSE(d.HasParseError());
    EXPECT_EQ(d["frame"].GetInt(), 3);
    EXPECT_TRUE(d["tree"].IsObject());
    EXPECT_TRUE(d["hostCalls"].IsArray());
    EXPECT_TRUE(d["settings"].IsObject());
    EXPECT_TRUE(d["game"].IsObject());

    // a bad command line is refused
    status = std::system((q(POLYBLOCK_PROGRAM) + " --headless --frames x 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace desktop
