#pragma once
// One running server: the storage the options name, the service over it and its HTTPS front.

#include <memory>
#include <string>

#include "HttpsServer.h"
#include "LeaderboardService.h"
#include "ServerOptions.h"
#include "Storage.h"

namespace pbserver {

class ServerInstance {
public:
    // Opens the storage and starts listening; nullptr with *error when either fails.
    static std::unique_ptr<ServerInstance> start(const ServerOptions& options, std::string* error);
    // Stops serving (requests in progress finish), then closes the storage.
    ~ServerInstance();

    int port() const { return https_->port(); }
    std::string baseUrl() const { return https_->baseUrl(); }
    Storage& storage() { return *storage_; }
    HttpsServer::Handshakes handshakes() const { return https_->handshakes(); }

private:
    ServerInstance() = default;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<LeaderboardService> service_;
    std::unique_ptr<HttpsServer> https_;
};

}  // namespace pbserver
