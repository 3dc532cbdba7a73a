#pragma once
// The server's rules, apart from HTTP: a request (path, decoded parameters, the caller's
// address) in, the answer out. "/User/myid" hands out the player's id; "/Appdata/commit"
// checks the signature and the stamp and stores the value. Answers are JSON objects with
// "status" 1 and "data", or "status" 0 and "msg"; a refused request changes nothing.
// Refusals come with HTTP 200 (the client reads "msg" only then), except 429 and 503.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "RateLimiter.h"
#include "RequestForm.h"
#include "Storage.h"
#include "TokenCheck.h"

namespace pbserver {

struct ServiceSettings {
    std::string signingWord;
    std::int64_t stampWindowSeconds = 300;
    // Per player (a device's sign-in, a player's commits) and per address; 0 turns one off.
    double playerRequestsPerSecond = 2;
    double playerBurst = 10;
    double addressRequestsPerSecond = 50;
    double addressBurst = 200;
};

struct ServiceRequest {
    std::string path;
    Params params;
    std::string address;
};

struct ServiceReply {
    int httpStatus = 200;
    std::string body;
};

class LeaderboardService {
public:
    // now() is Unix seconds (the stamp check) and steady() any monotonic seconds (the rate limits).
    LeaderboardService(Storage& storage, const ServiceSettings& settings,
                       std::function<std::int64_t()> now = {}, std::function<double()> steady = {});

    ServiceReply handle(const ServiceRequest& request);

    static std::string success(const std::string& data);
    static std::string failure(const std::string& msg);

private:
    ServiceReply playerId(const ServiceRequest& request);
    ServiceReply commit(const ServiceRequest& request);
    ServiceReply refuse(const ServiceRequest& request, int httpStatus, const std::string& msg);

    Storage& storage_;
    TokenCheck tokens_;
    RateLimiter players_;
    RateLimiter addresses_;
    std::function<std::int64_t()> now_;
    std::function<double()> steady_;
};

}  // namespace pbserver
