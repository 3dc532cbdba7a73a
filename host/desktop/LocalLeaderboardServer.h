#pragma once
// Sign-in out of the box: without a leaderboard settings file (POLYBLOCK_LEADERBOARD_CONFIG or
// "leaderboard.json" in the data directory), the desktop runs the game's own leaderboard server
// in this process, on a loopback port, over SQLite in the data directory, with a certificate
// made there at first start that the game's client is told to trust. With a settings file the
// client uses the server named there and nothing is started.

#include <memory>
#include <string>

namespace pbserver {
class ServerInstance;
}

namespace desktop {

class LocalLeaderboardServer {
public:
    // nullptr when a settings file names the server, or when ours cannot start (logged).
    static std::unique_ptr<LocalLeaderboardServer> startUnlessConfigured(const std::string& dataDir);
    // Stops the server and forgets the client's settings.
    ~LocalLeaderboardServer();

    std::string baseUrl() const;

private:
    LocalLeaderboardServer() = default;
    std::unique_ptr<pbserver::ServerInstance> server_;
};

}  // namespace desktop
