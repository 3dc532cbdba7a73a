// The game in its window under a real X server, as a player meets it: the home screen is on
// the X screen (matching the headless picture of the same state), a real pointer plays a piece,
// closing the window, or losing it to the X server, keeps the round for the next start, and
// the recorded input replays headless to the same state.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "XSession.h"
#include "engine/engine.h"
#include "engine/render/Image.h"
#include "state/EngineGlueTesting.h"
#include "support/Harness.h"
#include "support/PlayerSave.h"
#include "support/ProgramLaunch.h"
#include "support/ScriptTaps.h"

namespace {

using wintest::Process;
using wintest::Screenshot;
using wintest::WindowPlace;
using wintest::XSession;

constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
constexpr const char* kSeed = "3";
constexpr const char* kClock = "1767225600";

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void sleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

class WindowGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() { x = new XSession(kScreenWidth, kScreenHeight); }
    static void TearDownTestSuite() {
        delete x;
        x = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(x->ok()) << "Xvfb did not start (tools/setup.sh installs it): " << x->why();
        dir = harness.writableDir();
        host = dir + "host.json";
        std::ofstream(host) << R"({"rewardAd": false})";
        glue::testing::setAssetRoot(POLYBLOCK_ASSETS_DIR);
        // the tutorial behind them and a best score: the game opens on the home screen
        ASSERT_TRUE(testsupport::writePlayerSave(dir + "save/", {}, dir));
    }

    // A fresh install holding the prepared save.
    std::string freshData(const std::string& name) {
        const std::string data = dir + name + "/";
        testsupport::copySave(dir + "save/", data);
        return data;
    }

    std::vector<std::string> gameArgs(const std::string& data, const std::string& state) {
        return {POLYBLOCK_PROGRAM,
                "--assets",
                POLYBLOCK_ASSETS_DIR,
                "--data-dir",
                data,
                "--seed",
                kSeed,
                "--clock",
                kClock,
                "--host",
                host,
                "--state",
                state};
    }

    std::unique_ptr<Process> startWindow(std::vector<std::string> args, const std::string& log) {
        return std::make_unique<Process>(
            args,
            std::vector<std::string>{"DISPLAY=" + x->name(), "SDL_AUDIODRIVER=dummy",
                                     std::string("LSAN_OPTIONS=suppressions=") + POLYBLOCK_LSAN_SUPPRESSIONS},
            log);
    }

    WindowPlace waitForWindow(Process& game, double seconds = 60) {
        for (double end = now() + seconds; now() < end && game.running(); sleepFor(0.05)) {
            WindowPlace w = x->findWindow("polyblock");
            if (w.id) return w;
        }
        return {};
    }

    // Design points to screen pixels: the design's width fills a window of the phone's shape
    // or narrower, its height a wider one (as the game sets its resolution).
    static float designScale(const WindowPlace& w) {
        const float aspect = static_cast<float>(w.width) / static_cast<float>(w.height);
        return aspect > 0.6f ? static_cast<float>(w.height) / 1280.0f : static_cast<float>(w.width) / 720.0f;
    }
    static float visibleWidth(const WindowPlace& w) { return static_cast<float>(w.width) / designScale(w); }

    // Taps the middle of a layout's widget where the game lays it out in this window.
    bool tapWidget(const WindowPlace& w, const std::string& layout, const std::string& path) {
        engine::FileUtils::getInstance()->addSearchPath("res", false);
        const float scale = designScale(w);
        const engine::Vec2 p =
            testsupport::layoutCentre(layout, path, engine::Size(w.width / scale, w.height / scale));
        return tap(w, p.x, p.y);
    }

    // Runs of at least eight screen rows in the window where at least `share` of the pixels are
    // of that colour, top to bottom, each as [first row, row after the last).
    using Bands = std::vector<std::pair<int, int>>;
    static Bands bandsOf(const WindowPlace& w, const Screenshot& s, std::array<int, 3> rgb, double share) {
        Bands bands;
        for (int y = w.y; y < w.y + w.height; ++y) {
            int hits = 0;
            for (int i = w.x; i < w.x + w.width; ++i) {
                const uint8_t* p = s.at(i, y);
                hits += std::abs(p[0] - rgb[0]) < 10 && std::abs(p[1] - rgb[1]) < 10 &&
                        std::abs(p[2] - rgb[2]) < 10;
            }
            if (hits < share * w.width) continue;
            if (!bands.empty() && bands.back().second == y)
                bands.back().second = y + 1;
            else
                bands.push_back({y, y + 1});
        }
        std::erase_if(bands, [](const auto& b) { return b.second - b.first < 8; });
        return bands;
    }

