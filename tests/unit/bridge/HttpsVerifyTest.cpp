// The HTTP client verifies TLS certificates: a server with a certificate nobody vouches for is
// refused, the same server is accepted once its certificate is trusted.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/net/HttpClient.h"
#include "support/leaderboard_server/TestMainQueue.h"

namespace {

// The port field stays zero from the brace initialiser, so bind lets the kernel pick an unused
// loopback port, and getsockname reads the choice back into addr before the socket is closed.
int freePort() {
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

// openssl's test server for one connection, bounded in time; ready once it printed ACCEPT.
class OneShotTlsServer {
public:
    // Blocks while it reads the program's merged output line by line. If the output ends before
    // ACCEPT appears, for instance because the port is taken, the loop stops and ready_ stays
    // false.
    OneShotTlsServer(const std::string& dir, int port) {
        const std::string cmd =
            "timeout 20 openssl s_server -naccept 1 -accept 127.0.0.1:" + std::to_string(port) + " -cert " +
            dir + "/cert.pem -key " + dir + "/key.pem -rev 2>&1";
        pipe_ = ::popen(cmd.c_str(), "r");
        char line[256];
        while (pipe_ && std::fgets(line, sizeof line, pipe_))
            if (std::string(line).find("ACCEPT") != std::string::npos) {
                ready_ = true;
                break;
            }
    }
    // pclose waits for the command to exit, which happens after its one connection or when the 20
    // second bound expires.
    ~OneShotTlsServer() {
        if (pipe_) ::pclose(pipe_);
    }
    bool ready() const { return ready_; }

private:
    FILE* pipe_ = nullptr;
    bool ready_ = false;
};

}  // namespace

TEST(HttpsVerify, UntrustedCertificatesAreRefused) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl program";
    // The process id keeps test programs that run at the same time out of each other's key and
    // certificate files.
    const std::string dir = ::testing::TempDir() + "https-verify-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string makeCert =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
        "/CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        dir + "/key.pem -out " + dir + "/cert.pem >/dev/null 2>&1";
    ASSERT_EQ(std::system(makeCert.c_str()), 0);

    testsupport::TestMainQueue queue;
    engine::net::HttpClient client(queue.poster());
    // Runs one request against a server of its own, since each server takes a single connection.
    // The returned copy of the response outlives the server, which is closed on the way out.
    auto exchange = [&](const std::string& caFile, const std::string& host = "127.0.0.1") {
        const int port = freePort();
        OneShotTlsServer server(dir, port);
        EXPECT_TRUE(server.ready());
        engine::net::HttpRequest req;
        req.url = "https://" + host + ":" + std::to_string(port) + "/User/myid";
        req.caFile = caFile;
        // Shorter than the 10 second wait below, so a request that times out can still report its
        // error before the wait gives up.
        req.timeoutMs = 5000;
        engine::net::HttpResponse got;
        bool done = false;
        // The callback writes to locals by reference, so the function has to stay in runUntil
        // until done is set.
        client.post(req, [&](const engine::net::HttpResponse& r) {
            got = r;
            done = true;
        });
        EXPECT_TRUE(queue.runUntil([&] { return done; }, std::chrono::seconds(10)));
        return got;
    };

    // Without a CA file nothing vouches for the certificate. Checking the error text as well as
    // completed() keeps an unrelated failure, such as a refused connection, from passing as a
    // verification failure.
    const auto untrusted = exchange("");
    EXPECT_FALSE(untrusted.completed());
    EXPECT_NE(untrusted.error.find("certificate"), std::string::npos) << untrusted.error;

    // Trusted, the handshake passes; whatever this test server then says is no certificate matter.
    const auto trusted = exchange(dir + "/cert.pem");
    EXPECT_EQ(trusted.error.find("certificate"), std::string::npos) << trusted.error;

    // Trusted, but issued for another name than the one asked for.
    const auto otherName = exchange(dir + "/cert.pem", "localhost");
    EXPECT_FALSE(otherName.completed());
    // The wording tells a name mismatch apart from an untrusted issuer, as the CA file is the
    // right one here.
    EXPECT_NE(otherName.error.find("subject name"), std::string::npos) << otherName.error;
    std::filesystem::remove_all(dir);
}
