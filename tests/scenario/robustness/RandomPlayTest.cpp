// Random play: the desktop program runs seeded random input scripts (taps on buttons and
// anywhere, drags from the tray, the back key, background and foreground, touches without
// their other half) from the saves and host answers a player may have: a new player, a
// returning one, one with a round in progress; both board sizes; a host without videos and
// one with every method missing. Each run must end normally, with no sanitizer report, and
// with something on the screen the player can still touch.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "PlayerSave.h"
#include "engine/engine.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "state/EngineGlueTesting.h"
#include "support/Harness.h"
#include "support/ProgramLaunch.h"

namespace {

// Every method the desktop host offers; a run with all of them missing checks this list
// against the calls it saw.
const char* const kHostMethods[] = {"closeBanner",
                                    "closeNativeBanner",
                                    "feedback",
                                    "getConfig",
                                    "getRemoteConfigBoolean",
                                    "getRemoteConfigInt",
                                    "getRemoteConfigString",
                                    "hasRewardAd",
                                    "isGoogleLogin",
                                    "isGoogleSupport",
                                    "isLogin",
                                    "loginGoogle",
                                    "me",
                                    "onQuit",
                                    "pauseGame",
                                    "rate",
                                    "showGoogleLeaderBoard",
                                    "showRewardAd",
                                    "silentLoginGoogle",
                                    "toast",
                                    "track",
                                    "trackEvent",
                                    "updateGoogleAchievement",
                                    "updateGoogleLeaderBoard"};

using robustness::Save;
using testsupport::readFile;
enum class Host { Normal, NoVideos, AllMissing };

struct Case {
    unsigned seed;
    Save save;
    bool board8x8;
    Host host;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    const char* save[] = {"NewPlayer", "Returning", "RoundInProgress"};
    const char* host[] = {"Host", "NoVideos", "AllMissing"};
    return "Seed" + std::to_string(c.seed) + "_" + save[static_cast<int>(c.save)] + "_" +
           (c.board8x8 ? "8x8_" : "10x10_") + host[static_cast<int>(c.host)];
}

// Where a finger finds something: the middle of every widget that takes touches in every
// layout, laid out on the phone's screen, and the tray slots of both boards.
struct Targets {
    std::vector<engine::Vec2> buttons;
    std::vector<engine::Vec2> tray;
};

void collectWidgets(engine::Node* node, std::vector<engine::Vec2>& out) {
    if (auto* w = dynamic_cast<engine::ui::Widget*>(node); w && w->isTouchEnabled())
        out.push_back(testsupport::Harness::worldCenter(node));
    for (engine::Node* c : node->getChildren()) collectWidgets(c, out);
}

Targets findTargets() {
    Targets t;
    engine::FileUtils::getInstance()->addSearchPath("res", false);
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(POLYBLOCK_ASSETS_DIR) + "/res")) {
        if (entry.path().extension() != ".csb") continue;
        engine::Node* root = engine::LayoutLoader::createNode(entry.path().filename().string());
        if (!root) continue;
        engine::LayoutLoader::layoutToSize(root, engine::Size(720, 1280));
        collectWidgets(root, t.buttons);
        for (const char* slot : {"Image_3/Node_1", "Image_3/Node_2", "Image_3/Node_3"})
            if (engine::Node* n = testsupport::Harness::find(root, slot))
                t.tray.push_back(n->convertToWorldSpace(engine::Vec2::ZERO));
    }
    return t;
}

// A random session from frame 0 to `frames`.
std::string randomScript(std::mt19937& rng, const Targets& targets, int frames) {
    std::ostringstream s;
    auto pick = [&](const std::vector<engine::Vec2>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
    };
    auto anywhere = [&] {
        return engine::Vec2(std::uniform_real_distribution<float>(0, 720)(rng),
                            std::uniform_real_distribution<float>(0, 1280)(rng));
    };
    auto at = [&](int frame, const char* what, engine::Vec2 p) {
        s << frame << " " << what << " " << p.x << " " << p.y << "\n";
    };
    std::uniform_int_distribution<int> gap(2, 24), roll(0, 99), shortSpan(1, 3);
    int f = std::uniform_int_distribution<int>(5, 40)(rng);
    while (f < frames - 40) {
        const int r = roll(rng);
        if (r < 40) {  // a button, on whichever screen has one there
            const engine::Vec2 p = pick(targets.buttons);
            at(f, "down", p);
            f += shortSpan(rng);
            at(f, "up", p);
        } else if (r < 52) {
            const engine::Vec2 p = anywhere();
            at(f, "down", p);
            f += shortSpan(rng);
            at(f, "up", p);
        } else if (r < 72) {  // a piece from the tray to somewhere on or off the board
            const engine::Vec2 from = pick(targets.tray);
            const engine::Vec2 to(std::uniform_real_distribution<float>(20, 700)(rng),
                                  std::uniform_real_distribution<float>(250, 1100)(rng));
            at(f, "down", from);
            const int moves = std::uniform_int_distribution<int>(2, 10)(rng);
            for (int i = 1; i <= moves; ++i) at(++f, "move", from + (to - from) * (float(i) / float(moves)));
            at(++f, "up", to);
        } else if (r < 80) {
            s << f << " key back\n";
        } else if (r < 86) {
            s << f << " background\n";
            f += std::uniform_int_distribution<int>(1, 30)(rng);
            s << f << " foreground\n";
        } else {  // half a touch: down alone, up alone or a move alone
            const char* half[] = {"down", "up", "move"};
            at(f, half[std::uniform_int_distribution<int>(0, 2)(rng)],
               roll(rng) < 50 ? pick(targets.buttons) : anywhere());
        }
        f += gap(rng);
    }
    return s.str();
}

