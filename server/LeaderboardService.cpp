/*
 * Answers the leaderboard's two requests, turning a path and its form fields into a JSON reply.
 * Each request first spends from its address's allowance, then its form is read, and only then do
 * the per-player limit and the storage come into play. A commit must also pass the token check.
 * Refusals go through one function that logs them and picks the HTTP status.
 */
#include "LeaderboardService.h"

#include <chrono>
#include <ctime>

#include "ServerLog.h"

namespace pbserver {
namespace {

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        // A plain char may be signed: byte 0xC3 would then be negative, pass the test below 0x20
        // and be escaped wrongly. As unsigned it is copied through, so UTF-8 text stays intact.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

}  // namespace

// The wall clock serves only to judge a commit's stamp; the limiters run on the steady clock,
// which setting the system time does not move. An empty function selects the real clock.
LeaderboardService::LeaderboardService(Storage& storage, const ServiceSettings& settings,
                                       std::function<std::int64_t()> now, std::function<double()> steady)
    : storage_(storage),
      tokens_(settings.signingWord, settings.stampWindowSeconds),
      players_(settings.playerRequestsPerSecond, settings.playerBurst),
      addresses_(settings.addressRequestsPerSecond, settings.addressBurst),
      now_(now ? std::move(now) : [] { return static_cast<std::int64_t>(std::time(nullptr)); }),
      steady_(steady ? std::move(steady) : [] {
          return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      }) {}

std::string LeaderboardService::success(const std::string& data) {
    return "{\"status\":1,\"data\":" + jsonString(data) + "}";
}

std::string LeaderboardService::failure(const std::string& msg) {
    return "{\"status\":0,\"msg\":" + jsonString(msg) + "}";
}

ServiceReply LeaderboardService::refuse(const ServiceRequest& request, int httpStatus, const std::string& msg) {
    // A flood is not logged line by line.
    if (httpStatus != 429)
        serverLog("%s from %s refused (%d): %s", request.path.c_str(), request.address.c_str(), httpStatus,
                  msg.c_str());
    // The protocol's own refusals travel as "status" 0 in a 200 answer, which the client reads
    // for its "msg"; only being held back or a failing store show in the HTTP status too.
    return {httpStatus == 429 || httpStatus >= 500 ? httpStatus : 200, failure(msg)};
}

ServiceReply LeaderboardService::handle(const ServiceRequest& request) {
    if (!addresses_.allow(request.address, steady_())) return refuse(request, 429, "too many requests");
    if (request.path == "/User/myid") return playerId(request);
    if (request.path == "/Appdata/commit") return commit(request);
    return refuse(request, 404, "unknown request");
}

ServiceReply LeaderboardService::playerId(const ServiceRequest& request) {
    FormResult form = readForm(request.params, playerIdForm());
    if (!form.error.empty()) return refuse(request, 400, form.error);
    auto& v = form.values;
    // Both request kinds share this limiter; the "device" and "player" prefixes keep their keys
    // apart.
    if (!players_.allow("device\n" + v["app_id"] + "\n" + v["uuid"], steady_()))
        return refuse(request, 429, "too many requests");
    auto id = storage_.playerId({v["app_id"], v["uuid"], v["plat"], v["plat_id"]});
    if (!id) return refuse(request, 503, "storage unavailable");
    return {200, success(*id)};
}

ServiceReply LeaderboardService::commit(const ServiceRequest& request) {
    FormResult form = readForm(request.params, commitForm());
    if (!form.error.empty()) return refuse(request, 400, form.error);
    auto& v = form.values;
    switch (tokens_.check(v["user_id"], v["app_id"], v["uuid"], v["stamp"], v["token"], now_())) {
        case TokenCheck::Verdict::BadToken: return refuse(request, 403, "bad token");
        case TokenCheck::Verdict::StaleStamp: return refuse(request, 403, "stamp out of range");
        case TokenCheck::Verdict::Valid: break;
    }
    // Counted after the token check, so a request with a bad token or stale stamp does not use up
    // the allowance of the player it names.
    if (!players_.allow("player\n" + v["user_id"], steady_())) return refuse(request, 429, "too many requests");
    switch (storage_.commit({v["user_id"], v["app_id"], v["uuid"]}, v["rk"], v["rv"])) {
        case StoreResult::Stored: return {200, success("ok")};
        case StoreResult::UnknownPlayer: return refuse(request, 403, "unknown user");
        case StoreResult::Failed: return refuse(request, 503, "storage unavailable");
    }
    // Reached only if the result is none of the values handled above.
    return refuse(request, 500, "internal error");
}

}  // namespace pbserver
