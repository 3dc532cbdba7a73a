/*
 * Turns the callback-style HTTP post into a blocking call, and cuts the data string out of an
 * answer by plain text search.
 */
#include "support/server/BlockingClient.h"

#include <condition_variable>
#include <mutex>

namespace testsupport {

engine::net::HttpResponse BlockingClient::post(const std::string& url) {
    engine::net::HttpRequest req;
    req.url = url;
    req.caFile = ca_;
    req.timeoutMs = 5000;
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    engine::net::HttpResponse got;
    http_.post(req, [&](const engine::net::HttpResponse& r) {
        std::lock_guard<std::mutex> lock(m);
        got = r;
        done = true;
        cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(m);
    // The predicate covers an answer that arrived before the wait began, and spurious wake-ups.
    cv.wait_for(lock, std::chrono::seconds(10), [&] { return done; });
    return done ? got : engine::net::HttpResponse{0, "", "no answer"};
}

std::string answerData(const std::string& body) {
    const std::string key = "\"data\":\"";
    const size_t at = body.find(key);
    if (at == std::string::npos) return "";
    // For {"data":"abc"}, at is 1 and the key is 8 long, so the closing quote at 12 gives 12 - 1 -
    // 8 = 3 characters.
    return body.substr(at + key.size(), body.find('"', at + key.size()) - at - key.size());
}

}  // namespace testsupport
