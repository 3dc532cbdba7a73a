/*
 * Answers HTTP requests from a thread of its own, one connection at a time. serve accepts a
 * connection, handle reads and parses the request and checks its token, and respond picks the
 * answer the test has configured. The configured answers, the record of requests and the held
 * connections are shared with the test's thread under mutex_, while stop_ is atomic so that the
 * loops can poll it without the lock. start has to succeed before baseUrl names a usable port, and
 * stop joins the thread before it closes any descriptors.
 */
#include "support/leaderboard_server/LeaderBoardServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "state/Encoding.h"

namespace testsupport {
namespace {

// Checked before each read, so the last one can still carry the data a little past it.
constexpr size_t kMaxRequestBytes = 64 * 1024;
constexpr int kMaxConnections = 200;
constexpr auto kLifetime = std::chrono::seconds(60);
constexpr int kReadTimeoutMs = 2000;

// Splits first and decodes afterwards, so an encoded '&' or '=' stays inside its value.
// "a=1&b&a=2" gives a = "2" and b = "": the last duplicate wins, and a name without '=' gets an
// empty value.
std::map<std::string, std::string> parseQuery(const std::string& query) {
    std::map<std::string, std::string> out;
    size_t pos = 0;
    while (pos < query.size()) {
        size_t end = query.find('&', pos);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(pos, end - pos);
        const size_t eq = pair.find('=');
        if (eq == std::string::npos)
            out[encoding::urlDecode(pair)] = "";
        else
            out[encoding::urlDecode(pair.substr(0, eq))] = encoding::urlDecode(pair.substr(eq + 1));
        pos = end + 1;
    }
    return out;
}

// Content-Length is the body's size in bytes, so an empty body is announced as 0. The close header
// matches handle, which reads one request per connection.
std::string httpReply(int code, const std::string& body) {
    const char* reason = code == 200 ? "OK" : "Internal Server Error";
    return "HTTP/1.1 " + std::to_string(code) + " " + reason +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

LeaderBoardServer::LeaderBoardServer(std::string signingWord) : word_(std::move(signingWord)) {}

// Destroying a std::thread that is still joinable ends the process, so the thread is joined
// through stop first.
LeaderBoardServer::~LeaderBoardServer() {
    stop();
}

bool LeaderBoardServer::start() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one it was.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 8) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    port_ = ntohs(addr.sin_port);
    // The socket is already listening by now, so a client that connects right after start waits in
    // the backlog even if the thread has not run yet.
    thread_ = std::thread([this] { serve(); });
    return true;
}

// The join comes before the lock because the server thread takes the same mutex to finish a
// request, and before the closing so that the thread never polls a closed descriptor. A second
// call finds nothing left to do.
void LeaderBoardServer::stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    for (int fd : held_) ::close(fd);
    held_.clear();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

std::string LeaderBoardServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LeaderBoardServer::setReply(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path] = reply;
}

void LeaderBoardServer::setPlayerId(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    playerId_ = id;
}

void LeaderBoardServer::setMessage(const std::string& msg) {
    std::lock_guard<std::mutex> lock(mutex_);
    message_ = msg;
}

// Hands out a copy made under the lock, so the test can look through it while requests keep
// arriving.
std::vector<LeaderBoardServer::Received> LeaderBoardServer::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

void LeaderBoardServer::serve() {
    const auto deadline = std::chrono::steady_clock::now() + kLifetime;
    int served = 0;
    while (!stop_ && served < kMaxConnections && std::chrono::steady_clock::now() < deadline) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 20 ms limit brings the loop back to its conditions; a blocking accept would not
        // notice stop_ or the deadline.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++served;
        handle(fd);
    }
}

