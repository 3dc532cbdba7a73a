/*
 * Starts a leaderboard server inside this process and points the game's client at it, unless
 * settings are already provided. The steps depend on one another: the certificate must exist
 * before the server starts, and the client's settings need the address the running server reports.
 * A null result leaves the session without a server of its own.
 */
#include "LocalLeaderboardServer.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "LeaderBoard.h"
#include "SelfSignedCertificate.h"
#include "ServerInstance.h"
#include "engine/Log.h"

namespace desktop {
namespace {

// Client and server share the process, so a word made afresh each run is all they need.
std::string freshSigningWord() {
    std::random_device device;
    std::uniform_int_distribution<int> letter(0, 51);
    std::string word;
    for (int i = 0; i < 6; ++i) {
        // 0 to 25 give 'a' to 'z' and 26 to 51 give 'A' to 'Z', so 27 becomes 'B'.
        const int n = letter(device);
        word += static_cast<char>(n < 26 ? 'a' + n : 'A' + n - 26);
    }
    return word;
}

}  // namespace

std::unique_ptr<LocalLeaderboardServer> LocalLeaderboardServer::startUnlessConfigured(const std::string& dataDir) {
    namespace fs = std::filesystem;
    const char* configured = std::getenv("POLYBLOCK_LEADERBOARD_CONFIG");
    std::error_code ec;
    // An empty variable counts as unset. The file is only tested for existence here, not read.
    if ((configured && *configured) || fs::exists(fs::path(dataDir) / "leaderboard.json", ec)) {
        engine::log("host: leaderboard server from the settings file");
        return nullptr;
    }
    const std::string cert = (fs::path(dataDir) / "leaderboard-cert.pem").string();
    const std::string key = (fs::path(dataDir) / "leaderboard-key.pem").string();
    std::string error;
    // A usable pair from an earlier run is kept; a new one is made only when that check fails.
    if (!pbserver::certificateUsable(cert, key) && !pbserver::makeSelfSignedCertificate(cert, key, 3650, &error)) {
        engine::log("host: no leaderboard server: %s", error.c_str());
        return nullptr;
    }
    pbserver::ServerOptions options;
    options.https.host = "127.0.0.1";
    // Port 0 lets the system pick a free port, so the address is known only after the start, from
    // baseUrl().
    options.https.port = 0;
    options.https.certFile = cert;
    options.https.keyFile = key;
    options.https.threads = 4;
    options.sqliteFile = (fs::path(dataDir) / "leaderboard.sqlite").string();
    options.service.signingWord = freshSigningWord();
    std::unique_ptr<LocalLeaderboardServer> local(new LocalLeaderboardServer);
    local->server_ = pbserver::ServerInstance::start(options, &error);
    if (!local->server_) {
        engine::log("host: no leaderboard server: %s", error.c_str());
        return nullptr;
    }
    zelk::LeaderBoardSettings settings;
    settings.baseUrl = local->server_->baseUrl();
    settings.signingWord = options.service.signingWord;
    settings.caFile = cert;
    // If the client refuses the settings, leaving here destroys `local`, which stops the server
    // again.
    if (!zelk::LeaderBoard::setSettings(settings)) return nullptr;
    engine::log("host: leaderboard server of our own on a loopback port");
    return local;
}

LocalLeaderboardServer::~LocalLeaderboardServer() {
    // Cleared while the server still exists, so the settings never name one already gone.
    zelk::LeaderBoard::clearSettings();
    server_.reset();
}

std::string LocalLeaderboardServer::baseUrl() const {
    return server_->baseUrl();
}

}  // namespace desktop
