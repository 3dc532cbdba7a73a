#pragma once
// Running the game under the desktop program: the common set-up (assets, data directory,
// seed, clock, host services), the headless frame loop and its outputs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "DesktopHost.h"
#include "LocalLeaderboardServer.h"
#include "PlayGamesStandIn.h"
#include "InputScript.h"
#include "Options.h"

namespace desktop {

// Starts the game's application object (the game's entry hook, or a test's own).
using AppFactory = std::function<void()>;

// The game's entry hook.
void createGameApp();
// Ends the game at exit, whatever is still pending (see gameExitHook).
void shutDownGame();

struct Session {
    Options options;
    std::string assetsDir;
    std::string dataDir;
    int frameWidth = 720;
    int frameHeight = 1280;
    std::shared_ptr<DesktopHost> host;
    std::shared_ptr<PlayGamesStandIn> playGames;
    std::shared_ptr<LocalLeaderboardServer> leaderboardServer;  // none when a settings file names one
};

// Applies the options that every mode shares. false with a message when a file cannot be
// read or a directory cannot be made.
bool prepareSession(const Options& options, Session* session, std::string* error);

// Creates the game's application and runs its launch handler; a given seed then reseeds
// rand(). false (logged) when the game made no application object.
bool launchGame(const AppFactory& createApp, const Options& options);

// Feeds one scripted event to the running game (video outcomes go to the host).
void applyInputEvent(const InputEvent& event, DesktopHost* host = nullptr);

// Writes the state dump of frame `frame` (false when it cannot be written).
bool writeState(const Session& session, int frame, const std::string& path);

// The headless mode: runs options.frames frames of 1/60 s (or the input script's count), then
// writes the screenshot and the state dump and saves as quitting does. A quit request ends
// it early. Returns the process exit code (0 on success).
int runHeadless(const Options& options, const AppFactory& createApp = createGameApp);

}  // namespace desktop
