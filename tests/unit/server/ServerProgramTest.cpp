// polyblock-server as its own program: it says where it listens, stops cleanly on SIGTERM, never
// writes its signing word, and loses no acknowledged commit when it is killed in the middle of
// a load.

#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "ServerFixture.h"
#include "TokenCheck.h"
#include "support/server/BlockingClient.h"
#include "support/server/ServerProcess.h"

namespace {

const char* const kWord = "QwErTy";

// The program, with the word in its environment.
class ServerProcess : public testsupport::ServerProcess {
public:
    ServerProcess(const std::vector<std::string>& args, const std::string& logFile)
        : testsupport::ServerProcess(POLYBLOCK_SERVER_PROGRAM, args, kWord, logFile) {}
};

using testsupport::BlockingClient;

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Carries the fixture's options over to the command line. Port 0 lets the system pick a free port,
// which baseUrl() then reports; the signing word is not among the arguments, since the process
// gets it from its environment.
std::vector<std::string> programArgs(const pbserver::ServerOptions& o) {
    std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--cert", o.https.certFile, "--key", o.https.keyFile,
                                     "--threads", "8", "--player-rate", "0", "--address-rate", "0"};
    if (o.usePostgres) {
        args.insert(args.end(), {"--postgres", o.postgres, "--db-connections", "4"});
    } else {
        args.insert(args.end(), {"--sqlite", o.sqliteFile});
    }
    return args;
}

}  // namespace

// Only prepares a folder and the store options; each test starts the program itself, so it can
// signal it and, in the load test, open the store once the process is gone.
class ServerProgram : public ::testing::TestWithParam<Store> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok);
        std::string error;
        ASSERT_TRUE(serverOptionsFor(GetParam(), folder, &options, &error)) << error;
    }
    TestFolder folder;
    pbserver::ServerOptions options;
};

TEST_P(ServerProgram, StopsCleanlyOnSigtermAndNeverLogsItsWord) {
    const std::string log = folder.path + "/server.log";
    ServerProcess server(programArgs(options), log);
    ASSERT_FALSE(server.baseUrl().empty()) << readAll(log);
    BlockingClient client(folder.cert());
    const auto r = client.post(server.baseUrl() + "/User/myid?app_id=a&uuid=b&plat=facebook&plat_id=");
    EXPECT_EQ(r.status, 200) << r.error << r.body;
    // A refused commit is logged, and its log line carries neither the word nor the token.
    const std::string token = pbserver::TokenCheck::sign("1", "AbCdEf", "a", "b", "5");
    // The token is signed with another word, so it cannot match. Stamp 5 is far from the present
    // time as well, yet "bad token" is the reason looked for in the log below.
    client.post(server.baseUrl() + "/Appdata/commit?app_id=a&uuid=b&user_id=1&stamp=5&token=" + token + "&rk=k&rv=v");
    server.signal(SIGTERM);
    const int status = server.wait(std::chrono::seconds(20));
    // wait gives a raw process status. Death by the signal itself would leave WIFEXITED false, and
    // the exit code means something only when it is true, hence the ASSERT.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string text = readAll(log);
    EXPECT_NE(text.find("stopping on SIGTERM"), std::string::npos) << text;
    EXPECT_NE(text.find("stopped"), std::string::npos) << text;
    EXPECT_NE(text.find("bad token"), std::string::npos) << text;
    // The finds above prove that the log has text in it; on an empty one the two absence checks
    // would pass without showing anything.
    EXPECT_EQ(text.find(kWord), std::string::npos) << text;
    EXPECT_EQ(text.find(token), std::string::npos) << text;
}

TEST_P(ServerProgram, KilledDuringALoadItLosesNoAcknowledgedCommit) {
    const std::string log = folder.path + "/server.log";
    struct Ack {
        std::string id, key, value;
    };
    std::vector<Ack> acked;
    std::mutex ackedMutex;
    {
        ServerProcess server(programArgs(options), log);
        ASSERT_FALSE(server.baseUrl().empty()) << readAll(log);
        const std::string base = server.baseUrl();
        constexpr int kLoaders = 6;
        std::atomic<bool> stop{false};
        std::atomic<int> acks{0};
        std::vector<std::thread> loaders;
        for (int t = 0; t < kLoaders; ++t)
            loaders.emplace_back([&, t] {
                BlockingClient client(folder.cert());
                const std::string dev = "dev" + std::to_string(t);
                const std::string id =
                    testsupport::answerData(client.post(base + "/User/myid?app_id=a&uuid=" + dev + "&plat=facebook&plat_id=x").body);
                // An id left empty by a failed sign-in keeps this loop from running at all.
                for (int i = 0; !stop && !id.empty(); ++i) {
                    const std::string stamp = std::to_string(std::time(nullptr));
                    // No loader reuses a key, so each acknowledged value stays the last one under
                    // its key: the fifth commit of loader 2 stores v2-4 under k4.
                    const std::string key = "k" + std::to_string(i), value = "v" + std::to_string(t) + "-" +
                                                                             std::to_string(i);
                    const auto r = client.post(base + "/Appdata/commit?app_id=a&uuid=" + dev + "&user_id=" + id +
                                               "&stamp=" + stamp +
                                               "&token=" + pbserver::TokenCheck::sign(id, kWord, "a", dev, stamp) +
                                               "&rk=" + key + "&rv=" + value);
                    // Only a commit answered with status 1 is recorded. One cut off by the kill
                    // may or may not be stored and counts neither way; a refused one is skipped
                    // and the loop goes on.
                    if (r.status == 200 && r.body.find("\"status\":1") != std::string::npos) {
                        std::lock_guard<std::mutex> lock(ackedMutex);
                        acked.push_back({id, key, value});
                        // Raised after the push, so once the main thread reads 300 here the list
                        // holds at least that many.
                        ++acks;
                    } else if (!r.completed()) {
                        break;  // the server is gone
                    }
                }
            });
        // Killed while requests are in flight, once a good number have been acknowledged.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // If 30 seconds pass without 300 acknowledgements the server is killed all the same, and
        // the size check after the block fails the test.
        while (acks < 300 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        server.signal(SIGKILL);
        EXPECT_NE(server.wait(std::chrono::seconds(10)), -1);
        // Set only after the server is dead, so that the loaders are still sending at the kill.
        // The joins must come before acked is read below without the mutex.
        stop = true;
        for (auto& l : loaders) l.join();
    }
    ASSERT_GE(acked.size(), 300u);
    std::string error;
    auto storage = options.usePostgres ? pbserver::openPostgresStorage(options.postgres, 1, &error)
                                       : pbserver::openSqliteStorage(options.sqliteFile, &error);
    ASSERT_TRUE(storage) << error;
    size_t lost = 0;
    for (const auto& a : acked)
        if (storage->value(a.id, a.key) != a.value) ++lost;
    EXPECT_EQ(lost, 0u) << "of " << acked.size();
}

INSTANTIATE_TEST_SUITE_P(Storages, ServerProgram, ::testing::Values(Store::Sqlite, Store::Postgres), storeName);
