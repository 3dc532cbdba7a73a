/*
 * Signs in against the loopback server and checks the outcome passed to done, the requests the
 * server received, the log lines and the toasts. A login makes two requests in order, /User/myid
 * for the player id and /Appdata/commit to store the profile; failing at the first ends with -1,
 * at the second with -2. The fixture scripts the host values that feed those requests, and
 * runLogin turns the main-thread queue until done has run. Some tests replace or clear the
 * settings between logins, and the last one checks the masking of transport errors on plain
 * strings.
 */
#include <cstdio>
#include <fstream>

#include "LeaderBoardFixture.h"
#include "state/Encoding.h"

using Reply = testsupport::LeaderBoardServer::Reply;

namespace {
// The id holds a space, "&" and "=", so sent unencoded it would split off an extra parameter x.
// The name is not plain ASCII.
const char* const kProfile = R"({"id":"fb 42&x=1","name":"Zoë","picture":"https://pics/p.png?s=1"})";
}

class LoginTest : public LeaderBoardTest {
protected:
    // The base SetUp has to come first because it creates host, which the answers below are added
    // to. Items 1 and 11 of getConfig end up as app_id and uuid, again with characters that need
    // encoding.
    void SetUp() override {
        LeaderBoardTest::SetUp();
        hostHas("toast", "(Ljava/lang/String;)V");
        host->respond("getConfig", "(I)Ljava/lang/String;", [](const std::vector<engine::HostValue>& args) {
            const int item = std::get<int>(args.at(0));
            return std::optional<engine::HostValue>(std::string(item == 1    ? "app&id=9"
                                                                : item == 11 ? "uu id"
                                                                             : "?"));
        });
        host->answer("me", "()Ljava/lang/String;", std::string(kProfile));
    }

    // Runs login to its end; the outcome, or nullopt when done never ran.
    std::optional<bool> runLogin() {
        std::optional<bool> outcome;
        // Counted apart from outcome, so that a second call with the same result is noticed too.
        int calls = 0;
        zelk::LeaderBoard::login([&](bool ok) {
            outcome = ok;
            ++calls;
            EXPECT_TRUE(queue.onMainThread());
        });
        EXPECT_TRUE(queue.runUntil([&] { return calls > 0; }));
        // The predicate is never true, so the queue keeps turning for the whole 50 ms and a late
        // second call of done would raise calls to 2.
        queue.runUntil([] { return false; }, std::chrono::milliseconds(50));  // nothing more may follow
        EXPECT_LE(calls, 1);
        return outcome;
    }
};

TEST_F(LoginTest, SignsInAndStoresTheProfile) {
    EXPECT_EQ(runLogin(), std::optional<bool>(true));
    EXPECT_EQ(zelk::LeaderBoard::appid, "app&id=9");
    EXPECT_EQ(zelk::LeaderBoard::uuid, "uu id");
    EXPECT_EQ(zelk::LeaderBoard::fbid, "fb 42&x=1");
    EXPECT_EQ(zelk::LeaderBoard::name, "Zoë");
    EXPECT_EQ(zelk::LeaderBoard::photo, "https://pics/p.png?s=1");
    EXPECT_EQ(zelk::LeaderBoard::user_id, "u-1001");
    EXPECT_TRUE(toasts().empty());

    const auto got = server.received();
    ASSERT_EQ(got.size(), 2u);
    // Outside values arrive whole: "&" and "=" inside them cannot add parameters.
    EXPECT_EQ(got[0].path, "/User/myid");
    // Comparing the whole map also catches an unexpected extra parameter, which checks key by key
    // would miss.
    EXPECT_EQ(
        got[0].params,
        (std::map<std::string, std::string>{
            {"app_id", "app&id=9"}, {"uuid", "uu id"}, {"plat", "facebook"}, {"plat_id", "fb 42&x=1"}}));

    EXPECT_EQ(got[1].path, "/Appdata/commit");
    EXPECT_TRUE(got[1].tokenValid);
    EXPECT_EQ(got[1].params.at("app_id"), "app&id=9");
    EXPECT_EQ(got[1].params.at("uuid"), "uu id");
    EXPECT_EQ(got[1].params.at("user_id"), "u-1001");
    EXPECT_EQ(got[1].params.at("rk"), "user_info");
    // The seven are app_id, uuid, user_id, rk, rv, stamp and token.
    EXPECT_EQ(got[1].params.size(), 7u);
    // The stamp is the engine clock's time (the harness sets it to 2026-01-01 and each frame moves it).
    const long long stamp = std::stoll(got[1].params.at("stamp"));
    EXPECT_GE(stamp, 1767225600);
    EXPECT_LT(stamp, 1767225600 + 600);
    // rv is the profile in Base64, URL-encoded once: decoded by the server it is the Base64 text.
    EXPECT_EQ(got[1].params.at("rv"), encoding::base64Encode(kProfile));
    // params holds decoded values, so the form rv had on the wire can only be checked in the raw
    // query.
    EXPECT_NE(got[1].query.find("rv=" + encoding::urlEncode(encoding::base64Encode(kProfile))),
              std::string::npos);
}

