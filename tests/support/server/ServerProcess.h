#pragma once
// polyblock-server started as its own process for tests and benchmarks: the signing word in its
// environment, stderr to a log file, optionally pinned to some processors, and its address read
// from the line it prints once it listens. Killed (if still running) when this goes away.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

class ServerProcess {
public:
    ServerProcess(const std::string& program, const std::vector<std::string>& args, const std::string& signingWord,
                  const std::string& logFile, const std::vector<int>& cpus = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // "https://127.0.0.1:PORT", or "" when it did not start within 20 s.
    const std::string& baseUrl() const { return baseUrl_; }
    void signal(int sig);
    pid_t pid() const { return pid_; }
    // The wait status, or -1 when it has not ended within the time.
    int wait(std::chrono::seconds limit);

private:
    pid_t pid_ = -1;
    bool waited_ = false;
    std::string baseUrl_;
};

}  // namespace testsupport
