#include "Runner.h"

#include "Lifecycle.h"
#include "Overlay.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "engine/debug/LaunchSeed.h"
#include "engine/debug/StateDump.h"
#include "engine/render/GLViewHeadless.h"
#include "engine/render/Label.h"

#ifndef POLYBLOCK_DEFAULT_ASSETS_DIR
#define POLYBLOCK_DEFAULT_ASSETS_DIR "assets"
#endif

namespace desktop {

namespace fs = std::filesystem;

namespace {
// A file every copy of the game's assets has: the piece shapes, read at launch.
constexpr const char* kAssetsMarker = "data/ModesRowCol.json";

// Whether files can be made in dir (tried, as permissions alone do not tell: a read-only
// file system, or root).
bool canWriteIn(const std::string& dir, std::string* why) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        *why = fs::exists(dir, ec) ? "not a directory" : "it cannot be made";
        return false;
    }
    const fs::path probe = fs::path(dir) / ".polyblock-write-check";
    std::FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f) {
        *why = std::strerror(errno);
        return false;
    }
    std::fclose(f);
    fs::remove(probe, ec);
    return true;
}
}  // namespace

bool prepareSession(const Options& options, Session* session, std::string* error) {
    Session s;
    s.options = options;
    std::error_code ec;

    s.assetsDir = options.assetsDir.empty() ? POLYBLOCK_DEFAULT_ASSETS_DIR : options.assetsDir;
    if (!fs::is_directory(s.assetsDir, ec)) {
        *error = "assets directory not found: " + s.assetsDir;
        return false;
    }
    s.assetsDir = fs::absolute(s.assetsDir, ec).lexically_normal().string();
    // one line here rather than hundreds of missing layouts and images later
    if (!fs::is_regular_file(fs::path(s.assetsDir) / kAssetsMarker, ec)) {
        *error = s.assetsDir + " holds no game assets (no " + kAssetsMarker + "); --assets takes the game's assets folder";
        return false;
    }

    s.dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    fs::create_directories(s.dataDir, ec);
    s.dataDir = fs::absolute(s.dataDir, ec).lexically_normal().string();
    std::string why;
    if (!canWriteIn(s.dataDir, &why)) {
        // the game still runs; each save it tries fails
        engine::log("polyblock: warning: cannot write in the data directory %s (%s): progress will not be saved",
                    s.dataDir.c_str(), why.c_str());
    }

    HostFile hostFile;
    if (!options.hostFile.empty() && !HostFile::load(options.hostFile, &hostFile, error)) return false;
    if (auto size = hostFile.frameSize()) {
        s.frameWidth = size->first;
        s.frameHeight = size->second;
    }

    if (options.clock) engine::Clock::set(*options.clock);
    if (options.seed) {
        engine::setLaunchSeed(*options.seed);
        std::srand(*options.seed);
    }

    engine::FileUtils* fu = engine::FileUtils::getInstance();
    fu->setDefaultResourceRootPath(s.assetsDir);
    fu->setWritablePath(s.dataDir);
    // texts without a font of their own use the engine's default; when the assets do not have
    // one under that name, the first font they ship stands in
    if (fu->fullPathForFilename(engine::Label::getDefaultFontFile()).empty() &&
        fs::is_directory(fs::path(s.assetsDir) / "fonts", ec)) {
        std::vector<std::string> fonts;
        for (const auto& e : fs::directory_iterator(fs::path(s.assetsDir) / "fonts", ec))
            if (e.path().extension() == ".ttf") fonts.push_back("fonts/" + e.path().filename().string());
        std::sort(fonts.begin(), fonts.end());
        if (!fonts.empty()) engine::Label::setDefaultFontFile(fonts.front());
    }

    s.playGames = std::make_shared<PlayGamesStandIn>(s.dataDir, hostFile.me);
    s.leaderboardServer = LocalLeaderboardServer::startUnlessConfigured(s.dataDir);
    s.host = std::make_shared<DesktopHost>(std::move(hostFile), (fs::path(s.dataDir) / "analytics.jsonl").string());
    s.host->setScreenSize(s.frameWidth, s.frameHeight);
    s.host->setTimeSource([] { return static_cast<long long>(engine::Clock::now()); });
    s.host->onQuitRequested = [] { requestQuit(); };
    s.host->playGames = s.playGames;
    engine::setHostBackend(s.host);
    engine::setHostCallbackPoster(
        [](std::function<void()> task) { engine::Director::getInstance()->runOnMainThread(std::move(task)); });
    *session = std::move(s);
    return true;
}