TEST_F(LoginTest, RequestLogShowsNeitherTokenNorServerNorWord) {
    ASSERT_EQ(runLogin(), std::optional<bool>(true));
    const auto got = server.received();
    ASSERT_EQ(got.size(), 2u);
    const std::string token = got[1].params.at("token");
    // Counting the request lines proves that something was logged; on an empty log the checks for
    // absent text would pass as well.
    int urlLines = 0;
    for (const auto& line : logs()) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(kWord), std::string::npos) << line;
        EXPECT_EQ(line.find(server.baseUrl()), std::string::npos) << line;
        if (line.rfind("url: ", 0) == 0) ++urlLines;
    }
    EXPECT_EQ(urlLines, 2);
    // The query is logged in its encoded form: "&" as %26, "=" as %3D and a space as "+". Only the
    // server part is replaced.
    EXPECT_TRUE(logged(
        "url: <leaderboard>/User/myid?app_id=app%26id%3D9&uuid=uu+id&plat=facebook&plat_id=fb+42%26x%3D1"));
}

TEST_F(LoginTest, HostWithoutProfileStillAsksForTheId) {
    // With "me" gone the login still succeeds: the platform id goes out empty and an empty JSON
    // object is stored as the profile.
    host->remove("me", "()Ljava/lang/String;");
    EXPECT_EQ(runLogin(), std::optional<bool>(true));
    const auto got = server.received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].params.at("plat_id"), "");
    EXPECT_EQ(got[1].params.at("rv"), encoding::base64Encode("{}"));
}

TEST_F(LoginTest, EveryFailureOfTheIdRequestEndsWithMinusOne) {
    const std::string path = "/User/myid";
    const struct {
        Reply reply;
        std::string log;  // empty: only that some failure line is written
    } cases[] = {
        {Reply::Fail, "request /User/myid fails with error status 0"},
        {Reply::Msg, "request /User/myid fails with msg server says no"},
        {Reply::Unparseable, "request /User/myid fails with parse error " +
                                 std::to_string(int(rapidjson::kParseErrorObjectMissName)) +
                                 "\ndata {status: oops"},
        {Reply::Empty, "request /User/myid fails with unknown error"},
        {Reply::ServerError, "request /User/myid fails with error http 500"},
        {Reply::ErrorClaimingSuccess, "request /User/myid fails with error http 503"},
        {Reply::Silent, ""},
        {Reply::NoUserId, "request /User/myid fails with error no player id in the response"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.reply));
        server.setReply(path, c.reply);
        // Calls and log lines pile up over the rounds, so both are cleared; otherwise an earlier
        // toast would lengthen the list and an earlier log line could satisfy this round's check.
        host->clearCalls();
        queue.harness.logs().clear();
        EXPECT_EQ(runLogin(), std::optional<bool>(false));
        EXPECT_EQ(toasts(), std::vector<std::string>{"Can not connect to leader board server : -1"});
        // Only Reply::Silent has no fixed text; there it is enough that a line starts with the
        // failure prefix.
        if (!c.log.empty()) {
            EXPECT_TRUE(logged(c.log)) << c.log;
        } else {
            bool any = false;
            for (const auto& l : logs()) any = any || l.rfind("request /User/myid fails with error ", 0) == 0;
            EXPECT_TRUE(any);
        }
    }
    // The server's list is not cleared between rounds, so this covers all of them: a single
    // /Appdata/commit would show up as a different path.
    for (const auto& r : server.received())
        EXPECT_EQ(r.path, path) << "nothing stored after a failed sign-in";
}

