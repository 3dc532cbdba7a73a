#pragma once
// The engine's HTTP client as the game uses it (one client per process, a new connection per
// request, TLS sessions resumed), answering on its own worker thread and waited for.

#include <string>

#include "engine/net/HttpClient.h"

namespace testsupport {

class BlockingClient {
public:
    explicit BlockingClient(std::string caFile) : ca_(std::move(caFile)) {}
    // The exchange's outcome; error "no answer" when none came within 10 s.
    engine::net::HttpResponse post(const std::string& url);

private:
    std::string ca_;
    engine::net::HttpClient http_{[](std::function<void()> task) { task(); }};
};

// The "data" string of a server's answer, "" when there is none.
std::string answerData(const std::string& body);

}  // namespace testsupport
