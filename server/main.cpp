// polyblock-server: the game's leaderboard server. Runs until SIGTERM or SIGINT, then stops
// accepting, finishes the requests in progress and closes its database.

#include <signal.h>

#include <cstdio>
#include <cstdlib>

#include "ServerInstance.h"
#include "ServerLog.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    pbserver::ServerOptions options;
    std::string error;
    if (!pbserver::parseServerOptions(args, [](const char* name) { return std::getenv(name); }, &options, &error)) {
        std::fprintf(stderr, "polyblock-server: %s\n%s", error.c_str(), pbserver::serverUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(pbserver::serverUsage(), stdout);
        return 0;
    }
    // The signals are taken by this thread alone, so every thread started below leaves them be.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    auto server = pbserver::ServerInstance::start(options, &error);
    if (!server) {
        pbserver::serverLog("cannot start: %s", error.c_str());
        return 1;
    }
    // Whoever started us with port 0 learns the port here.
    std::printf("listening on %s\n", server->baseUrl().c_str());
    std::fflush(stdout);

    int got = 0;
    sigwait(&stopSignals, &got);
    pbserver::serverLog("stopping on %s", got == SIGTERM ? "SIGTERM" : "SIGINT");
    server.reset();
    pbserver::serverLog("stopped");
    return 0;
}
