#pragma once
// A leaderboard server for tests: plain HTTP on a loopback port, speaking "/User/myid" and
// "/Appdata/commit". It checks the token of stored-data requests against its signing word,
// records what it received, and can be told to misbehave. It serves a bounded number of
// connections and stops by itself after a while, so a stuck test cannot keep it running.

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LeaderBoardServer {
public:
    enum class Reply {
        Ok,           // status 1 ("data" = the player id for /User/myid)
        Fail,         // status 0 without a message
        Msg,          // status 0 with "msg"
        Unparseable,  // a body that is not JSON
        Empty,        // 200 with no body
        ServerError,  // 500 with no body
        Silent,       // accepts the request and never answers
        NoUserId,     // status 1 without "data"
        ErrorClaimingSuccess,  // 503 whose body still says status 1
    };

    struct Received {
        std::string method;
        std::string path;
        std::string query;                          // as sent
        std::map<std::string, std::string> params;  // decoded
        bool tokenValid = false;                    // meaningful for /Appdata/commit
    };

    explicit LeaderBoardServer(std::string signingWord);
    ~LeaderBoardServer();
    LeaderBoardServer(const LeaderBoardServer&) = delete;
    LeaderBoardServer& operator=(const LeaderBoardServer&) = delete;

    // Binds 127.0.0.1 on a free port; false when it cannot.
    bool start();
    void stop();
    std::string baseUrl() const;

    void setReply(const std::string& path, Reply reply);
    void setPlayerId(const std::string& id);
    void setMessage(const std::string& msg);
    std::vector<Received> received() const;

private:
    void serve();
    void handle(int fd);
    std::string respond(const Received& request, bool& silent);

    std::string word_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::string playerId_ = "u-1001";
    std::string message_ = "server says no";
    std::vector<Received> received_;
    std::vector<int> held_;  // silent connections, closed on stop
};

}  // namespace testsupport
