// The game's own client (zelk::LeaderBoard over the engine's HTTP client) signing in to the real
// server over TLS, with each storage.

#include "LeaderBoard.h"
#include "ServerFixture.h"
#include "app/ZelkSDK.h"
#include "engine/Clock.h"
#include "engine/host/HostCalls.h"
#include "engine/host/ScriptedHost.h"
#include "state/Encoding.h"
#include "support/leaderboard_server/MainLoop.h"

namespace {
const char* const kProfile = R"({"id":"fb 42&x=1","name":"Zoë","picture":"https://pics/p.png?s=1"})";
}

// Adds the game's side to the running server of ServerTest: a scripted host that answers for the
// platform, the client's settings and a main loop that delivers callbacks. The client keeps its
// state outside the fixture, so it is reset both before and after each test.
class ClientSignIn : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // The stamp is the engine's clock: the real time here, as in the game.
        engine::Clock::useSystemTime();
        host = std::make_shared<engine::ScriptedHost>();
        engine::setHostBackend(host);
        ZelkSDK::reset();
        zelk::resetLeaderBoardState();
        host->answer("toast", "(Ljava/lang/String;)V", std::monostate{});
        // Items 1 and 11 give the app and device ids, others an empty string. The members are read
        // at the moment of the call, so a test can change appId or deviceId and the next login
        // uses the new value.
        host->respond("getConfig", "(I)Ljava/lang/String;", [this](const std::vector<engine::HostValue>& args) {
            const int item = std::get<int>(args.at(0));
            return std::optional<engine::HostValue>(item == 1 ? appId : item == 11 ? deviceId : std::string());
        });
        host->answer("me", "()Ljava/lang/String;", std::string(kProfile));
        useServer(folder.cert(), "QwErTy");
    }
    void TearDown() override {
        // Callbacks still queued run first, while the client, host and server they may touch
        // exist. The host backend must be unset before the fixture goes, because its getConfig
        // answer captures this.
        game.runQueued();
        ZelkSDK::reset();
        zelk::resetLeaderBoardState();
        zelk::LeaderBoard::clearSettings();
        engine::setHostBackend(nullptr);
        ServerTest::TearDown();
    }

    void useServer(const std::string& caFile, const std::string& word) {
        zelk::LeaderBoardSettings s;
        s.baseUrl = server->baseUrl();
        s.signingWord = word;
        s.caFile = caFile;
        s.timeoutMs = 5000;
        // Clearing first lets a test call this again to replace what SetUp set.
        zelk::LeaderBoard::clearSettings();
        ASSERT_TRUE(zelk::LeaderBoard::setSettings(s));
    }

    std::optional<bool> login() {
        // Stays empty if no callback comes within 15 seconds, so the tests can tell a missing
        // answer from a refusal, which is false.
        std::optional<bool> outcome;
        zelk::LeaderBoard::login([&](bool ok) { outcome = ok; });
        EXPECT_TRUE(game.runUntil([&] { return outcome.has_value(); }, std::chrono::seconds(15)));
        return outcome;
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const auto& c : host->callsTo("toast")) out.push_back(std::get<std::string>(c.args.at(0)));
        return out;
    }
    bool logged(const std::string& line) {
        for (const auto& l : game.harness.logs().lines())
            if (l == line) return true;
        return false;
    }

    testsupport::MainLoop game;
    std::shared_ptr<engine::ScriptedHost> host;
    // Both ids hold characters with a meaning in a query string: sent unescaped, '&' would end the
    // app id early and '+' would be read as a space.
    std::string appId = "app&id=9";
    std::string deviceId = "uu id+1";
};