// A node that a finger can use: it takes touches and it and all its parents are shown, with
// its middle on the screen.
bool touchable(const rapidjson::Value& node, bool shown) {
    const bool visible = shown && (!node.HasMember("visible") || node["visible"].GetBool());
    if (!visible) return false;
    if (node.HasMember("touchEnabled") && node["touchEnabled"].GetBool()) {
        const auto& p = node["position"];
        const float x = p[0].GetFloat(), y = p[1].GetFloat();
        if (x >= 0 && x <= 720 && y >= 0 && y <= 1280) return true;
    }
    if (node.HasMember("children"))
        for (const auto& c : node["children"].GetArray())
            if (touchable(c, visible)) return true;
    return false;
}

class RandomPlay : public testsupport::ProgramTest<::testing::TestWithParam<Case>> {
protected:
    std::string hostFile(const Case& c) {
        std::ostringstream s;
        s << "{\"config\": {\"6\": \"en\"}, \"remote\": {\"mode_8x8\": " << (c.board8x8 ? "true" : "false")
          << "}";
        if (c.host == Host::NoVideos) s << ", \"rewardAd\": false, \"rewardWatched\": false";
        if (c.host == Host::AllMissing) {
            s << ", \"missing\": [";
            for (size_t i = 0; i < std::size(kHostMethods); ++i)
                s << (i ? ", " : "") << '"' << kHostMethods[i] << '"';
            s << "]";
        }
        s << "}";
        return s.str();
    }
};

constexpr int kFrames = 420;

TEST_P(RandomPlay, EndsNormallyWithSomethingToTouch) {
    const Case c = GetParam();
    static const Targets targets = findTargets();
    ASSERT_FALSE(targets.buttons.empty());
    ASSERT_EQ(targets.tray.size(), 6u);  // three slots on each board's layout

    const std::string data = dir + "data/";
    robustness::writeSave(c.save, c.board8x8, data, dir);
    std::mt19937 rng(c.seed);
    const std::string script = randomScript(rng, targets, kFrames);
    std::ofstream(dir + "input.txt") << script;
    std::ofstream(dir + "host.json") << hostFile(c);

    testsupport::HeadlessLaunch launch(data, c.seed, kFrames);
    launch.host = dir + "host.json";
    launch.input = dir + "input.txt";
    launch.state = dir + "state.json";
    const std::string errors = dir + "stderr.txt";
    const bool ended = launch.run(errors);
    const std::string stderrText = readFile(errors);
    const std::string replay = "replay: " + launch.commandLine() + "\nwith input:\n" + script;
    ASSERT_TRUE(ended) << stderrText.substr(0, 4000) << "\n" << replay;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
        EXPECT_EQ(stderrText.find(report), std::string::npos) << stderrText.substr(0, 4000) << "\n" << replay;

    rapidjson::Document d;
    d.Parse(readFile(launch.state).c_str());
    ASSERT_TRUE(d.IsObject()) << replay;
    std::printf("ended on %s after %u host calls\n", d["scene"].GetString(), unsigned(d["hostCalls"].Size()));
    EXPECT_TRUE(touchable(d["tree"], true)) << "nothing left to touch on " << d["scene"].GetString() << "\n"
                                            << replay;

    if (c.host == Host::AllMissing) {
        const std::set<std::string> listed(std::begin(kHostMethods), std::end(kHostMethods));
        for (const auto& call : d["hostCalls"].GetArray())
            EXPECT_TRUE(listed.count(call["method"].GetString()))
                << call["method"].GetString() << " is not listed";
    }
}

// Every save with every host on each board size, each with its own seed.
std::vector<Case> cases() {
    std::vector<Case> out;
    unsigned seed = 0;
    for (Save save : {Save::NewPlayer, Save::Returning, Save::RoundInProgress})
        for (Host host : {Host::Normal, Host::NoVideos, Host::AllMissing}) {
            ++seed;
            out.push_back({seed, save, seed % 2 == 1, host});
        }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, ::testing::ValuesIn(cases()), caseName);

}  // namespace
