#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <atomic>

#include "engine/Director.h"
#include "engine/Log.h"

namespace engine::net {
namespace {

// What the curl callbacks need during one transfer. The pointers lead to the client's own members,
// so flag and counter are read under its mutex.
struct Transfer {
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
    const bool* stopping = nullptr;
    const unsigned* generation = nullptr;
    unsigned startedIn = 0;
    std::mutex* mutex = nullptr;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body cannot exceed the limit; a body of exactly that size
    // is accepted.
    if (t->body.size() + n > t->limit) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

// curl calls this repeatedly, also while no data moves, so a stalled transfer can still be
// cancelled. A nonzero return aborts it.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    std::lock_guard<std::mutex> lock(*t->mutex);
    return *t->stopping || *t->generation != t->startedIn ? 1 : 0;
}

void initCurlOnce() {
    static std::once_flag once;
    // Global setup must come before other curl use and should not run on two threads at once, so
    // clients share a single call.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpClient::HttpClient(MainThreadPoster poster) : poster_(std::move(poster)) {
    initCurlOnce();
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
}

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

void HttpClient::setSharedPoster(MainThreadPoster poster) {
    HttpClient& c = shared();
    std::lock_guard<std::mutex> lock(c.mutex_);
    c.poster_ = std::move(poster);
}

void HttpClient::post(HttpRequest request, HttpCallback done) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // During shutdown a request is dropped and its callback not called.
        if (stopping_) return;
        jobs_.push_back(Job{std::move(request), std::move(done)});
        // Started under the lock, so two first callers cannot create two workers.
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

// Once this returns, no cancelled request will still be posted, but a callback already posted may
// run later. It must not be called on the worker thread, as a poster running tasks in place would
// do, since it would wait for itself.
void HttpClient::cancelAll() {
    std::unique_lock<std::mutex> lock(mutex_);
    jobs_.clear();
    ++generation_;
    // Waiting releases the mutex, which onProgress and deliver need in order to notice the new
    // generation.
    idle_.wait(lock, [this] { return !busy_; });
}

void HttpClient::run() {
    for (;;) {
        Job job;
        unsigned generation = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Read in the same locked section that takes the job, so a cancel either removes the
            // job from the queue or makes this number stale.
            generation = generation_;
            busy_ = true;
        }
        HttpResponse response = perform(job.request, generation);
        deliver(std::move(job.done), std::move(response), generation);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

void HttpClient::deliver(HttpCallback done, HttpResponse response, unsigned generation) {
    // a cancelAll after this check waits for busy_ to clear, so the post below is the last
    MainThreadPoster poster;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A job started in generation 3 is dropped here if a cancel has since made it 4.
        if (stopping_ || generation != generation_) return;
        poster = poster_;
    }
    if (!done) return;
    if (!poster)
        poster = [](std::function<void()> task) {
            Director::getInstance()->runOnMainThread(std::move(task));
        };
    poster([done = std::move(done), response = std::move(response)]() { done(response); });
}

HttpResponse HttpClient::perform(const HttpRequest& request, unsigned generation) {
    HttpResponse response;
    // One handle for all requests (only this worker uses it): what it keeps from one request to
    // the next is the loaded certificate store and the TLS session, so the next connection to a
    // server resumes instead of repeating the full handshake. Each request still has a
    // connection of its own.
    if (!handle_) handle_ = curl_easy_init();
    CURL* curl = static_cast<CURL*>(handle_);
    if (!curl) {
        response.error = "could not start a transfer";
        return response;
    }
    Transfer transfer;
    transfer.limit = request.maxResponseBytes;
    transfer.stopping = &stopping_;
    transfer.generation = &generation_;
    transfer.startedIn = generation;
    transfer.mutex = &mutex_;
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const auto& h : request.headers) headers = curl_slist_append(headers, h.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // The fast key exchanges first, whatever the system's TLS settings put first.
    curl_easy_setopt(curl, CURLOPT_SSL_EC_CURVES, "X25519:P-256:P-384");
    if (!request.caFile.empty()) {
        // That file alone, without the system's folder of certificates: a store libcurl keeps
        // loaded between requests instead of reading it again for each one.
        curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = status;
        response.body = std::move(transfer.body);
    } else if (transfer.tooLarge) {
        response.error = "response too large";
    } else {
        response.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    }
    curl_easy_reset(curl);  // the next request starts from the defaults; this one's buffers are dropped
    curl_slist_free_all(headers);
    return response;
}

}  // namespace engine::net
