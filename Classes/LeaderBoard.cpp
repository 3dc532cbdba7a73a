/*
 * Talks to two separate score services: Play Games, reached through the host, and an HTTP server
 * that answers in JSON. login() gathers the player's identity, gets user_id from the server and
 * then sends the profile in a signed request. Requests pass from signedServerRequest() through
 * serverRequest() to handleResponse(), which chooses between the success and the failure callback.
 * They share the settings slot, which ensureSettings() fills on demand, and the static identity
 * fields, so login() has to run before other signed requests. Achievements are requested per score
 * mark and remembered once the host confirms them.
 */
#include "LeaderBoard.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/HostBridge.h"
#include "app/ZelkSDK.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/net/HttpClient.h"
#include "state/Encoding.h"
#include "state/MusicHelper.h"
#include "state/uiData.h"

namespace zelk {

// These stay empty until login() runs: appid and uuid come from the host's configuration, fbid,
// photo and name from the profile, and user_id from the server's answer.
std::string LeaderBoard::appid;
std::string LeaderBoard::uuid;
std::string LeaderBoard::user_id;
std::string LeaderBoard::fbid;
std::string LeaderBoard::name;
std::string LeaderBoard::photo;
// Holds confirmed marks only, so a mark whose request failed is asked for again by the next score
// update that reaches it.
std::set<int> unlockedAchievements;

namespace {

const char* const kBoardName = "全球排行";
const char* const kAchievementSound = "sound/good/achievement.mp3";

struct SettingsSlot {
    bool set = false;
    LeaderBoardSettings value;
};

// Built on first use, which makes it independent of the order in which the program's globals are
// initialised.
SettingsSlot& settingsSlot() {
    static SettingsSlot slot;
    return slot;
}

int bestScore() {
    return uiData::highScore;
}
void playAchievementSound() {
    MusicHelper::shared()->playEffect(kAchievementSound, false);
}
// The engine's settable clock, so a test or --clock fixes the stamp.
std::int64_t unixNow() {
    return engine::Clock::now();
}

// The range comparisons accept ASCII letters whatever the locale. Both cases pass and are kept as
// given, because the word is hashed letter for letter: "abcDEF" passes, "abcde1" does not.
bool validSigningWord(const std::string& word) {
    if (word.size() != 6) return false;
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// rfind at position 0 is a case-sensitive prefix test. A "?" or "#" in the address would end its
// path early, before serverRequest() appends the request's own path and query.
bool validBaseUrl(const std::string& url) {
    return (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) &&
           url.find_first_of("?# \r\n") == std::string::npos;
}

// The profile's text field, or "" when absent or not a string.
std::string stringMember(const rapidjson::Value& obj, const char* key) {
    // FindMember needs a JSON object, so callers check IsObject() first.
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsString()) return {};
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

void readProfile(const std::string& text) {
    // A profile that is not an object leaves no trace of an earlier player.
    LeaderBoard::fbid.clear();
    LeaderBoard::photo.clear();
    LeaderBoard::name.clear();
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return;
    LeaderBoard::fbid = stringMember(doc, "id");
    LeaderBoard::photo = stringMember(doc, "picture");
    LeaderBoard::name = stringMember(doc, "name");
}

// The server's id for the player: a string, or a whole number written in decimal.
bool readUserId(const rapidjson::Document& doc, std::string& out) {
    auto it = doc.FindMember("data");
    if (it == doc.MemberEnd()) return false;
    const rapidjson::Value& v = it->value;
    if (v.IsString()) {
        out.assign(v.GetString(), v.GetStringLength());
        return true;
    }
    if (v.IsInt64()) {
        out = std::to_string(v.GetInt64());
        return true;
    }
    // Reached by whole numbers above the signed 64-bit maximum, such as 9223372036854775808. A
    // fraction such as 4.5 matches neither integer branch and gives false.
    if (v.IsUint64()) {
        out = std::to_string(v.GetUint64());
        return true;
    }
    return false;
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    if (what.empty()) return;
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again and the loop ends.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// "http://user@host:port/path" -> "host" ("[::1]" keeps its brackets off too).
std::string hostOf(const std::string& baseUrl) {
    size_t begin = baseUrl.find("://");
    begin = begin == std::string::npos ? 0 : begin + 3;
    const size_t end = baseUrl.find('/', begin);
    std::string authority = baseUrl.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    // The user part goes before the port is cut off, since in "user:word@host" the first colon
    // belongs to the user part.
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    if (!authority.empty() && authority.front() == '[') {
        // The colons inside the brackets are not a port separator, so the cut is at the bracket:
        // in "[::1]:80" close is 4 and substr(1, 3) gives "::1".
        const size_t close = authority.find(']');
        return authority.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

void handleResponse(const std::string& path, const std::string& baseUrl, const engine::net::HttpResponse& response,
                    const std::function<void(const rapidjson::Document&)>& onSuccess,
                    const std::function<void()>& onFailure) {
    auto fail = [&] {
        if (onFailure) onFailure();
    };
    // The order of the checks matters: the HTTP status means something only after a completed
    // exchange, and FindMember below needs an object. Each failed check logs its own reason and
    // leaves through fail().
    if (!response.completed()) {
        engine::log("request %s fails with error %s", path.c_str(),
                    maskedServerError(response.error, baseUrl).c_str());
        return fail();
    }
    // a body that claims success does not outweigh the status line
    if (response.status < 200 || response.status > 299) {
        engine::log("request %s fails with error http %ld", path.c_str(), response.status);
        return fail();
    }
    if (response.body.empty()) {
        engine::log("request %s fails with unknown error", path.c_str());
        return fail();
    }
    rapidjson::Document doc;
    doc.Parse(response.body.c_str(), response.body.size());
    if (doc.HasParseError()) {
        engine::log("request %s fails with parse error %d\ndata %s", path.c_str(), int(doc.GetParseError()),
                    response.body.c_str());
        return fail();
    }
    if (!doc.IsObject()) {
        engine::log("request %s fails with error %s", path.c_str(), "not an object");
        return fail();
    }
    auto status = doc.FindMember("status");
    // Only the JSON integer 1 is success; the text "1", true and 1.0 all fail IsInt().
    if (status != doc.MemberEnd() && status->value.IsInt() && status->value.GetInt() == 1) {
        if (onSuccess) onSuccess(doc);
        return;
    }
    auto msg = doc.FindMember("msg");
    if (msg != doc.MemberEnd() && msg->value.IsString()) {
        engine::log("request %s fails with msg %s", path.c_str(), msg->value.GetString());
    } else {
        // Without a msg from the server the log describes the status itself: {} gives "status
        // missing", {"status":7} gives "status 7" and {"status":"1"} gives "status not a number".
        std::string what = "status";
        if (status == doc.MemberEnd())
            what += " missing";
        else if (status->value.IsInt())
            what += " " + std::to_string(status->value.GetInt());
        else
            what += " not a number";
        engine::log("request %s fails with error %s", path.c_str(), what.c_str());
    }
    fail();
}

}  // namespace

// ---- settings ----

bool LeaderBoard::setSettings(const LeaderBoardSettings& settings) {
    // Both checks come before the slot is touched, so rejected settings leave the earlier ones in
    // force.
    if (!validSigningWord(settings.signingWord)) {
        engine::log("leaderboard settings rejected: the signing word must be six ASCII letters");
        return false;
    }
    if (!validBaseUrl(settings.baseUrl)) {
        engine::log("leaderboard settings rejected: the server address must be an http(s) address");
        return false;
    }
    LeaderBoardSettings s = settings;
    while (!s.baseUrl.empty() && s.baseUrl.back() == '/') s.baseUrl.pop_back();
    settingsSlot().value = std::move(s);
    settingsSlot().set = true;
    return true;
}

bool LeaderBoard::loadSettings(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::log("leaderboard settings file cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    rapidjson::Document doc;
    doc.Parse(body.c_str(), body.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        engine::log("leaderboard settings file is not a JSON object");
        return false;
    }
    // A missing or non-text member reads as empty. For the address and the word setSettings() then
    // refuses the whole file, while an empty ca_file is accepted.
    LeaderBoardSettings s;
    s.baseUrl = stringMember(doc, "base_url");
    s.signingWord = stringMember(doc, "signing_word");
    s.caFile = stringMember(doc, "ca_file");
    // Only a positive integer replaces a default; a missing, zero, negative or text value leaves
    // 10000 and 30000 milliseconds in place.
    auto number = [&](const char* key, long& out) {
        auto it = doc.FindMember(key);
        if (it != doc.MemberEnd() && it->value.IsInt() && it->value.GetInt() > 0) out = it->value.GetInt();
    };
    number("connect_timeout_ms", s.connectTimeoutMs);
    number("timeout_ms", s.timeoutMs);
    return setSettings(s);
}

bool LeaderBoard::ensureSettings() {
    if (settingsSlot().set) return true;
    // A non-empty variable decides alone: if its file is unreadable or invalid the result is
    // false, and leaderboard.json is not tried.
    const char* path = std::getenv("POLYBLOCK_LEADERBOARD_CONFIG");
    if (path && *path) return loadSettings(path);
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    if (writable.empty()) return false;
    const std::string beside = writable + "leaderboard.json";
    // The probe keeps an absent optional file out of the log. Failure is not remembered, so the
    // next request looks for the file again.
    std::ifstream probe(beside);
    return probe.good() && loadSettings(beside);
}

void LeaderBoard::clearSettings() {
    settingsSlot() = SettingsSlot{};
}

// ---- requests ----

std::string buildQuery(const RequestParams& params, const std::set<std::string>& preEncoded) {
    std::string out;
    for (const auto& [key, value] : params) {
        if (!out.empty()) out += '&';
        out += key;
        out += '=';
        // Encoding a finished value a second time would turn each "%" in it into "%25". Keys are
        // never encoded, so they must be plain names.
        out += preEncoded.count(key) ? value : encoding::urlEncode(value);
    }
    return out;
}

std::string maskedQuery(const std::string& query) {
    std::string out;
    size_t pos = 0;
    // The "<=" lets an empty last pair through, so a trailing "&" survives. "a=1&token=x&b=2"
    // becomes "a=1&token=***&b=2".
    while (pos <= query.size()) {
        size_t end = query.find('&', pos);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(pos, end - pos);
        if (!out.empty() || pos > 0) out += '&';
        out += pair.rfind("token=", 0) == 0 ? "token=***" : pair;
        pos = end + 1;
    }
    return out;
}

std::string maskedServerError(const std::string& error, const std::string& baseUrl) {
    static const char* const kMask = "<leaderboard>";
    std::string out = error;
    // The full address goes first: masking the host first would break it up and leave its scheme
    // and ":port" readable. The second pass catches the host standing alone.
    replaceAll(out, baseUrl, kMask);
    replaceAll(out, hostOf(baseUrl), kMask);
    // curl may name the address it resolved rather than the one configured
    static const std::regex ipv4(R"(\b\d{1,3}(\.\d{1,3}){3}\b)");
    static const std::regex port(R"(\bport \d+)");
    out = std::regex_replace(out, ipv4, kMask);
    return std::regex_replace(out, port, "port ***");
}

std::string requestToken(const std::string& userId, const std::string& word, const std::string& appId,
                         const std::string& uuid, const std::string& stamp) {
    // The parts are joined in this order with no separators: user "7", word "abcdef", app "a1",
    // uuid "u2" and stamp "100" hash the text "7abcdefa1u2100".
    return encoding::md5Hex(userId + word + appId + uuid + stamp);
}

void serverRequest(const std::string& path, const RequestParams& params,
                   const std::set<std::string>& preEncoded,
                   std::function<void(const rapidjson::Document&)> onSuccess,
                   std::function<void()> onFailure) {
    if (!LeaderBoard::ensureSettings()) {
        engine::log("request %s fails with error %s", path.c_str(), "no leaderboard server configured");
        if (onFailure) onFailure();
        return;
    }
    const LeaderBoardSettings& s = settingsSlot().value;
    const std::string query = buildQuery(params, preEncoded);
    // The address is a setting and the token a credential: neither goes to the log.
    engine::log("url: %s%s?%s", "<leaderboard>", path.c_str(), maskedQuery(query).c_str());
    engine::net::HttpRequest request;
    request.url = s.baseUrl + path + "?" + query;
    request.connectTimeoutMs = s.connectTimeoutMs;
    request.timeoutMs = s.timeoutMs;
    request.caFile = s.caFile;
    // The callback owns copies of the path and the address, so replacing or clearing the settings
    // during the exchange does not change how its error is masked.
    engine::net::HttpClient::shared().post(
        std::move(request), [path, baseUrl = s.baseUrl, onSuccess = std::move(onSuccess),
                             onFailure = std::move(onFailure)](const engine::net::HttpResponse& response) {
            handleResponse(path, baseUrl, response, onSuccess, onFailure);
        });
}

void signedServerRequest(const std::string& path, RequestParams params,
                         const std::set<std::string>& preEncoded,
                         std::function<void(const rapidjson::Document&)> onSuccess,
                         std::function<void()> onFailure) {
    // Signing needs the word from the settings. Without them the call is handed on so that
    // serverRequest() does the logging and calls onFailure.
    if (!LeaderBoard::ensureSettings()) {
        serverRequest(path, params, preEncoded, std::move(onSuccess), std::move(onFailure));
        return;
    }
    // Read once, because the stamp that is hashed and the stamp that is sent must be equal. The
    // token covers the raw values, before buildQuery() encodes them.
    const std::string stamp = std::to_string(unixNow());
    const std::string token = requestToken(LeaderBoard::user_id, settingsSlot().value.signingWord,
                                           LeaderBoard::appid, LeaderBoard::uuid, stamp);
    params.insert(params.begin(), {{"app_id", LeaderBoard::appid},
                                   {"uuid", LeaderBoard::uuid},
                                   {"user_id", LeaderBoard::user_id},
                                   {"stamp", stamp},
                                   {"token", token}});
    serverRequest(path, params, preEncoded, std::move(onSuccess), std::move(onFailure));
}

// ---- sign-in ----

void LeaderBoard::login(std::function<void(bool)> done) {
    // Copies of report share this one function. The first call empties it before running it, so
    // done runs at most once, even when it leads back into report.
    auto finish = std::make_shared<std::function<void(bool)>>(std::move(done));
    auto report = [finish](bool ok) {
        if (*finish) {
            auto f = std::move(*finish);
            *finish = nullptr;
            f(ok);
        }
    };
    // The identity must be in place before the first request reads it. That request goes unsigned,
    // because user_id is part of the token and is only learned from the answer.
    appid = HostBridge::getConfig(1);
    uuid = HostBridge::getConfig(11);
    readProfile(HostBridge::me());
    serverRequest(
        "/User/myid", {{"app_id", appid}, {"uuid", uuid}, {"plat", "facebook"}, {"plat_id", fbid}}, {},
        [report](const rapidjson::Document& doc) {
            std::string id;
            if (!readUserId(doc, id)) {
                engine::log("request %s fails with error %s", "/User/myid", "no player id in the response");
                HostBridge::toast("Can not connect to leader board server : -1");
                report(false);
                return;
            }
            // Stored before the next call, since signedServerRequest() reads user_id for both the
            // parameter and the token.
            user_id = id;
            // Base64 text can contain "+", "/" and "=", so it is URL-encoded here and "rv" is
            // listed as already encoded below.
            const std::string profile = encoding::urlEncode(encoding::base64Encode(HostBridge::me()));
            signedServerRequest(
                "/Appdata/commit", {{"rk", "user_info"}, {"rv", profile}}, {"rv"},
                [report](const rapidjson::Document&) { report(true); },
                [report] {
                    HostBridge::toast("Can not connect to leader board server : -2");
                    report(false);
                });
        },
        [report] {
            HostBridge::toast("Can not connect to leader board server : -1");
            report(false);
        });
}

// ---- Play Games ----

std::string achievementName(int t) {
    return "Highscore " + std::to_string(t) + " achieved";
}

// Steps of 500 up to 5000, steps of 1000 from 6000 on: 1700 gives 500, 1000 and 1500, while 7200
// gives 6000 and 7000 without the lower marks. Below 500 the list is empty.
std::vector<int> scoreMarks(int score) {
    std::vector<int> marks;
    if (score >= 500 && score <= 5000) {
        for (int t = 500; t <= score; t += 500) marks.push_back(t);
    } else if (score > 5000 && score < 50000) {
        for (int t = 6000; t <= score; t += 1000) marks.push_back(t);
    }
    return marks;
}

// The request is registered first because the host call needs its id. When that call does not go
// through, no outcome can come from the host, so the request is failed under the same id.
void LeaderBoard::uploadScoreIfPossible(int score) {
    if (!HostBridge::isGoogleLogin()) return;
    const int id = ZelkSDK::addGoogleRequest([](bool) {});
    if (!HostBridge::updateGoogleLeaderBoard(id, kBoardName, score)) ZelkSDK::failGoogleRequest(id);
}

// The callback ignores its result, so the board is shown even when the upload is reported as
// failed.
void uploadScore() {
    const int id = ZelkSDK::addGoogleRequest([](bool) { HostBridge::showGoogleLeaderBoard(kBoardName); });
    if (!HostBridge::updateGoogleLeaderBoard(id, kBoardName, bestScore())) ZelkSDK::failGoogleRequest(id);
}

void LeaderBoard::showLeaderBoard() {
    HostBridge::track("show_leaderboard");
    if (HostBridge::isGoogleLogin()) {
        uploadScore();
        return;
    }
    ZelkSDK::loginGoogle([](bool ok) {
        if (ok)
            uploadScore();
        else
            HostBridge::toast("not login");
    });
}

void LeaderBoard::updateScoreAchievement(int score) {
    if (!HostBridge::isGoogleLogin()) return;
    for (int t : scoreMarks(score)) unlockAchievement(t);
}

void unlockAchievement(int t) {
    if (unlockedAchievements.count(t)) return;
    const int id = ZelkSDK::addGoogleRequest([t](bool ok) {
        // Two requests for one mark may be in flight; only the first confirmation counts.
        if (!ok || unlockedAchievements.count(t)) return;
        unlockedAchievements.insert(t);
        playAchievementSound();
    });
    if (!HostBridge::updateGoogleAchievement(id, achievementName(t), 1)) ZelkSDK::failGoogleRequest(id);
}

// The server settings stay; clearSettings() drops those.
void resetLeaderBoardState() {
    LeaderBoard::appid.clear();
    LeaderBoard::uuid.clear();
    LeaderBoard::user_id.clear();
    LeaderBoard::fbid.clear();
    LeaderBoard::name.clear();
    LeaderBoard::photo.clear();
    unlockedAchievements.clear();
}

}  // namespace zelk