    static std::string describe(const Bands& bands) {
        std::string out = "rows";
        for (const auto& [first, last] : bands)
            out += " " + std::to_string(first) + "-" + std::to_string(last);
        return out;
    }

    static void saveShot(const Screenshot& screen, const std::string& path) {
        std::vector<uint8_t> rgba;
        for (size_t i = 0; i < screen.rgb.size(); i += 3)
            rgba.insert(rgba.end(), {screen.rgb[i], screen.rgb[i + 1], screen.rgb[i + 2], 255});
        engine::writePng(path, screen.width, screen.height, rgba);
    }

    // A design point (y up, from the visible area's lower-left corner) on the X screen.
    std::pair<int, int> onScreen(const WindowPlace& w, float dx, float dy) const {
        const float scale = designScale(w);
        return {w.x + static_cast<int>(dx * scale),
                w.y + static_cast<int>(static_cast<float>(w.height) - dy * scale)};
    }
    std::string at(const WindowPlace& w, float dx, float dy) const {
        auto p = onScreen(w, dx, dy);
        return std::to_string(p.first) + " " + std::to_string(p.second);
    }
    bool tap(const WindowPlace& w, float dx, float dy) {
        return x->xdotool("mousemove " + at(w, dx, dy) + " mousedown 1 sleep 0.1 mouseup 1");
    }
    // Picks up the middle tray piece and drops it on the board, in small real pointer moves.
    bool dragMiddlePieceToTheBoard(const WindowPlace& w) {
        const float middle = visibleWidth(w) / 2;
        std::string moves = "mousemove " + at(w, middle, 245) + " mousedown 1 sleep 0.2";
        for (int i = 1; i <= 6; ++i) moves += " mousemove " + at(w, middle, 245 + 36.0f * i) + " sleep 0.1";
        return x->xdotool(moves + " sleep 0.2 mouseup 1");
    }