void LeaderBoardServer::handle(int fd) {
    std::string data;
    size_t headerEnd = std::string::npos;
    size_t contentLength = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
    char buf[4096];
    while (!stop_ && std::chrono::steady_clock::now() < deadline && data.size() < kMaxRequestBytes) {
        // The request is complete once headers, the four bytes of the blank line and the body are
        // in: with headerEnd at 100 and a length of 20, that is 124 bytes.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        data.append(buf, static_cast<size_t>(n));
        // Searches the whole buffer again after each read, since the blank line can be split
        // between two of them. Once it is found, the length is not parsed again.
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            const std::string headers = data.substr(0, headerEnd);
            const size_t cl = headers.find("Content-Length:");
            // 15 is the length of "Content-Length:"; strtoul skips the space that follows.
            if (cl != std::string::npos) contentLength = std::strtoul(headers.c_str() + cl + 15, nullptr, 10);
            // The cap also keeps the sum in the completeness check from wrapping around on a huge
            // value.
            if (contentLength > kMaxRequestBytes) contentLength = kMaxRequestBytes;
        }
    }
    Received request;
    const size_t lineEnd = data.find("\r\n");
    const std::string line = data.substr(0, lineEnd);
    const size_t sp1 = line.find(' ');
    const size_t sp2 = line.find(' ', sp1 == std::string::npos ? 0 : sp1 + 1);
    // Without two spaces there is no method and target to read, so the connection is closed with
    // no answer and the request does not show up in received().
    if (sp1 == std::string::npos || sp2 == std::string::npos) {
        ::close(fd);
        return;
    }
    request.method = line.substr(0, sp1);
    const std::string target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const size_t q = target.find('?');
    request.path = target.substr(0, q);
    request.query = q == std::string::npos ? "" : target.substr(q + 1);
    request.params = parseQuery(request.query);
    // The token must equal the MD5 of user_id, the signing word, app_id, uuid and stamp joined in
    // that order. A missing parameter counts as empty, and an empty stamp is refused whatever the
    // token.
    if (request.path == "/Appdata/commit") {
        auto get = [&](const char* k) {
            auto it = request.params.find(k);
            return it == request.params.end() ? std::string() : it->second;
        };
        const std::string expected =
            encoding::md5Hex(get("user_id") + word_ + get("app_id") + get("uuid") + get("stamp"));
        request.tokenValid = !get("stamp").empty() && get("token") == expected;
    }
    bool silent = false;
    const std::string reply = respond(request, silent);
    {
        // Taken only after respond has returned, because respond locks the same non-recursive
        // mutex. Recording before sending means that a client holding its reply can already find
        // the request in received().
        std::lock_guard<std::mutex> lock(mutex_);
        received_.push_back(request);
        if (silent) {
            // The descriptor stays open and now belongs to held_, so the client sees neither data
            // nor a close until stop.
            held_.push_back(fd);
            return;
        }
    }
    // send may accept only part of the reply. MSG_NOSIGNAL turns a vanished client into an error
    // return instead of a SIGPIPE that would end the test process.
    size_t sent = 0;
    while (sent < reply.size()) {
        const ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    ::close(fd);
}

// An unknown route or a bad token is answered before the configured reply is looked up, so
// setReply cannot hide either one. A path with nothing configured gets Reply::Ok.
std::string LeaderBoardServer::respond(const Received& request, bool& silent) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (request.method != "POST" || (request.path != "/User/myid" && request.path != "/Appdata/commit"))
        return httpReply(200, R"({"status":0,"msg":"unknown request"})");
    if (request.path == "/Appdata/commit" && !request.tokenValid)
        return httpReply(200, R"({"status":0,"msg":"bad token"})");
    auto it = replies_.find(request.path);
    const Reply reply = it == replies_.end() ? Reply::Ok : it->second;
    switch (reply) {
        case Reply::Ok:
            if (request.path == "/User/myid")
                return httpReply(200, R"({"status":1,"data":")" + playerId_ + "\"}");
            return httpReply(200, R"({"status":1})");
        case Reply::Fail:
            return httpReply(200, R"({"status":0})");
        case Reply::Msg:
            return httpReply(200, R"({"status":0,"msg":")" + message_ + "\"}");
        case Reply::Unparseable:
            return httpReply(200, "{status: oops");
        case Reply::Empty:
            return httpReply(200, "");
        case Reply::ServerError:
            return httpReply(500, "");
        case Reply::Silent:
            // Tells handle to keep the connection open; the empty string returned with it is not
            // sent.
            silent = true;
            return {};
        case Reply::NoUserId:
            return httpReply(200, R"({"status":1})");
        case Reply::ErrorClaimingSuccess:
            return httpReply(503, R"({"status":1,"data":")" + playerId_ + "\"}");
    }
    return {};
}

}  // namespace testsupport