TEST_P(ClientSignIn, SignsInAndTheServerKeepsTheProfile) {
    ASSERT_EQ(login(), std::optional<bool>(true));
    EXPECT_TRUE(toasts().empty());
    // A new connection per request, but the second one resumes the first one's TLS session.
    EXPECT_EQ(server->handshakes().completed, 2);
    EXPECT_EQ(server->handshakes().resumed, 1);
    // A copy, because the later logins write user_id again.
    const std::string id = zelk::LeaderBoard::user_id;
    ASSERT_FALSE(id.empty());
    // Stored as the client sent it: the profile in Base64.
    std::string profile;
    ASSERT_TRUE(encoding::base64Decode(server->storage().value(id, "user_info").value_or(""), profile));
    EXPECT_EQ(profile, kProfile);

    // The same player on the same device gets the same id, a changed profile replaces the old.
    host->answer("me", "()Ljava/lang/String;", std::string(R"({"id":"fb 42&x=1","name":"Zoë B"})"));
    zelk::resetLeaderBoardState();
    ASSERT_EQ(login(), std::optional<bool>(true));
    EXPECT_EQ(zelk::LeaderBoard::user_id, id);
    ASSERT_TRUE(encoding::base64Decode(server->storage().value(id, "user_info").value_or(""), profile));
    EXPECT_EQ(profile, R"({"id":"fb 42&x=1","name":"Zoë B"})");

    // Another device, or another app, is another player.
    zelk::resetLeaderBoardState();
    deviceId = "other device";
    ASSERT_EQ(login(), std::optional<bool>(true));
    EXPECT_NE(zelk::LeaderBoard::user_id, id);
    zelk::resetLeaderBoardState();
    // deviceId is still "other device" here, so this player differs from the first in both app and
    // device.
    appId = "other app";
    ASSERT_EQ(login(), std::optional<bool>(true));
    EXPECT_NE(zelk::LeaderBoard::user_id, id);
}

TEST_P(ClientSignIn, AHostWithoutAProfileStillSignsIn) {
    host->remove("me", "()Ljava/lang/String;");
    ASSERT_EQ(login(), std::optional<bool>(true));
    std::string profile;
    ASSERT_TRUE(encoding::base64Decode(server->storage().value(zelk::LeaderBoard::user_id, "user_info").value_or(""),
                                       profile));
    EXPECT_EQ(profile, "{}");
}

TEST_P(ClientSignIn, AClientWithAnotherSigningWordIsRefusedAndStoresNothing) {
    // Only the last letter differs, so the id request, which needs no token, still works and the
    // signed commit is what fails. The toast gives -2 when the server answers with a refusal,
    // against -1 when the client does not accept its certificate.
    useServer(folder.cert(), "QwErTz");
    EXPECT_EQ(login(), std::optional<bool>(false));
    EXPECT_EQ(toasts(), std::vector<std::string>{"Can not connect to leader board server : -2"});
    EXPECT_TRUE(logged("request /Appdata/commit fails with msg bad token"));
    EXPECT_FALSE(server->storage().value(zelk::LeaderBoard::user_id, "user_info"));
}

TEST_P(ClientSignIn, AClientWithAWrongClockIsRefused) {
    // The client stamps its commit 3600 seconds, one hour, back while the server goes by the real
    // time. The signing word is right, so the logged reason is the range and not the token.
    engine::Clock::set(static_cast<double>(std::time(nullptr) - 3600));
    EXPECT_EQ(login(), std::optional<bool>(false));
    EXPECT_TRUE(logged("request /Appdata/commit fails with msg stamp out of range"));
    EXPECT_FALSE(server->storage().value(zelk::LeaderBoard::user_id, "user_info"));
}

TEST_P(ClientSignIn, TheClientRefusesAServerItDoesNotTrust) {
    useServer("", "QwErTy");  // the system's store does not know our certificate
    EXPECT_EQ(login(), std::optional<bool>(false));
    EXPECT_EQ(toasts(), std::vector<std::string>{"Can not connect to leader board server : -1"});
}

INSTANTIATE_TEST_SUITE_P(Storages, ClientSignIn, ::testing::Values(Store::Sqlite, Store::Postgres), storeName);
