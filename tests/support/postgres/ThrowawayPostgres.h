#pragma once
// A PostgreSQL server of our own for tests and benchmarks: a fresh cluster from the installed
// packages in a temporary folder, listening on a loopback port, run by an unprivileged user
// (the database refuses to run as root), stopped and removed when this object goes away.

#include <string>
#include <vector>

namespace testsupport {

class ThrowawayPostgres {
public:
    ThrowawayPostgres();
    ~ThrowawayPostgres();
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

    // Makes the cluster and starts it; false with error() when it cannot.
    bool start();
    const std::string& error() const { return error_; }
    int port() const { return port_; }

    // A new empty database; its libpq connection string, or "" on failure.
    std::string createDatabase(const std::string& name);

private:
    bool run(const std::string& what, const std::vector<std::string>& args);
    std::string bin(const std::string& program) const { return binDir_ + "/" + program; }

    std::string binDir_;
    std::string dir_;
    std::string error_;
    int port_ = 0;
    bool running_ = false;
    bool asNobody_ = false;
};

// The one cluster a test program shares (started on first use, stopped at exit).
ThrowawayPostgres& sharedPostgres();

}  // namespace testsupport
