/*
 * Builds a server from the bottom up, storage, then service, then HTTPS front, and takes it down
 * in reverse, since each layer is constructed over a reference to the one below.
 */
#include "ServerInstance.h"

#include "ServerLog.h"

namespace pbserver {

std::unique_ptr<ServerInstance> ServerInstance::start(const ServerOptions& options, std::string* error) {
    std::unique_ptr<ServerInstance> s(new ServerInstance);
    s->storage_ = options.usePostgres ? openPostgresStorage(options.postgres, options.dbConnections, error)
                                      : openSqliteStorage(options.sqliteFile, error);
    if (!s->storage_) {
        *error = std::string(options.usePostgres ? "postgresql" : "sqlite") + ": " + *error;
        return nullptr;
    }
    s->service_ = std::make_unique<LeaderboardService>(*s->storage_, options.service);
    s->https_ = std::make_unique<HttpsServer>(*s->service_, options.https);
    if (!s->https_->start(error)) return nullptr;
    serverLog("listening on %s over %s", s->baseUrl().c_str(), s->storage_->kind());
    return s;
}

// The front must stop before the service and storage its requests use go away. https_ is null when
// start() gave up because the storage did not open.
ServerInstance::~ServerInstance() {
    if (https_) https_->stop();
    https_.reset();
    service_.reset();
    storage_.reset();
}

}  // namespace pbserver
