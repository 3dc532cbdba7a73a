// Load on the leaderboard server over loopback: N clients, each signing players in and storing
// their profiles for a bounded time, through the engine's own HTTP client as the game does: a
// new connection per request, the TLS session of the last one resumed. Also with every request
// a full handshake (a client per request), and over kept-alive connections (the server's
// ceiling, not the game's pattern). The servers are their own processes, two processors each;
// the clients run on the processors after theirs. Reports requests/s, p50 and p99 latency,
// errors, the processor time per request of the servers and of the clients, and the share of
// handshakes resumed. The clients cost more than the server per request: on a busy machine
// they, not the servers, may set the pace (PB_SERVER_CPUS=1 makes the servers the bound).
//
//   PB_LOAD_SECONDS (default 5)  the time of each run
//   PB_LOAD_CLIENT_CPUS=0,1      run the clients on these processors instead (0,1: beside the server)
//   PB_SERVER_THREADS (64)       the server's --threads
//   PB_SERVER_CPUS (2)           processors per server process (process s gets s*N .. s*N+N-1)

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SelfSignedCertificate.h"
#include "TokenCheck.h"
#include "support/postgres/ThrowawayPostgres.h"
#include "support/server/BlockingClient.h"
#include "support/server/ServerProcess.h"

namespace {

// Handed to each server process at start and used again to sign the commits, so the tokens and the
// servers work from the same value.
const char* const kWord = "QwErTy";

enum class Connections { Fresh, Resumed, KeptAlive };

// libcurl may deliver one answer in several pieces, so each is appended. Returning anything but
// the byte count would make libcurl abort the transfer.
size_t collect(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

// One kept-alive connection over libcurl.
class KeptAliveClient {
public:
    explicit KeptAliveClient(const std::string& ca) : curl_(curl_easy_init()) {
        curl_easy_setopt(curl_, CURLOPT_POST, 1L);
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(curl_, CURLOPT_CAINFO, ca.c_str());
        curl_easy_setopt(curl_, CURLOPT_SSL_EC_CURVES, "X25519:P-256:P-384");
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, 5000L);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &collect);
    }
    ~KeptAliveClient() { curl_easy_cleanup(curl_); }
    engine::net::HttpResponse post(const std::string& url) {
        engine::net::HttpResponse r;
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &r.body);
        const CURLcode rc = curl_easy_perform(curl_);
        if (rc != CURLE_OK) r.error = curl_easy_strerror(rc);
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &r.status);
        return r;
    }

private:
    CURL* curl_;
};

// A client thread's way of talking: the game's client for the whole run, a new one for every
// request, or one kept-alive connection.
class LoadClient {
public:
    LoadClient(Connections how, std::string ca) : how_(how), ca_(std::move(ca)) {
        if (how_ == Connections::Resumed) game_ = std::make_unique<testsupport::BlockingClient>(ca_);
        if (how_ == Connections::KeptAlive) kept_ = std::make_unique<KeptAliveClient>(ca_);
    }
    // The body of a 200 answer with "status":1, or "" on any failure.
    std::string post(const std::string& url) {
        const engine::net::HttpResponse r = game_   ? game_->post(url)
                                            : kept_ ? kept_->post(url)
                                                    : testsupport::BlockingClient(ca_).post(url);
        return r.completed() && r.status == 200 && r.body.find("\"status\":1") != std::string::npos ? r.body
                                                                                                     : std::string();
    }

private:
    Connections how_;
    std::string ca_;
    std::unique_ptr<testsupport::BlockingClient> game_;
    std::unique_ptr<KeptAliveClient> kept_;
};

void pinTo(const std::vector<int>& cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cpus) CPU_SET(c, &set);
    // Process id 0 means the calling thread, so each client thread has to call this for itself.
    sched_setaffinity(0, sizeof set, &set);
}

int cpusPerServer() {
    const char* given = std::getenv("PB_SERVER_CPUS");
    return given && std::atoi(given) > 0 ? std::atoi(given) : 2;
}

std::vector<int> serverCpus(int server) {
    std::vector<int> cpus;
    for (int c = 0; c < cpusPerServer(); ++c) cpus.push_back(server * cpusPerServer() + c);
    return cpus;
}

