// The program ends cleanly whatever is still going on: a leaderboard request the server never
// answers, diamonds flying and timelines playing after a line was cleared. In the sanitizer
// build any use after free or leak at exit fails the run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>

#include "support/leaderboard_server/LeaderBoardServer.h"
#include "support/Harness.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CleanExit, ARequestInFlightAndALineClearStillAnimatingEndWithTheRun) {
    testsupport::Harness h;
    testsupport::LeaderBoardServer server("abcdef");
    ASSERT_TRUE(server.start());
    server.setReply("/User/myid", testsupport::LeaderBoardServer::Reply::Silent);
    const std::string data = h.writableDir() + "data/";
    std::filesystem::create_directories(data);
    std::ofstream(data + "leaderboard.json") << R"({"base_url": ")" << server.baseUrl()
                                              << R"(", "signing_word": "abcdef", "timeout_ms": 120000})";
    // signed in with the leaderboard on: the main scene asks the server for the player's id
    const std::string host = h.writableDir() + "host.json";
    std::ofstream(host) << R"({"remote": {"leaderboard": "fb"}, "signedIn": true})";
    // the tutorial's guided drop clears two rows; the run ends while that still plays out
    std::ostringstream script;
    script << "125 down 360 245\n";
    for (int i = 1; i <= 10; ++i) script << 125 + i << " move 360 " << 245 + 27 * i << "\n";
    script << "137 up 360 515\n";
    std::ofstream(h.writableDir() + "input.txt") << script.str();

    const std::string state = h.writableDir() + "state.json", log = h.writableDir() + "run.log";
    const std::string cmd = std::string("'") + POLYBLOCK_PROGRAM + "' --headless --assets '" + POLYBLOCK_ASSETS_DIR +
                            "' --data-dir '" + data + "' --host '" + host + "' --seed 1 --clock 1767225600" +
                            " --frames 150 --input '" + h.writableDir() + "input.txt' --state '" + state + "' > '" +
                            log + "' 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(cmd.c_str());
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(WIFEXITED(status)) << readAll(log);
    EXPECT_EQ(WEXITSTATUS(status), 0) << readAll(log);
    EXPECT_LT(took, std::chrono::seconds(100)) << "the exit waited for the request's time-out";

    ASSERT_FALSE(server.received().empty()) << "the request was made: " << readAll(log);
    EXPECT_EQ(server.received()[0].path, "/User/myid");
    rapidjson::Document d;
    d.Parse(readAll(state).c_str());
    ASSERT_TRUE(d.IsObject());
    EXPECT_GT(d["game"]["puzzle"]["score"].GetInt(), 0) << "the guided drop cleared its rows";
}

}  // namespace
