#pragma once
// The program's settings, from its command line; the signing word from a file or from the
// environment (never from the command line, where any user can read it).
//
//   polyblock-server --cert FILE --key FILE [--signing-word-file FILE]
//                    [--listen HOST:PORT] [--sqlite FILE | --postgres CONNINFO]
//                    [--threads N] [--db-connections N] [--stamp-window SECONDS]
//                    [--player-rate PER_SECOND] [--address-rate PER_SECOND]

#include <string>
#include <vector>

#include "HttpsServer.h"
#include "LeaderboardService.h"

namespace pbserver {

struct ServerOptions {
    HttpsSettings https;
    ServiceSettings service;
    std::string sqliteFile = "polyblock-server.sqlite";
    std::string postgres;  // a libpq connection string; empty: SQLite
    bool usePostgres = false;
    int dbConnections = 0;  // 0: one per thread
    bool help = false;
};

// getenv stands in for the environment (tests). false with *error on a bad command line or
// when the signing word is missing or not six ASCII letters.
bool parseServerOptions(const std::vector<std::string>& args, const std::function<const char*(const char*)>& getenv,
                        ServerOptions* out, std::string* error);
const char* serverUsage();

}  // namespace pbserver
