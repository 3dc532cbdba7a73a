/*
 * Runs the HTTP client against a real server on the loopback address. The client hands each
 * finished response to the poster of a test queue, and the callback runs only when the test pumps
 * that queue, so each test must pump before it looks at results. Covered are normal replies, the
 * ways a request can fail, and dropping work that is still in progress.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/net/HttpClient.h"
#include "support/leaderboard_server/LeaderBoardServer.h"
#include "support/leaderboard_server/TestMainQueue.h"

using engine::net::HttpClient;
using engine::net::HttpRequest;
using engine::net::HttpResponse;
using testsupport::LeaderBoardServer;

namespace {

// A loopback port with nothing listening on it.
int closedPort() {
    // The address has port 0, so bind() lets the system pick a free port and getsockname() reads
    // back which one. Closing the socket leaves that port with no listener, and a connection to it
    // is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// What one callback saw. done stays false until the callback has run, and onMain tells whether it
// ran on the thread that owns the queue.
struct Result {
    bool done = false;
    bool onMain = false;
    HttpResponse response;
};

}  // namespace

class HttpClientTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running without a server.
    void SetUp() override { ASSERT_TRUE(server.start()); }

    // Makes an asynchronous request look like a plain call: it sends, then pumps the queue until
    // the callback has set done. Call it on the thread that owns the queue.
    Result post(HttpClient& client, HttpRequest request) {
        Result r;
        client.post(std::move(request), [&](const HttpResponse& resp) {
            r.done = true;
            r.onMain = queue.onOwnerThread();
            r.response = resp;
        });
        EXPECT_TRUE(queue.runUntil([&] { return r.done; }));
        return r;
    }

    // Three requests with a minute's time-out to a server that never answers; true once the
    // first is in progress (the others queued behind it).
    bool postToASilentServer(HttpClient& client, int& callbacks) {
        server.setReply("/User/myid", LeaderBoardServer::Reply::Silent);
        for (int i = 0; i < 3; ++i) {
            HttpRequest req;
            req.url = server.baseUrl() + "/User/myid";
            req.timeoutMs = 60000;
            client.post(req, [&callbacks](const HttpResponse&) { ++callbacks; });
        }
        // Waits up to 500 x 10 ms, about 5 seconds, for the first request to reach the server.
        // Without this wait a test might cancel before anything was in progress.
        for (int i = 0; i < 500 && server.received().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !server.received().empty();
    }

    // Clients are locals of the test bodies, so they are destroyed before this queue, to which
    // they post.
    testsupport::TestMainQueue queue;
    LeaderBoardServer server{"abcdef"};
};

TEST_F(HttpClientTest, ResponsesArriveOnTheMainThreadWithStatusAndBody) {
    HttpClient client(queue.poster());
    HttpRequest req;
    req.url = server.baseUrl() + "/User/myid?plat=facebook";
    const Result r = post(client, req);
    EXPECT_TRUE(r.onMain);
    // completed() tells whether a response came back at all, not whether the request succeeded:
    // the 500 below is completed as well.
    EXPECT_TRUE(r.response.completed());
    EXPECT_EQ(r.response.status, 200);
    EXPECT_EQ(r.response.body, R"({"status":1,"data":"u-1001"})");
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].method, "POST");
    EXPECT_EQ(server.received()[0].params.at("plat"), "facebook");

    server.setReply("/User/myid", LeaderBoardServer::Reply::ServerError);
    const Result err = post(client, req);
    EXPECT_TRUE(err.response.completed()) << "an HTTP error status is still a response";
    EXPECT_EQ(err.response.status, 500);
}

TEST_F(HttpClientTest, FailuresComeBackAsErrors) {
    HttpClient client(queue.poster());
    HttpRequest refused;
    refused.url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/User/myid";
    // Nothing answered, so there is no HTTP status and it stays 0.
    Result r = post(client, refused);
    EXPECT_FALSE(r.response.completed());
    EXPECT_EQ(r.response.status, 0);

    server.setReply("/User/myid", LeaderBoardServer::Reply::Silent);
    HttpRequest silent;
    silent.url = server.baseUrl() + "/User/myid";
    // Short, so that the client's own time-out ends the request quickly; the failure must still
    // arrive through the queue on the main thread.
    silent.timeoutMs = 300;
    r = post(client, silent);
    EXPECT_FALSE(r.response.completed());
    EXPECT_TRUE(r.onMain);

    HttpRequest other;
    other.url = "file:///etc/hostname";
    r = post(client, other);
    EXPECT_FALSE(r.response.completed()) << "only http and https are spoken";

    server.setReply("/User/myid", LeaderBoardServer::Reply::Ok);
    HttpRequest small;
    small.url = server.baseUrl() + "/User/myid";
    // The normal reply seen in the first test is 28 bytes long, well over this limit of 8.
    small.maxResponseBytes = 8;
    r = post(client, small);
    EXPECT_EQ(r.response.error, "response too large");
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsAndDropsPendingWork) {
    int callbacks = 0;
    {
        HttpClient client(queue.poster());
        ASSERT_TRUE(postToASilentServer(client, callbacks));
    }  // must return promptly, not after the minute-long time-out
    // Runs whatever the client may have posted before it was destroyed; a callback that slipped
    // through would be counted here.
    queue.runPending();
    EXPECT_EQ(callbacks, 0);
}

TEST_F(HttpClientTest, CancellingAbortsAndDropsPendingWorkAndTheClientGoesOn) {
    HttpClient client(queue.poster());
    int callbacks = 0;
    ASSERT_TRUE(postToASilentServer(client, callbacks));
    const auto start = std::chrono::steady_clock::now();
    client.cancelAll();
    // Far below the 60 seconds the request could wait, so passing means that the transfer was
    // aborted and did not run out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    queue.runPending();
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(server.received().size(), 1u) << "the queued requests were never sent";

    // The same client is used again: cancelling must not leave it stopped, and the new request
    // must not be dropped with the old ones.
    server.setReply("/User/myid", LeaderBoardServer::Reply::Ok);
    HttpRequest req;
    req.url = server.baseUrl() + "/User/myid";
    EXPECT_EQ(post(client, req).response.status, 200);
}