    // The headless picture of the home screen at the window's frame size.
    engine::Image headlessHome(const WindowPlace& w, const std::string& remote = "{}") {
        const std::string hostFile = dir + "host-frame.json";
        std::ofstream(hostFile) << R"({"rewardAd": false, "remote": )" << remote << R"(, "config": {"4": ")"
                                << w.width << R"(", "5": ")" << w.height << R"("}})";
        const std::string shot = dir + "home.png";
        const std::string cmd = std::string(POLYBLOCK_PROGRAM) + " --headless --assets " +
                                POLYBLOCK_ASSETS_DIR + " --data-dir " + freshData("reference") + " --seed " +
                                kSeed + " --clock " + kClock + " --host " + hostFile +
                                " --frames 130 --screenshot " + shot + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        engine::Image image;
        EXPECT_TRUE(image.loadFile(shot));
        return image;
    }

    // Waits until the window shows what `expected` shows; the closest look on failure.
    ::testing::AssertionResult showsOnScreen(const WindowPlace& w, const engine::Image& expected,
                                             double seconds = 60) {
        wintest::Difference best{255, 1};
        for (double end = now() + seconds; now() < end; sleepFor(0.2)) {
            Screenshot screen = x->grab();
            wintest::Difference d =
                wintest::compare(screen, w.x, w.y, expected.pixels, expected.width, expected.height);
            if (d.mean < best.mean) best = d;
            // the stars twinkle on their own clock: a little difference is the same screen
            if (d.mean < 2 && d.farShare < 0.01) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "closest: mean difference " << best.mean << ", "
                                             << best.farShare * 100 << " % of pixels far off";
    }

    // What a player meets: the window on the home screen, then Play and a dealt round.
    struct Round {
        WindowPlace window;
        engine::Image home;         // the home screen's headless picture, made once per window size
        std::string remote = "{}";  // the host's remote values for that picture
    };
    ::testing::AssertionResult opensARound(Process& game, const std::string& log, Round* round) {
        round->window = waitForWindow(game);
        if (!round->window.id) return ::testing::AssertionFailure() << "no window: " << readAll(log);
        if (round->home.pixels.empty()) round->home = headlessHome(round->window, round->remote);
        if (auto shown = showsOnScreen(round->window, round->home); !shown)
            return shown << " (the home screen never showed in the window)";
        if (!tap(round->window, visibleWidth(round->window) / 2, 570))
            return ::testing::AssertionFailure() << "xdotool could not tap Play";
        return traySettles(round->window, &round->home);  // the round opens and deals
    }
    // Drops the middle tray piece on the board and waits for the tray to settle.
    ::testing::AssertionResult playsAPiece(const WindowPlace& w) {
        if (!dragMiddlePieceToTheBoard(w)) return ::testing::AssertionFailure() << "xdotool could not drag";
        return traySettles(w);
    }
    // A state dump after a piece was played: the piece scored and stands on the board.
    static void expectAPiecePlayed(const rapidjson::Document& d) {
        EXPECT_STREQ(d["game"]["screens"]["screen"].GetString(), "main");
        EXPECT_GT(d["game"]["puzzle"]["score"].GetInt(), 0) << "the dropped piece scored";
        EXPECT_GT(filledCells(d), 0);
    }

    // The tray's band of the window (design points 140 to 350 up, the whole width) as RGBA rows.
    struct Band {
        int top = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
    Band trayBand(const WindowPlace& w, const uint8_t* pixels, int stride, int channels, int left,
                  int top) const {
        Band b;
        b.top = onScreen(w, 0, 350).second - w.y;
        b.height = onScreen(w, 0, 140).second - w.y - b.top;
        for (int y = 0; y < b.height; ++y)
            for (int i = 0; i < w.width; ++i) {
                const uint8_t* p =
                    pixels + (static_cast<size_t>(top + b.top + y) * stride + left + i) * channels;
                b.rgba.insert(b.rgba.end(), {p[0], p[1], p[2], 255});
            }
        return b;
    }
    Band trayBand(const WindowPlace& w, const Screenshot& s) const {
        return trayBand(w, s.rgb.data(), s.width, 3, w.x, w.y);
    }

    // Waits until the tray holds still (dealt, or a piece gone from it) and, when `unlike` is
    // given, no longer shows what it shows there. Only the tray: the board's border lights run
    // on a while after a round opens, far longer on a slow machine.
    ::testing::AssertionResult traySettles(const WindowPlace& w, const engine::Image* unlike = nullptr,
                                           double seconds = 120) {
        Band other;
        if (unlike) other = trayBand(w, unlike->pixels.data(), unlike->width, 4, 0, 0);
        Band before = trayBand(w, x->grab());
        wintest::Difference lastMove;
        int stillLooks = 0;  // in a row: a slow machine may show one frame for a while mid-animation
        for (double end = now() + seconds; now() < end;) {
            sleepFor(0.4);
            const Screenshot screen = x->grab();
            Band after = trayBand(w, screen);
            lastMove = wintest::compare(screen, w.x, w.y + after.top, before.rgba, w.width, after.height);
            const bool still = lastMove.mean < 0.5 && lastMove.farShare < 0.002;
            const bool elsewhere =
                !unlike ||
                wintest::compare(screen, w.x, w.y + after.top, other.rgba, w.width, after.height).farShare >
                    0.05;
            stillLooks = still && elsewhere ? stillLooks + 1 : 0;
            if (stillLooks == 3) return ::testing::AssertionSuccess();
            before = std::move(after);
        }
        // what it showed last, for a look at what kept moving
        const Screenshot screen = x->grab();
        const std::string shot = "/tmp/polyblock-unsettled-" + std::to_string(getpid()) + ".png";
        std::vector<uint8_t> rgba;
        for (size_t i = 0; i < screen.rgb.size(); i += 3)
            rgba.insert(rgba.end(), {screen.rgb[i], screen.rgb[i + 1], screen.rgb[i + 2], 255});
        engine::writePng(shot, screen.width, screen.height, rgba);
        return ::testing::AssertionFailure()
               << "the tray never held still (last change: mean " << lastMove.mean << ", "
               << lastMove.farShare * 100 << " % far off; screen in " << shot << ")";
    }

    static rapidjson::Document load(const std::string& path) {
        rapidjson::Document d;
        d.Parse(readAll(path).c_str());
        EXPECT_TRUE(d.IsObject()) << path;
        return d;
    }
    static int filledCells(const rapidjson::Document& d) {
        int n = 0;
        for (const auto& row : d["game"]["puzzle"]["board"].GetArray())
            for (const auto& cell : row.GetArray()) n += cell.GetInt() > 0;
        return n;
    }

    // A phone's window and a tablet's: the host's screen size, "" for the default.
    struct Shape {
        const char* name;
        const char* frame;
    };
    static constexpr Shape kShapes[] = {{"9x16", ""}, {"3x4", R"(, "config": {"4": "768", "5": "1024"})"}};

    static XSession* x;
    testsupport::Harness harness;
    std::string dir, host;
};

XSession* WindowGame::x = nullptr;

TEST_F(WindowGame, ThePlayerSeesTheGamePlaysAPieceAndFindsTheRoundAgainAfterClosing) {
    const std::string data = freshData("data");
    const std::string played = dir + "played.json", recording = dir + "recording.txt";
    std::vector<std::string> args = gameArgs(data, played);
    args.insert(args.end(), {"--record", recording});
    auto game = startWindow(args, dir + "window1.log");
    Round round;
    ASSERT_TRUE(opensARound(*game, dir + "window1.log", &round));
    // the 720 x 1280 design in a window of its shape
    EXPECT_NEAR(static_cast<double>(round.window.width) / round.window.height, 720.0 / 1280.0, 0.01);
    ASSERT_TRUE(playsAPiece(round.window));
    x->close(round.window);
    ASSERT_EQ(game->wait(60), 0) << readAll(dir + "window1.log");
    const rapidjson::Document first = load(played);
    expectAPiecePlayed(first);

    // The next start finds the round as it was left.
    const std::string restored = dir + "restored.json";
    game = startWindow(gameArgs(data, restored), dir + "window2.log");
    ASSERT_TRUE(opensARound(*game, dir + "window2.log", &round));
    x->close(round.window);
    ASSERT_EQ(game->wait(60), 0) << readAll(dir + "window2.log");
    const rapidjson::Document second = load(restored);
    EXPECT_EQ(second["game"]["puzzle"]["board"], first["game"]["puzzle"]["board"]);
    EXPECT_EQ(second["game"]["puzzle"]["score"], first["game"]["puzzle"]["score"]);

    // The recorded input, replayed headless on the same save, ends in the same state.
    const std::string replayed = dir + "replayed.json";
    const std::string cmd = std::string(POLYBLOCK_PROGRAM) + " --headless --assets " + POLYBLOCK_ASSETS_DIR +
                            " --data-dir " + freshData("replay") + " --host " + host + " --input " +
                            recording + " --state " + replayed + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const rapidjson::Document replay = load(replayed);
    for (auto it = first.MemberBegin(); it != first.MemberEnd(); ++it) {
        ASSERT_TRUE(replay.HasMember(it->name)) << it->name.GetString();
        EXPECT_TRUE(replay[it->name] == it->value)
            << "\"" << it->name.GetString() << "\" differs after the replay";
    }
}

TEST_F(WindowGame, AWindowDestroyedFromOutsideKeepsTheRoundForTheNextStart) {
    struct Way {
        const char* name;
        void (XSession::*lose)(const WindowPlace&);
        const char* logged;
    };
    const Way ways[] = {
        // the game's X connection is gone: it can draw and ask nothing more
        {"client killed", &XSession::killClient, "the connection to the X server is gone"},
        // the connection stays, the window does not: its next request on it fails
        {"window destroyed", &XSession::destroyWindow, "the window was destroyed from outside"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const std::string tag = std::string("lost-") + (way.lose == &XSession::killClient ? "kill" : "destroy");
        const std::string data = freshData(tag), atLoss = dir + tag + ".json", logFile = dir + tag + ".log";
        auto game = startWindow(gameArgs(data, atLoss), logFile);
        Round round;
        ASSERT_TRUE(opensARound(*game, logFile, &round));
        ASSERT_TRUE(playsAPiece(round.window));
        ((*x).*way.lose)(round.window);
        ASSERT_EQ(game->wait(60), 0) << readAll(logFile);
        const std::string log = readAll(logFile);
        EXPECT_NE(log.find(way.logged), std::string::npos) << log;
        EXPECT_NE(log.find("========>EnterBack"), std::string::npos) << "it saves: " << log;
        const rapidjson::Document played = load(atLoss);
        expectAPiecePlayed(played);

        // The next start (headless, on the same data) opens the same round from the home screen.
        testsupport::HeadlessLaunch next(data, 3, 200);
        next.host = host;
        next.input = dir + tag + "-play.txt";
        next.state = dir + tag + "-next.json";
        std::ofstream(next.input) << "125 down 360 570\n126 up 360 570\n";
        ASSERT_TRUE(next.run(dir + tag + "-next.log")) << next.commandLine() << "\n" << readAll(dir + tag + "-next.log");
        const rapidjson::Document restored = load(next.state);
        EXPECT_STREQ(restored["game"]["screens"]["screen"].GetString(), "main");
        EXPECT_EQ(restored["game"]["puzzle"]["board"], played["game"]["puzzle"]["board"]);
        EXPECT_EQ(restored["game"]["puzzle"]["score"], played["game"]["puzzle"]["score"]);
    }
}

TEST_F(WindowGame, QuittingWhileAVideoIsOnShowSavesAndEndsCleanly) {
    // A prop without a charge asks for a rewarded video; the player quits before it ends.
    std::ofstream(host) << R"({"rewardAd": true, "rewardWatched": true})";
    const std::string data = freshData("data");
    auto game = startWindow(gameArgs(data, dir + "quit.json"), dir + "quit.log");
    Round round;
    ASSERT_TRUE(opensARound(*game, dir + "quit.log", &round));
    ASSERT_TRUE(tap(round.window, 632, 72));  // Refresh, with none left
    for (double end = now() + 30;
         now() < end && readAll(dir + "quit.log").find("video 1 requested") == std::string::npos;)
        sleepFor(0.1);
    game->signal(SIGTERM);
    EXPECT_EQ(game->wait(60), 0) << readAll(dir + "quit.log");
    const std::string log = readAll(dir + "quit.log");
    EXPECT_NE(log.find("rewarded video 1 requested"), std::string::npos) << log;
    EXPECT_NE(log.find("========>EnterBack"), std::string::npos) << "quitting saves: " << log;
    const rapidjson::Document state = load(dir + "quit.json");
    EXPECT_STREQ(state["game"]["screens"]["screen"].GetString(), "main");

    // The same headless: the run ends while the video's outcome is still on its way.
    const std::string script = dir + "refresh.txt";
    std::ofstream(script) << "125 down 360 570\n126 up 360 570\n200 down 632 72\n201 up 632 72\n";
    const std::string cmd = std::string(POLYBLOCK_PROGRAM) + " --headless --assets " + POLYBLOCK_ASSETS_DIR +
                            " --data-dir " + freshData("headless") + " --host " + host +
                            " --seed 3 --clock " + kClock + " --frames 230 --input " + script + " > " + dir +
                            "headless.log 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << readAll(dir + "headless.log");
    EXPECT_NE(readAll(dir + "headless.log").find("rewarded video 1 requested"), std::string::npos);
}

TEST_F(WindowGame, BackOnTheHomeScreenClosesTheWindowAndSaves) {
    auto game = startWindow(gameArgs(freshData("data"), dir + "back.json"), dir + "back.log");
    WindowPlace w = waitForWindow(*game);
    ASSERT_NE(w.id, 0u) << readAll(dir + "back.log");
    ASSERT_TRUE(showsOnScreen(w, headlessHome(w)));
    // the key goes to the window under the pointer (no window manager gives focus)
    ASSERT_TRUE(x->xdotool("mousemove " + at(w, 360, 1100) + " key Escape"));
    EXPECT_EQ(game->wait(60), 0) << "the window closes by itself: " << readAll(dir + "back.log");
    const std::string log = readAll(dir + "back.log");
    EXPECT_NE(log.find("the game asks to quit"), std::string::npos) << log;
    EXPECT_NE(log.find("========>EnterBack"), std::string::npos) << log;
    EXPECT_STREQ(load(dir + "back.json")["scene"].GetString(), "LayerHome");
}

// The leaderboard as a desktop player meets it, with no leaderboard settings: the game signs in
// to the server the program runs itself, the pause dialog's leaderboard button opens the board
// over the game with the player's own row marked, and its close button shuts it. In a window of
// the phone's shape and in one of a tablet's.
TEST_F(WindowGame, TheLeaderboardOpensOverTheGameWithThePlayersRowMarkedAndCloses) {
    const char* shots = std::getenv("POLYBLOCK_WINDOW_SHOTS");
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const std::string remote = R"({"free_version": true, "leaderboard": "fb"})";
        std::ofstream(host) << R"({"rewardAd": false, "remote": )" << remote
                            << R"(, "signedIn": true, "me": "{\"id\": \"p1\", \"name\": \"Ada\"}")"
                            << shape.frame << "}";
        const std::string data = freshData(std::string("board-") + shape.name);
        ASSERT_FALSE(std::filesystem::exists(data + "leaderboard.json"));
        std::ofstream(data + "playgames.json")
            << R"({"leaderboards": {"全球排行": {"p2": {"name": "Bo", "best": 9000},
          "p3": {"name": "Cy", "best": 3000}}}})";
        const std::string log = dir + "board-" + shape.name + ".log",
                          state = dir + "board-" + shape.name + ".json";
        // On the real clock, as a player's: the server judges the requests' stamps by its own.
        std::vector<std::string> args = gameArgs(data, state);
        args.erase(std::find(args.begin(), args.end(), "--clock"),
                   std::find(args.begin(), args.end(), "--clock") + 2);
        auto game = startWindow(args, log);
        Round round;
        round.remote = remote;
        ASSERT_TRUE(opensARound(*game, log, &round));
        ASSERT_TRUE(playsAPiece(round.window));
        const WindowPlace& w = round.window;

        // The pause button, then the dialog's leaderboard button.
        ASSERT_TRUE(tapWidget(w, "Scene_Main.csb", "Panel_score/Button_Pause"));
        sleepFor(1.5);
        ASSERT_TRUE(tapWidget(w, "Scene_Pause.csb", "Sprite_8/btn_ranking"));

        // The card: the other rows in the board's blue, the player's own in gold, second.
        Bands mine, others;
        for (double end = now() + 30; now() < end && mine.empty(); sleepFor(0.2)) {
            const Screenshot s = x->grab();
            // a row's words leave well over a third of its width in its colour
            mine = bandsOf(w, s, {250, 196, 60}, 0.35);
            others = bandsOf(w, s, {44, 52, 84}, 0.35);
            if (!mine.empty() && shots)
                saveShot(s, std::string(shots) + "/leaderboard-" + shape.name + ".png");
        }
        ASSERT_EQ(mine.size(), 1u) << "the player's row never showed marked: " << readAll(log);
        ASSERT_EQ(others.size(), 2u) << describe(others);
        const float scale = designScale(w);
        EXPECT_NEAR(mine[0].second - mine[0].first, 64 * scale, 3);
        EXPECT_LT(others[0].second, mine[0].first);  // Bo above, with 9000
        EXPECT_GT(others[1].first, mine[0].second);  // Cy below, with 3000

        // Its close button, where the screen shows it.
        const Screenshot open = x->grab();
        const Bands close = bandsOf(w, open, {70, 130, 200}, 0.1);
        ASSERT_EQ(close.size(), 1u);
        const int closeY = (close[0].first + close[0].second) / 2;
        ASSERT_TRUE(x->xdotool("mousemove " + std::to_string(w.x + w.width / 2) + " " +
                               std::to_string(closeY) + " mousedown 1 sleep 0.1 mouseup 1"));
        bool closed = false;
        for (double end = now() + 10; now() < end && !closed; sleepFor(0.2))
            closed = bandsOf(w, x->grab(), {250, 196, 60}, 0.35).empty();
        EXPECT_TRUE(closed) << "the card stayed";

        x->close(w);
        ASSERT_EQ(game->wait(60), 0) << readAll(log);
        const rapidjson::Document d = load(state);
        const auto& pg = d["game"]["playGames"];
        EXPECT_FALSE(pg["boardShowing"].GetBool());
        EXPECT_GT(d["game"]["puzzle"]["score"].GetInt(), 0) << "the dropped piece scored";
        // the player's best went to the board kept on this machine
        const rapidjson::Document kept = load(data + "playgames.json");
        const auto& me = kept["leaderboards"]["全球排行"]["p1"];
        EXPECT_STREQ(me["name"].GetString(), "Ada");
        EXPECT_EQ(me["best"].GetInt64(), 5120);
        // back on the pause dialog, signed in to the program's own server without a failure
        ASSERT_EQ(d["game"]["screens"]["dialogs"].Size(), 1u);
        EXPECT_STREQ(d["game"]["screens"]["dialogs"][0].GetString(), "pause");
        EXPECT_EQ(readAll(log).find("Can not connect to leader board server"), std::string::npos)
            << readAll(log);
        EXPECT_TRUE(std::filesystem::exists(data + "leaderboard.sqlite"));
    }
}

