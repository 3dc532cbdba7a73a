#pragma once
// HTTP over libcurl: requests run one at a time on one worker thread; each response is handed
// to the main thread through a poster (the engine's main-thread queue by default).

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
using MainThreadPoster = std::function<void(std::function<void()>)>;
}

namespace engine::net {

struct HttpRequest {
    std::string url;  // http:// or https:// only
    std::string body;
    std::vector<std::string> headers;  // "Name: value"
    long connectTimeoutMs = 10000;
    long timeoutMs = 30000;  // the whole exchange; a server that accepts and never answers ends here
    std::size_t maxResponseBytes = 4 << 20;
    std::string caFile;  // the certificates to trust (PEM) instead of the system's store; empty: the system's
};

struct HttpResponse {
    long status = 0;  // HTTP status, 0 when no response came
    std::string body;
    std::string error;  // empty when the exchange completed (whatever the status)
    bool completed() const { return error.empty(); }
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
public:
    // poster runs the callbacks; empty uses the engine's main-thread queue.
    explicit HttpClient(MainThreadPoster poster = {});
    // Aborts the exchange in progress and drops the queued ones; their callbacks never run.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void post(HttpRequest request, HttpCallback done);
    // Aborts the exchange in progress and drops the queued ones, as the destructor does, but
    // the client stays usable. When it returns no callback of theirs is posted any more
    // (one already posted may still be in the poster's queue).
    void cancelAll();

    // The process-wide client the game uses.
    static HttpClient& shared();
    // Replaces the poster of the shared client (tests); nullptr restores the engine's queue.
    static void setSharedPoster(MainThreadPoster poster);

private:
    struct Job {
        HttpRequest request;
        HttpCallback done;
    };
    void run();
    HttpResponse perform(const HttpRequest& request, unsigned generation);
    // Posts the callback unless the client stopped or was cancelled since generation.
    void deliver(HttpCallback done, HttpResponse response, unsigned generation);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    unsigned generation_ = 0;  // moves on at each cancelAll: exchanges of an older one deliver nothing
    bool busy_ = false;        // an exchange is in progress (or being delivered)
    std::condition_variable idle_;
    MainThreadPoster poster_;
    void* handle_ = nullptr;  // CURL, the worker's own
    std::thread worker_;
};

}  // namespace engine::net