// Processors the clients may use: PB_LOAD_CLIENT_CPUS, or those after the servers'.
std::vector<int> clientCpus(int servers) {
    std::vector<int> cpus;
    if (const char* given = std::getenv("PB_LOAD_CLIENT_CPUS")) {
        std::stringstream list(given);
        for (std::string c; std::getline(list, c, ',');) cpus.push_back(std::atoi(c.c_str()));
        return cpus;
    }
    const int n = static_cast<int>(std::thread::hardware_concurrency());
    for (int c = cpusPerServer() * servers; c < n; ++c) cpus.push_back(c);
    if (cpus.empty()) cpus.push_back(n - 1);
    return cpus;
}

// The handshakes a stopped server counted in its log: {completed, resumed}.
std::pair<long, long> handshakesLogged(const std::string& logFile) {
    std::ifstream in(logFile);
    long completed = 0, resumed = 0;
    for (std::string line; std::getline(in, line);)
        if (const size_t at = line.find("served "); at != std::string::npos)
            std::sscanf(line.c_str() + at, "served %ld TLS handshakes, %ld", &completed, &resumed);
    return {completed, resumed};
}

// Processor seconds a process has used so far (user + system).
double cpuSeconds(pid_t pid) {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f) return 0;
    char buf[1024] = {0};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    std::string text(buf, n);
    // The process name stands in parentheses and may itself hold spaces or brackets, so the split
    // starts after the last closing one.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    // fields after the name: state is 3rd; utime and stime are the 14th and 15th
    std::vector<std::string> fields;
    // Skips the bracket and the space after it, which makes fields[0] the state. The 14th and 15th
    // fields are therefore at 11 and 12.
    size_t pos = close + 2;
    while (pos < text.size()) {
        size_t sp = text.find(' ', pos);
        if (sp == std::string::npos) sp = text.size();
        fields.push_back(text.substr(pos, sp - pos));
        pos = sp + 1;
    }
    if (fields.size() < 13) return 0;
    // The kernel counts in clock ticks: 250 ticks at 100 a second are 2.5 seconds.
    return (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Args: storage (0 SQLite, 1 PostgreSQL), server processes, clients, connections (Connections).
void BM_ServerLoad(benchmark::State& state) {
    const bool postgres = state.range(0) == 1;
    const int servers = static_cast<int>(state.range(1));
    const int clients = static_cast<int>(state.range(2));
    const auto how = static_cast<Connections>(state.range(3));
    const double seconds = std::getenv("PB_LOAD_SECONDS") ? std::atof(std::getenv("PB_LOAD_SECONDS")) : 5.0;

    const std::string dir = (std::filesystem::temp_directory_path() / ("pb-load-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string error;
    if (!pbserver::makeSelfSignedCertificate(dir + "/cert.pem", dir + "/key.pem", 2, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<testsupport::ThrowawayPostgres> pg;
    std::string conninfo;
    if (postgres) {
        pg = std::make_unique<testsupport::ThrowawayPostgres>();
        if (!pg->start() || (conninfo = pg->createDatabase("load")).empty()) {
            state.SkipWithError(pg->error().c_str());
            return;
        }
    }
    std::vector<std::unique_ptr<testsupport::ServerProcess>> procs;
    for (int s = 0; s < servers; ++s) {
        std::vector<std::string> args = {"--listen",      "127.0.0.1:0", "--cert",        dir + "/cert.pem",
                                         "--key",         dir + "/key.pem", "--threads",  std::getenv("PB_SERVER_THREADS") ? std::getenv("PB_SERVER_THREADS") : "64",
                                         "--player-rate", "0",           "--address-rate", "0"};
        if (postgres)
            args.insert(args.end(), {"--postgres", conninfo, "--db-connections", "16"});
        else
            args.insert(args.end(), {"--sqlite", dir + "/store.sqlite"});
        procs.push_back(std::make_unique<testsupport::ServerProcess>(POLYBLOCK_SERVER_PROGRAM, args, kWord,
                                                                     dir + "/server" + std::to_string(s) + ".log",
                                                                     serverCpus(s)));
        if (procs.back()->baseUrl().empty()) {
            state.SkipWithError("the server did not start");
            return;
        }
    }

    std::atomic<long> errors{0};
    std::mutex merged;
    std::vector<double> latencies;
    const auto cpus = clientCpus(servers);
    double cpuBefore = 0;
    for (auto& p : procs) cpuBefore += cpuSeconds(p->pid());
    const double clientCpuBefore = cpuSeconds(::getpid());
    for (auto _ : state) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                pinTo(cpus);
                LoadClient client(how, dir + "/cert.pem");
                const std::string base = procs[static_cast<size_t>(c % servers)]->baseUrl();
                std::vector<double> mine;
                auto timed = [&](const std::string& url) {
                    const auto t0 = std::chrono::steady_clock::now();
                    std::string body = client.post(url);
                    mine.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                    if (body.empty()) ++errors;
                    return body;
                };
                for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
                    // A pool of players per client: each signs in now and then, as players do.
                    const std::string dev = "bench-" + std::to_string(c) + "-" + std::to_string(i % 64);
                    const std::string id = testsupport::answerData(timed(base + "/User/myid?app_id=bench&uuid=" + dev + "&plat=facebook&plat_id=p" +
                                     std::to_string(i % 64)));
                    if (id.empty()) continue;
                    const std::string stamp = std::to_string(std::time(nullptr));
                    timed(base + "/Appdata/commit?app_id=bench&uuid=" + dev + "&user_id=" + id + "&stamp=" + stamp +
                          "&token=" + pbserver::TokenCheck::sign(id, kWord, "bench", dev, stamp) +
                          "&rk=user_info&rv=eyJpZCI6InAiLCJuYW1lIjoiUGxheWVyIn0%3D" + std::to_string(i));
                }
                std::lock_guard<std::mutex> lock(merged);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
            });
        for (auto& t : threads) t.join();
    }
    const double clientCpuAfter = cpuSeconds(::getpid());
    double cpuAfter = 0;
    for (auto& p : procs) cpuAfter += cpuSeconds(p->pid());
    std::sort(latencies.begin(), latencies.end());
    auto pct = [&](double p) {
        return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, static_cast<size_t>(p * latencies.size()))];
    };
    state.counters["req_per_s"] = static_cast<double>(latencies.size()) / seconds;
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p99_ms"] = pct(0.99);
    // The servers' own processor time per request: a figure a busy machine does not distort.
    state.counters["server_cpu_us_per_req"] =
        latencies.empty() ? 0.0 : (cpuAfter - cpuBefore) * 1e6 / static_cast<double>(latencies.size());
    state.counters["client_cpu_us_per_req"] =
        latencies.empty() ? 0.0 : (clientCpuAfter - clientCpuBefore) * 1e6 / static_cast<double>(latencies.size());
    state.counters["errors"] = static_cast<double>(errors.load());
    for (auto& p : procs) p->signal(SIGTERM);
    for (auto& p : procs) p->wait(std::chrono::seconds(20));
    long handshakes = 0, resumed = 0;
    for (int s = 0; s < servers; ++s) {
        const auto [h, r] = handshakesLogged(dir + "/server" + std::to_string(s) + ".log");
        handshakes += h;
        resumed += r;
    }
    state.counters["resumed_pct"] = handshakes ? 100.0 * static_cast<double>(resumed) / static_cast<double>(handshakes) : 0;
    procs.clear();
    pg.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_ServerLoad)
    ->ArgNames({"postgres", "servers", "clients", "connections"})
    ->Args({0, 1, 32, 0})
    ->Args({0, 1, 32, 1})
    ->Args({0, 1, 32, 2})
    ->Args({1, 1, 32, 0})
    ->Args({1, 2, 32, 0})
    ->Args({1, 1, 32, 1})
    ->Args({1, 2, 32, 1})
    ->Args({1, 1, 64, 1})
    ->Args({1, 2, 64, 1})
    ->Args({1, 1, 32, 2})
    ->Args({1, 2, 32, 2})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
