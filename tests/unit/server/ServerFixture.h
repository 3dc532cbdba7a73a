#pragma once
// The real server on a loopback port over a fresh store (a SQLite file, or a database of its
// own in the test program's throwaway PostgreSQL), with a certificate the client is told to
// trust, and the engine's HTTP client to talk to it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "SelfSignedCertificate.h"
#include "ServerInstance.h"
#include "engine/net/HttpClient.h"
#include "support/leaderboard_server/TestMainQueue.h"
#include "support/postgres/ThrowawayPostgres.h"

enum class Store { Sqlite, Postgres };

inline std::string storeName(const ::testing::TestParamInfo<Store>& info) {
    return info.param == Store::Sqlite ? "Sqlite" : "Postgres";
}

// A folder of the test's own with a certificate in it.
struct TestFolder {
    TestFolder() {
        static std::atomic<int> counter{0};
        path = ::testing::TempDir() + "pb-server-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        std::string error;
        ok = pbserver::makeSelfSignedCertificate(cert(), key(), 2, &error);
        EXPECT_TRUE(ok) << error;
    }
    ~TestFolder() { std::filesystem::remove_all(path); }
    std::string cert() const { return path + "/cert.pem"; }
    std::string key() const { return path + "/key.pem"; }
    std::string path;
    bool ok = false;
};

// Options for a server over the given store; the database is a new one each time.
inline bool serverOptionsFor(Store store, const TestFolder& folder, pbserver::ServerOptions* o, std::string* error) {
    static std::atomic<int> databases{0};
    o->https.host = "127.0.0.1";
    o->https.port = 0;
    o->https.certFile = folder.cert();
    o->https.keyFile = folder.key();
    o->https.threads = 8;
    o->dbConnections = 4;
    o->service.signingWord = "QwErTy";
    if (store == Store::Sqlite) {
        o->sqliteFile = folder.path + "/store.sqlite";
        return true;
    }
    auto& pg = testsupport::sharedPostgres();
    if (pg.port() == 0 || !pg.error().empty()) {
        *error = "throwaway PostgreSQL: " + pg.error();
        return false;
    }
    o->usePostgres = true;
    o->postgres = pg.createDatabase("t" + std::to_string(::getpid()) + "_" + std::to_string(databases++));
    if (o->postgres.empty()) *error = "cannot create a database: " + pg.error();
    return !o->postgres.empty();
}

class ServerTest : public ::testing::TestWithParam<Store> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok);
        std::string error;
        ASSERT_TRUE(serverOptionsFor(GetParam(), folder, &options, &error)) << error;
        adjust(options);
        server = pbserver::ServerInstance::start(options, &error);
        ASSERT_TRUE(server) << error;
    }
    void TearDown() override { server.reset(); }
    // A test's own settings before the server starts.
    virtual void adjust(pbserver::ServerOptions&) {}

    // One POST through the engine's client, waited for.
    engine::net::HttpResponse post(const std::string& pathAndQuery, const std::string& body = "") {
        engine::net::HttpRequest req;
        req.url = server->baseUrl() + pathAndQuery;
        req.body = body;
        req.caFile = folder.cert();
        req.timeoutMs = 5000;
        engine::net::HttpResponse got;
        bool done = false;
        http.post(req, [&](const engine::net::HttpResponse& r) {
            got = r;
            done = true;
        });
        EXPECT_TRUE(queue.runUntil([&] { return done; }, std::chrono::seconds(10)));
        return got;
    }

    TestFolder folder;
    pbserver::ServerOptions options;
    std::unique_ptr<pbserver::ServerInstance> server;
    testsupport::TestMainQueue queue;
    engine::net::HttpClient http{queue.poster()};
};
