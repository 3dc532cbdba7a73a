// polyblock: the game on a desktop machine, in a window or headless.
#include <cstdio>

#include "Lifecycle.h"
#include "Options.h"
#include "Runner.h"
#include "WindowRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::Options options;
    std::string error;
    if (!desktop::parseOptions(args, &options, &error)) {
        std::fprintf(stderr, "polyblock: %s\n%s", error.c_str(), desktop::usageText());
        return 2;
    }
    if (options.help) {
        std::fputs(desktop::usageText(), stdout);
        return 0;
    }
    // Installed before either mode starts; the window loop polls for a quit request between
    // frames.
    desktop::installQuitSignals();
    const int code = options.headless ? desktop::runHeadless(options) : desktop::runWindow(options);
    // Both modes return here, failures included (3 when no window opens), so the game is ended
    // before the process exits with their code.
    desktop::shutDownGame();
    return code;
}
