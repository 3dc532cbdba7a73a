#include "HttpsServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>

#include "ServerLog.h"

namespace pbserver {

// The library listens with a backlog of five: a burst of new connections beyond that waits a
// whole SYN retry (a second). Listening again on the same socket raises the queue.
class ListeningSslServer : public httplib::SSLServer {
public:
    using httplib::SSLServer::SSLServer;
    void widenBacklog(int backlog) { ::listen(svr_sock_, backlog); }
};

HttpsServer::HttpsServer(LeaderboardService& service, HttpsSettings settings)
    : service_(service), settings_(std::move(settings)) {}

HttpsServer::~HttpsServer() {
    stop();
}

bool HttpsServer::start(std::string* error) {
    http_ = std::make_unique<ListeningSslServer>(settings_.certFile.c_str(), settings_.keyFile.c_str());
    if (!http_->is_valid()) {
        *error = "cannot load the certificate " + settings_.certFile + " with its key " + settings_.keyFile;
        http_.reset();
        return false;
    }
    // The handshake is most of a request's cost: the cheap key exchanges, whatever the system's
    // OpenSSL settings prefer, and one session ticket so that a client's next connection resumes
    // without the certificate's signature.
    SSL_CTX* tls = http_->ssl_context();
    SSL_CTX_set1_groups_list(tls, "X25519:P-256");
    SSL_CTX_set_num_tickets(tls, 1);
    const int threads = settings_.threads < 1 ? 1 : settings_.threads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http_->set_payload_max_length(settings_.maxBodyBytes);
    http_->set_read_timeout(settings_.readTimeoutSeconds, 0);
    http_->set_write_timeout(settings_.readTimeoutSeconds, 0);
    http_->set_keep_alive_timeout(settings_.readTimeoutSeconds);
    http_->set_keep_alive_max_count(100);
    http_->set_tcp_nodelay(true);

    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        ServiceRequest r;
        r.path = req.path;
        r.address = req.remote_addr;
        for (const auto& [k, v] : req.params) r.params.emplace_back(k, v);
        ServiceReply reply = service_.handle(r);
        res.status = reply.httpStatus;
        res.set_content(reply.body, "application/json");
    };
    http_->Post("/User/myid", serve);
    http_->Post("/Appdata/commit", serve);
    // What the routes above do not take, and what the HTTP layer refuses before them.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;  // the service's own answer
        const char* msg = res.status == 404   ? "unknown request"
                          : res.status == 413 ? "request too large"
                          : res.status == 414 ? "request too large"
                          : res.status == 431 ? "request too large"
                                              : "bad request";
        res.set_content(LeaderboardService::failure(msg), "application/json");
    });
    http_->set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
        serverLog("%s from %s failed inside the server", req.path.c_str(), req.remote_addr.c_str());
        res.status = 500;
        res.set_content(LeaderboardService::failure("internal error"), "application/json");
    });

    if (settings_.port == 0) {
        port_ = http_->bind_to_any_port(settings_.host);
        if (port_ <= 0) {
            *error = "cannot listen on " + settings_.host;
            http_.reset();
            return false;
        }
    } else {
        if (!http_->bind_to_port(settings_.host, settings_.port)) {
            *error = "cannot listen on " + settings_.host + ":" + std::to_string(settings_.port);
            http_.reset();
            return false;
        }
        port_ = settings_.port;
    }
    static_cast<ListeningSslServer*>(http_.get())->widenBacklog(1024);
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    // stop() only reaches a server that is already listening
    while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void HttpsServer::stop() {
    if (!http_) return;
    http_->stop();
    if (thread_.joinable()) thread_.join();
    const Handshakes h = handshakes();
    serverLog("served %ld TLS handshakes, %ld of them resumed", h.completed, h.resumed);
    http_.reset();
}

HttpsServer::Handshakes HttpsServer::handshakes() const {
    if (!http_) return {};
    SSL_CTX* tls = http_->ssl_context();
    return {SSL_CTX_sess_accept_good(tls), SSL_CTX_sess_hits(tls)};
}

std::string HttpsServer::baseUrl() const {
    const bool v6 = settings_.host.find(':') != std::string::npos;
    return "https://" + (v6 ? "[" + settings_.host + "]" : settings_.host) + ":" + std::to_string(port_);
}

}  // namespace pbserver
