// What the program says at the edges of its start: no display for the window, an assets folder
// without the game in it, a data folder it cannot write.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/Harness.h"

namespace {

// Starts the built program through the shell and judges it by its exit code and by how many lines
// of its output hold a given message. run() takes an environment prefix and the arguments and
// gathers the output into one string; lines() then counts, so a test can ask for a message exactly
// once or not at all. A code of -1 means that the program could not be started or did not exit
// normally.
struct ProgramRun {
    int code = -1;
    std::string output;
};

ProgramRun run(const std::string& env, const std::string& args) {
    ProgramRun r;
    // popen reads standard output only, so the error stream is joined to it for the messages to be
    // seen.
    const std::string cmd = env + " '" + POLYBLOCK_PROGRAM + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    // The loop above has read to the end of the pipe, so the program cannot be stuck writing while
    // this waits for it.
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

size_t lines(const std::string& text, const std::string& containing) {
    std::istringstream in(text);
    size_t n = 0;
    // The comparison adds 0 or 1, so a line holding the text twice still counts once.
    for (std::string line; std::getline(in, line);) n += line.find(containing) != std::string::npos;
    return n;
}

TEST(StartupEdges, WithoutADisplayTheWindowModeSaysSoAndFails) {
    testsupport::Harness h;
    // Unsetting these keeps the desktop session of whoever runs the test from providing a display.
    const ProgramRun r = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                      "--assets '" + std::string(POLYBLOCK_ASSETS_DIR) + "' --data-dir '" + h.writableDir() + "data'");
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(lines(r.output, "no window can be opened: no display (DISPLAY is not set); try --headless"), 1u)
        << r.output;
    EXPECT_EQ(lines(r.output, "gameEntryHook"), 0u) << "the game does not start unseen";
}

TEST(StartupEdges, AnAssetsFolderWithoutTheGameFailsAtOnceNamingIt) {
    testsupport::Harness h;
    const std::string empty = h.writableDir() + "not-assets";
    std::filesystem::create_directories(empty);  // the folder exists, the game's files do not
    const ProgramRun r = run("", "--headless --assets '" + empty + "' --data-dir '" + h.writableDir() + "data'");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(lines(r.output, empty + " holds no game assets"), 1u) << r.output;
    EXPECT_EQ(lines(r.output, "not found"), 0u) << r.output;
}

TEST(StartupEdges, AnUnwritableDataFolderWarnsOnceThatProgressIsNotSaved) {
    testsupport::Harness h;
    // a folder below a plain file can never be made, whoever runs the test
    const std::string file = h.writableDir() + "a-file";
    std::ofstream(file) << "x";
    const ProgramRun r = run("", "--headless --assets '" + std::string(POLYBLOCK_ASSETS_DIR) + "' --data-dir '" + file +
                              "/data' --frames 5");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(lines(r.output, "progress will not be saved"), 1u) << r.output;

    // The same command with a folder that can be made, to show that the warning depends on the
    // folder.
    const ProgramRun fine = run("", "--headless --assets '" + std::string(POLYBLOCK_ASSETS_DIR) + "' --data-dir '" +
                                 h.writableDir() + "data' --frames 5");
    EXPECT_EQ(fine.code, 0);
    EXPECT_EQ(lines(fine.output, "progress will not be saved"), 0u);
}

}  // namespace