// Only the reply to /Appdata/commit is changed, so each round gets its player id first and fails
// at the second request.
TEST_F(LoginTest, FailureToStoreTheProfileEndsWithMinusTwo) {
    for (Reply reply :
         {Reply::Fail, Reply::Msg, Reply::Unparseable, Reply::Empty, Reply::Silent, Reply::ErrorClaimingSuccess}) {
        SCOPED_TRACE(int(reply));
        server.setReply("/Appdata/commit", reply);
        host->clearCalls();
        EXPECT_EQ(runLogin(), std::optional<bool>(false));
        EXPECT_EQ(toasts(), std::vector<std::string>{"Can not connect to leader board server : -2"});
    }
}

// The server still checks against kWord. The outcome is -2 and not -1 because the id request
// passes even with the wrong word; the token is refused at the commit.
TEST_F(LoginTest, AWrongSigningWordIsRefusedByTheServer) {
    zelk::LeaderBoardSettings s;
    s.baseUrl = server.baseUrl();
    s.signingWord = "AbCdEf";
    ASSERT_TRUE(zelk::LeaderBoard::setSettings(s));
    EXPECT_EQ(runLogin(), std::optional<bool>(false));
    EXPECT_EQ(toasts(), std::vector<std::string>{"Can not connect to leader board server : -2"});
    EXPECT_TRUE(logged("request /Appdata/commit fails with msg bad token"));
}

TEST_F(LoginTest, UnreachableOrUnconfiguredServerEndsWithMinusOne) {
    // The port is noted before the server stops, since the log is searched for it afterwards.
    const std::string address = server.baseUrl();
    const std::string port = address.substr(address.rfind(':') + 1);
    server.stop();
    EXPECT_EQ(runLogin(), std::optional<bool>(false));
    // curl's own text names the address; the log does not
    bool failureLogged = false;
    for (const auto& line : logs()) {
        EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
        EXPECT_EQ(line.find(port), std::string::npos) << line;
        failureLogged = failureLogged || line.rfind("request /User/myid fails with error ", 0) == 0;
    }
    EXPECT_TRUE(failureLogged);
    // With no settings at all the login fails in the same way as with a dead server. The calls are
    // not cleared in between, so the toast list below holds one entry from each login.
    zelk::LeaderBoard::clearSettings();
    EXPECT_EQ(runLogin(), std::optional<bool>(false));
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Can not connect to leader board server : -1",
                                                  "Can not connect to leader board server : -1"}));
}

