#pragma once
// The HTTPS front of the service (cpp-httplib over OpenSSL): both paths answered by the
// service, everything else and whatever the HTTP layer itself refuses (too long, malformed)
// answered with the same JSON failure form.

#include <memory>
#include <string>
#include <thread>

#include "LeaderboardService.h"

namespace httplib {
class SSLServer;
}

namespace pbserver {

struct HttpsSettings {
    std::string host = "127.0.0.1";
    int port = 8443;  // 0: any free port
    std::string certFile;
    std::string keyFile;
    int threads = 32;
    std::size_t maxBodyBytes = 16 * 1024;
    int readTimeoutSeconds = 5;
};

class HttpsServer {
public:
    HttpsServer(LeaderboardService& service, HttpsSettings settings);
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    // Loads the certificate, binds and starts serving on a thread of its own.
    bool start(std::string* error);
    // Stops accepting, lets the requests in progress finish, and returns once all have.
    void stop();
    int port() const { return port_; }
    std::string baseUrl() const;

    // TLS handshakes completed since start, and how many of them resumed an earlier session.
    struct Handshakes {
        long completed = 0;
        long resumed = 0;
    };
    Handshakes handshakes() const;

private:
    LeaderboardService& service_;
    HttpsSettings settings_;
    std::unique_ptr<httplib::SSLServer> http_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace pbserver
