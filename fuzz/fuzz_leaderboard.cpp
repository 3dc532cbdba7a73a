// The leaderboard's sign-in as the game runs it, over real HTTP: the player's profile from the
// host, then the answers of "/User/myid" and "/Appdata/commit" from a loopback server. Input
// parts: the profile JSON, the first answer's body, the second answer's body.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "FuzzSupport.h"
#include "LeaderBoard.h"
#include "app/ZelkSDK.h"
#include "engine/Director.h"
#include "engine/host/HostCalls.h"
#include "engine/host/ScriptedHost.h"

namespace {

// Answers each request on its own connection with the next queued body (an empty body when
// none is left), status 200, and closes.
class LoopbackServer {
public:
    // Binding to port 0, which the zeroed address leaves in place, lets the system pick a free
    // port, and getsockname then writes its number into addr. port_ is set before the thread
    // starts. The thread is detached and holds this, so the object must live as long as the
    // process.
    LoopbackServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // A failed socket call leaves -1 in fd_, which bind rejects, so this check covers it too.
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 16) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            std::fprintf(stderr, "leaderboard fuzz: no loopback port\n");
            std::abort();
        }
        port_ = ntohs(addr.sin_port);
        std::thread([this] { serve(); }).detach();
    }
    int port() const { return port_; }
    // Replaces the whole queue, so bodies an earlier input left over cannot answer this input's
    // requests.
    void queue(std::deque<std::string> bodies) {
        std::lock_guard<std::mutex> lock(mutex_);
        bodies_ = std::move(bodies);
    }

private:
    void serve() {
        for (;;) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            readRequest(c);
            std::string body;
            {
                // The lock covers only the pop, so queue() does not wait while a reply is being
                // sent.
                std::lock_guard<std::mutex> lock(mutex_);
                if (!bodies_.empty()) {
                    body = std::move(bodies_.front());
                    bodies_.pop_front();
                }
            }
            const std::string reply =
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            // send may take only part of the reply, so each pass goes on from the bytes already
            // accepted. MSG_NOSIGNAL turns a connection closed by the client into an error return
            // instead of a SIGPIPE.
            for (size_t sent = 0; sent < reply.size();) {
                const ssize_t n = ::send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(c);
        }
    }
    // Reads the request to its end before the reply, since closing a socket with unread bytes can
    // reset the connection and lose the reply. The length counts only if the header is spelled
    // exactly so and stands before the blank line; otherwise it is 0. With headerEnd at 120 and a
    // length of 30, reading goes on until 120 + 4 + 30 = 154 bytes are in.
    static void readRequest(int c) {
        std::string in;
        char buf[4096];
        size_t headerEnd = std::string::npos;
        while (headerEnd == std::string::npos) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            in.append(buf, static_cast<size_t>(n));
            headerEnd = in.find("\r\n\r\n");
        }
        size_t length = 0;
        const size_t at = in.find("Content-Length: ");
        if (at != std::string::npos && at < headerEnd)
            length = std::strtoul(in.c_str() + at + 16, nullptr, 10);
        while (in.size() < headerEnd + 4 + length) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            in.append(buf, static_cast<size_t>(n));
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::deque<std::string> bodies_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::environment();
    static LoopbackServer* server = new LoopbackServer();
    static auto host = [] {
        auto h = std::make_shared<engine::ScriptedHost>();
        engine::setHostBackend(h);
        return h;
    }();

    auto parts = fuzzsupport::split(data, size, 3);
    // Missing parts become empty strings, so parts[0] to parts[2] can be read for short input.
    parts.resize(3);
    host->answer("me", "()Ljava/lang/String;", parts[0]);
    server->queue({parts[1], parts[2]});
    zelk::LeaderBoardSettings settings;
    settings.baseUrl = "http://127.0.0.1:" + std::to_string(server->port());
    settings.signingWord = "QwErTy";
    settings.timeoutMs = 2000;
    zelk::LeaderBoard::setSettings(settings);

    // The callback shares ownership of the flag, so it stays valid for as long as the callback is
    // kept.
    auto done = std::make_shared<std::atomic<bool>>(false);
    zelk::LeaderBoard::login([done](bool) { *done = true; });
    // Five seconds is longer than two timeouts of 2000 ms in a row.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!*done && std::chrono::steady_clock::now() < deadline) {
        engine::Director::getInstance()->drawFrame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (!*done) {
        std::fprintf(stderr, "leaderboard fuzz: sign-in never finished\n");
        std::abort();
    }
    ZelkSDK::reset();
    zelk::resetLeaderBoardState();
    return 0;
}