void applyInputEvent(const InputEvent& ev, DesktopHost* host) {
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    // script points are measured from the visible area's lower-left corner
    engine::Vec2 at = director->getVisibleOrigin() + engine::Vec2(ev.x, ev.y);
    switch (ev.kind) {
    case InputEvent::Kind::Down: dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, 0, at); break;
    case InputEvent::Kind::Move: dispatcher->dispatchTouch(engine::EventTouch::EventCode::MOVED, 0, at); break;
    case InputEvent::Kind::Up: dispatcher->dispatchTouch(engine::EventTouch::EventCode::ENDED, 0, at); break;
    case InputEvent::Kind::KeyBack:
        dispatcher->dispatchKey(engine::KeyCode::KEY_BACK, true);
        dispatcher->dispatchKey(engine::KeyCode::KEY_BACK, false);
        break;
    case InputEvent::Kind::Background: enterBackground(); break;
    case InputEvent::Kind::Foreground: enterForeground(); break;
    case InputEvent::Kind::VideoWatched:
    case InputEvent::Kind::VideoClosed:
        if (host) host->finishOldestVideo(ev.kind == InputEvent::Kind::VideoWatched);
        break;
    }
}

bool writeState(const Session& session, int frame, const std::string& path) {
    engine::StateDumpParts parts;
    parts.frame = static_cast<unsigned>(frame);
    auto host = session.host;
    parts.hostCalls = [host](rapidjson::Value& out, rapidjson::Document::AllocatorType& a) { host->writeCalls(out, a); };
    return engine::writeStateDump(parts, path);
}

bool launchGame(const AppFactory& createApp, const Options& options) {
    createApp();
    engine::Application* app = engine::Application::getInstance();
    if (!app) {
        engine::log("polyblock: the game made no application object");
        return false;
    }
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
    // the launch seeds rand() from the time; a given seed wins
    if (options.seed) std::srand(*options.seed);
    return true;
}

int runHeadless(const Options& given, const AppFactory& createApp) {
    resetLifecycle();
    std::string error;
    InputScript script;
    if (!given.inputFile.empty() && !loadInputScript(given.inputFile, &script, &error)) {
        engine::log("polyblock: %s", error.c_str());
        return 2;
    }
    // a recorded script starts the game as the recording did, unless the command line says otherwise
    Options options = given;
    if (!options.seed) options.seed = script.seed;
    if (!options.clock) options.clock = script.clock;
    if (!options.framesGiven && script.frames) options.frames = *script.frames;
    const std::vector<InputEvent>& events = script.events;

    Session session;
    if (!prepareSession(options, &session, &error)) {
        engine::log("polyblock: %s", error.c_str());
        return 2;
    }
    session.host->setVideosScripted(script.decidesVideos());

    // a view from an earlier run goes first: tearing its context down unbinds whatever is current
    engine::Director::getInstance()->setRenderer(nullptr);
    engine::Director::getInstance()->setOpenGLView(nullptr);
    // the game finds this view installed and keeps it (it creates one only when there is none)
    engine::GLViewHeadless* view = engine::GLViewHeadless::install(session.frameWidth, session.frameHeight);
    if (!view) {
        engine::log("polyblock: no headless GL context; drawing nothing");
        if (!options.screenshot.empty()) {
            engine::log("polyblock: cannot take a screenshot without GL");
            return 3;
        }
        auto* plain = new engine::GLView("polyblock", engine::Size(static_cast<float>(session.frameWidth),
                                                                    static_cast<float>(session.frameHeight)));
        engine::Director::getInstance()->setOpenGLView(plain);
        plain->release();
    }

    // toasts show in the screenshot as they would in the window; videos end by themselves
    Overlay overlay;
    engine::Director* director = engine::Director::getInstance();
    director->setNotificationNode(overlay.root());
    session.host->onToast = [&overlay](const std::string& text) { overlay.showToast(text); };
    struct Unhook {
        DesktopHost* host;
        ~Unhook() {
            engine::Director::getInstance()->setNotificationNode(nullptr);
            host->onToast = nullptr;
        }
    } unhook{session.host.get()};

    if (!launchGame(createApp, options)) return 3;

    director->startAnimation();
    const float dt = 1.0f / 60.0f;
    size_t next = 0;
    int frame = 0;
    // a quit (SIGINT, SIGTERM, the game asking) ends the run early, with its outputs
    for (; frame < options.frames && !quitRequested(); ++frame) {
        while (next < events.size() && events[next].frame == frame) applyInputEvent(events[next++], session.host.get());
        session.host->onFrame();
        overlay.update(dt, director->getVisibleSize(), director->getVisibleOrigin());
        // a game in the background has stopped its frame loop, as on a phone
        if (director->isAnimating()) director->drawFrame(dt);
    }

    int code = 0;
    if (!options.screenshot.empty()) {
        if (!view || !view->saveScreenshot(options.screenshot)) {
            engine::log("polyblock: cannot write the screenshot %s", options.screenshot.c_str());
            code = 4;
        }
    }
    if (!options.state.empty() && !writeState(session, frame, options.state)) code = 4;
    // the end of the run is the program quitting: the game saves as it would on a phone
    saveForQuit();
    return code;
}

}  // namespace desktop