// A line cleared past 500 points earns the first score achievement: its banner shows at the
// top of the window for a moment.
TEST_F(WindowGame, AnAchievementEarnedInPlayShowsItsBanner) {
    const char* shots = std::getenv("POLYBLOCK_WINDOW_SHOTS");
    testsupport::PlayerSave save;
    save.round = testsupport::SavedRound::LineToClear;
    ASSERT_TRUE(testsupport::writePlayerSave(dir + "line/", save, dir));
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        std::ofstream(host)
            << R"({"rewardAd": false, "signedIn": true, "me": "{\"id\": \"p1\", \"name\": \"Ada\"}")"
            << shape.frame << "}";
        const std::string data = dir + "achievement-" + shape.name + "/",
                          log = dir + "achievement-" + shape.name + ".log";
        testsupport::copySave(dir + "line/", data);
        auto game = startWindow(gameArgs(data, dir + "achievement.json"), log);
        Round round;  // the saved round, one bar from a line
        ASSERT_TRUE(opensARound(*game, log, &round));
        const WindowPlace& w = round.window;
        ASSERT_TRUE(dragMiddlePieceToTheBoard(w));

        // The banner's gold edge, at its left end.
        const float visibleHeight = static_cast<float>(w.height) / designScale(w);
        const auto [edgeX, edgeY] = onScreen(
            w, (visibleWidth(w) - std::min(visibleWidth(w) - 60, 600.0f)) / 2 + 6, visibleHeight - 40 - 56);
        auto bannerShows = [&](const Screenshot& s) {
            const uint8_t* p = s.at(edgeX, edgeY);
            return std::abs(p[0] - 250) < 16 && std::abs(p[1] - 196) < 16 && std::abs(p[2] - 60) < 16;
        };
        bool shown = false;
        for (double end = now() + 20; now() < end && !shown; sleepFor(0.1)) {
            const Screenshot s = x->grab();
            shown = bannerShows(s);
            if (shown && shots) saveShot(s, std::string(shots) + "/achievement-" + shape.name + ".png");
        }
        ASSERT_TRUE(shown) << "no banner: " << readAll(log);
        bool gone = false;
        for (double end = now() + 10; now() < end && !gone; sleepFor(0.2)) gone = !bannerShows(x->grab());
        EXPECT_TRUE(gone) << "the banner stayed";
        x->close(w);
        ASSERT_EQ(game->wait(60), 0) << readAll(log);
        EXPECT_NE(readAll(log).find("Highscore 500 achieved"), std::string::npos) << readAll(log);
    }
}

}  // namespace
