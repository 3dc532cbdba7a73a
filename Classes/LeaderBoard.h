#pragma once
// The online leaderboard: Play Games scores and achievements through the host, and sign-in
// to the maker's leaderboard server over HTTP.

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zelk {

// Where the leaderboard server is and the word the requests are signed with. Both come from a
// configuration file, never from the code, and neither is ever logged.
struct LeaderBoardSettings {
    std::string baseUrl;      // "https://host[:port]" without a trailing path
    std::string signingWord;  // six ASCII letters shared with the server
    long connectTimeoutMs = 10000;
    long timeoutMs = 30000;  // the whole exchange
    std::string caFile;      // the certificates to trust (PEM), empty for the system's store
};

class LeaderBoard {
public:
    static std::string appid;
    static std::string uuid;
    static std::string user_id;
    static std::string fbid;
    static std::string name;
    static std::string photo;

    static void uploadScoreIfPossible(int score);
    static void updateScoreAchievement(int score);
    static void showLeaderBoard();
    static void login(std::function<void(bool)> done);

    // Reads {"base_url": ..., "signing_word": ..., "connect_timeout_ms": ..., "timeout_ms": ...,
    // "ca_file": ...}; false (settings unchanged) when the file is missing or invalid.
    static bool loadSettings(const std::string& path);
    // False when the signing word is not six ASCII letters or the address is not http(s).
    static bool setSettings(const LeaderBoardSettings& settings);
    // Unless settings are already set, loads the file named by POLYBLOCK_LEADERBOARD_CONFIG, or
    // else "leaderboard.json" in the engine's writable directory when there is one.
    static bool ensureSettings();
    static void clearSettings();
};

extern std::set<int> unlockedAchievements;

void uploadScore();
void unlockAchievement(int t);

// "Highscore <t> achieved".
std::string achievementName(int t);
// The score marks a score reaches, in increasing order.
std::vector<int> scoreMarks(int score);

using RequestParams = std::vector<std::pair<std::string, std::string>>;
// The query of a request: key=value joined by "&", values URL-encoded except the keys listed
// in preEncoded, whose values are already in their final form.
std::string buildQuery(const RequestParams& params, const std::set<std::string>& preEncoded = {});
// The query as logged: the token's value masked.
std::string maskedQuery(const std::string& query);
// A transport error as logged: the server's host, any IPv4 address and port numbers masked,
// since the address is a setting and curl's texts name it.
std::string maskedServerError(const std::string& error, const std::string& baseUrl);
// md5(user_id + word + app_id + uuid + stamp).
std::string requestToken(const std::string& userId, const std::string& word, const std::string& appId,
                         const std::string& uuid, const std::string& stamp);

// POSTs to the server and hands a response with "status" 1 to onSuccess; every other outcome
// is logged and reaches onFailure. Both run on the main thread.
void serverRequest(const std::string& path, const RequestParams& params,
                   const std::set<std::string>& preEncoded,
                   std::function<void(const rapidjson::Document&)> onSuccess,
                   std::function<void()> onFailure);
// The same with the signed parameters (app_id, uuid, user_id, stamp, token) added.
void signedServerRequest(const std::string& path, RequestParams params,
                         const std::set<std::string>& preEncoded,
                         std::function<void(const rapidjson::Document&)> onSuccess,
                         std::function<void()> onFailure);

// Forgets the signed-in player and the confirmed marks (tests; a fresh start).
void resetLeaderBoardState();

}  // namespace zelk