TEST_F(LoginTest, SettingsComeFromAFileAndBadOnesAreRefused) {
    zelk::LeaderBoard::clearSettings();
    const std::string path = ::testing::TempDir() + "leaderboard-settings.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // loadSettings opens the file.
    auto write = [&](const std::string& text) { std::ofstream(path) << text; };

    // base_url ends in a slash here, and the login must still reach the same paths.
    write(R"({"base_url": ")" + server.baseUrl() + R"(/", "signing_word": ")" + kWord +
          R"(", "timeout_ms": 1000})");
    ASSERT_TRUE(zelk::LeaderBoard::loadSettings(path));
    EXPECT_EQ(runLogin(), std::optional<bool>(true));

    // In turn: a word of five letters, a word with digits, a scheme other than http, an address
    // with a query, and text that is not JSON.
    const std::string bad[] = {
        R"({"base_url": "http://127.0.0.1:1", "signing_word": "short"})",
        R"({"base_url": "http://127.0.0.1:1", "signing_word": "abc123"})",
        R"({"base_url": "ftp://127.0.0.1:1", "signing_word": "abcdef"})",
        R"({"base_url": "http://127.0.0.1:1?x=1", "signing_word": "abcdef"})",
        "not json",
    };
    for (const auto& text : bad) {
        write(text);
        EXPECT_FALSE(zelk::LeaderBoard::loadSettings(path)) << text;
    }
    EXPECT_FALSE(zelk::LeaderBoard::loadSettings(path + ".missing"));
    // The good settings still stand.
    EXPECT_EQ(runLogin(), std::optional<bool>(true));
    // "abcdef" is the word in two of the refused files, so a refusal must not echo what it read.
    for (const auto& line : logs()) EXPECT_EQ(line.find("abcdef"), std::string::npos) << line;
    std::remove(path.c_str());
}

TEST_F(LoginTest, UnsetSettingsAreLookedForInTheEnvironmentThenTheWritableDirectory) {
    const std::string good = R"({"base_url": ")" + server.baseUrl() + R"(", "signing_word": ")" + kWord +
                             R"(", "timeout_ms": 1000})";
    const std::string named = ::testing::TempDir() + "leaderboard-env.json";
    std::ofstream(named) << good;
    // Drops the settings made by the fixture; while they stand, the login would succeed without
    // looking at the file.
    zelk::LeaderBoard::clearSettings();
    ::setenv("POLYBLOCK_LEADERBOARD_CONFIG", named.c_str(), 1);
    EXPECT_EQ(runLogin(), std::optional<bool>(true));
    ::unsetenv("POLYBLOCK_LEADERBOARD_CONFIG");
    std::remove(named.c_str());

    // Cleared again, or the settings found through the environment would still serve the next
    // login.
    zelk::LeaderBoard::clearSettings();
    EXPECT_EQ(runLogin(), std::optional<bool>(false)) << "nothing configured anywhere";
    std::ofstream(queue.harness.writableDir() + "leaderboard.json") << good;
    zelk::LeaderBoard::clearSettings();
    EXPECT_EQ(runLogin(), std::optional<bool>(true));
}

TEST(LeaderBoardLog, TransportErrorsLoseTheServerAddress) {
    const struct {
        std::string error, baseUrl, logged;
    } cases[] = {
        {"Failed to connect to 127.0.0.1 port 9 after 0 ms: Couldn't connect to server", "http://127.0.0.1:9",
         "Failed to connect to <leaderboard> port *** after 0 ms: Couldn't connect to server"},
        {"Could not resolve host: scores.example.net", "https://scores.example.net/api",
         "Could not resolve host: <leaderboard>"},
        {"Failed to connect to scores.example.net port 443 after 3 ms: Connection refused",
         "https://user@scores.example.net:443", "Failed to connect to <leaderboard> port *** after 3 ms: Connection refused"},
        {"Failed to connect to ::1 port 8080 after 0 ms", "http://[::1]:8080",
         "Failed to connect to <leaderboard> port *** after 0 ms"},
        {"Connection timed out after 10001 milliseconds", "http://10.0.0.7:80",
         "Connection timed out after 10001 milliseconds"},
        {"connect to 10.1.2.3 failed", "https://board.example.org", "connect to <leaderboard> failed"},
    };
    for (const auto& c : cases) EXPECT_EQ(zelk::maskedServerError(c.error, c.baseUrl), c.logged) << c.error;
}
