/*
 * Starts the desktop program through the shell and reads back the files it leaves. args() is the
 * one source of the arguments; commandLine() quotes and joins them, and run() adds the redirection
 * of standard error and waits for the exit.
 */
#include "support/ProgramLaunch.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace testsupport {

namespace {

// Quoted for the shell when it holds anything but plain path characters.
std::string shellWord(const std::string& s) {
    // An empty word falls through to the quotes, since bare it would vanish from the command line.
    if (!s.empty() &&
        s.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+=:,") ==
            std::string::npos)
        return s;
    std::string quoted = "'";
    // Nothing is special to the shell inside single quotes except the quote itself: it's becomes
    // 'it'\''s'.
    for (char c : s) {
        if (c == '\'')
            quoted += "'\\''";  // close, an escaped quote, reopen
        else
            quoted += c;
    }
    return quoted + "'";
}

}  // namespace

HeadlessLaunch::HeadlessLaunch(std::string dataDir_, unsigned seed_, int frames_)
    : dataDir(std::move(dataDir_)), seed(seed_), frames(frames_) {}

std::vector<std::string> HeadlessLaunch::args() const {
    std::vector<std::string> a = {POLYBLOCK_DESKTOP_PROGRAM,
                                  "--headless",
                                  "--assets",
                                  POLYBLOCK_ASSETS_DIR,
                                  "--data-dir",
                                  dataDir,
                                  "--seed",
                                  std::to_string(seed),
                                  "--clock",
                                  "1767225600",
                                  "--frames",
                                  std::to_string(frames)};
    // The pairs refer to the members without copying them; an empty value drops its flag as well.
    for (const auto& [flag, value] : {std::pair<const char*, const std::string&>{"--host", host},
                                      {"--input", input},
                                      {"--state", state},
                                      {"--screenshot", screenshot}})
        if (!value.empty()) a.insert(a.end(), {flag, value});
    return a;
}

std::string HeadlessLaunch::commandLine() const {
    std::string line;
    for (const auto& word : args()) line += (line.empty() ? "" : " ") + shellWord(word);
    return line;
}

bool HeadlessLaunch::run(const std::string& errors) const {
    const std::string cmd =
        commandLine() + " 2>" + (errors.empty() ? std::string("/dev/null") : shellWord(errors));
    // Blocks until the program ends. A shell that cannot start the program exits with 127, so that
    // also yields false.
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // A missing file has nothing to stream, which leaves the result empty just as an empty file
    // does.
    s << in.rdbuf();
    return s.str();
}

}  // namespace testsupport
