/*
 * Runs a private PostgreSQL server out of a temporary folder and removes both when the object
 * goes. start finds the installed programs, prepares the folder, creates a cluster with initdb and
 * launches it on a free loopback port; createDatabase then connects through libpq and returns a
 * connection string for the new database. The external programs go through run, which waits for
 * them and puts their output into error_ on failure. sharedPostgres keeps one such server for the
 * whole process.
 */
#include "support/postgres/ThrowawayPostgres.h"

#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace testsupport {
namespace {

namespace fs = std::filesystem;

// The newest installed major version's programs.
std::string findBinDir() {
    std::vector<fs::path> found;
    std::error_code ec;
    // With the error code, a missing folder gives an empty loop rather than an exception.
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(e.path() / "bin" / "initdb", ec)) found.push_back(e.path() / "bin");
    // Compares versions as numbers: as text "9.6" would sort after "16", but atoi gives 9 and 16.
    // The version is the name of the folder above bin.
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return std::atoi(a.parent_path().filename().c_str()) < std::atoi(b.parent_path().filename().c_str());
    });
    return found.empty() ? std::string() : found.back().string();
}

// The probe socket is closed before returning, so another process can still take the port before
// the server does. Returns 0 when no port could be bound.
int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

// A file that cannot be opened reads as an empty string, so run can add the server log to its
// message before any server has written one.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

ThrowawayPostgres::ThrowawayPostgres() = default;

ThrowawayPostgres::~ThrowawayPostgres() {
    // The server has to be down before its folder is deleted. An immediate stop skips the orderly
    // shutdown, which costs nothing as the data is thrown away.
    if (running_) run("pg_ctl stop", {bin("pg_ctl"), "-D", dir_ + "/data", "-m", "immediate", "-t", "30", "-w", "stop"});
    if (!dir_.empty()) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
}

bool ThrowawayPostgres::run(const std::string& what, const std::vector<std::string>& args) {
    std::vector<std::string> full;
    if (asNobody_) full = {"/usr/sbin/runuser", "-u", "nobody", "--"};
    full.insert(full.end(), args.begin(), args.end());
    // Each command overwrites this file, so it holds the output of the latest one only.
    const std::string out = dir_ + "/command.log";
    const pid_t pid = ::fork();
    if (pid == 0) {
        // execv wants a null-terminated array of pointers; these point into the strings of full,
        // which must stay unchanged until the call.
        std::vector<char*> argv;
        for (auto& a : full) argv.push_back(a.data());
        argv.push_back(nullptr);
        FILE* f = std::freopen(out.c_str(), "w", stdout);
        if (f) ::dup2(::fileno(stdout), 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // Only a normal exit with status 0 is success. A program that could not be executed arrives
    // here as exit status 127, and one killed by a signal fails WIFEXITED.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error_ = what + " failed: " + readFile(out) + readFile(dir_ + "/server.log");
        return false;
    }
    return true;
}

bool ThrowawayPostgres::start() {
    binDir_ = findBinDir();
    if (binDir_.empty()) {
        error_ = "no PostgreSQL programs under /usr/lib/postgresql (tools/setup.sh installs them)";
        return false;
    }
    char tmpl[] = "/tmp/polyblock-pg-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        error_ = "cannot make a temporary folder";
        return false;
    }
    // Set as soon as the folder exists, so the destructor removes it even if a later step fails.
    dir_ = tmpl;
    // PostgreSQL refuses to run as root. The folder therefore changes owner before initdb writes
    // into it, and asNobody_ makes run start later commands as that user.
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody || ::chown(dir_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            error_ = "cannot hand the temporary folder to the user nobody";
            return false;
        }
        asNobody_ = true;
    }
    ::chmod(dir_.c_str(), 0700);
    if (!run("initdb", {bin("initdb"), "-D", dir_ + "/data", "-U", "postgres", "--auth=trust", "--encoding=UTF8",
                        "--locale=C", "--no-sync"}))
        return false;
    // A port taken between the probe and the start is taken again on the next attempt.
    for (int attempt = 0; attempt < 5 && !running_; ++attempt) {
        port_ = freeLoopbackPort();
        // Keeping the Unix socket in the temporary folder avoids depending on a system-wide socket
        // directory.
        const std::string opts = "-c listen_addresses=127.0.0.1 -c port=" + std::to_string(port_) +
                                 " -c unix_socket_directories=" + dir_ + " -c max_connections=200";
        running_ = run("pg_ctl start", {bin("pg_ctl"), "-D", dir_ + "/data", "-o", opts, "-l", dir_ + "/server.log",
                                        "-t", "60", "-w", "start"});
    }
    return running_;
}

// CREATE DATABASE needs an existing database to connect to, hence "postgres". The name is quoted
// and so keeps its upper and lower case. On failure the result is empty and error_ holds the
// reason.
std::string ThrowawayPostgres::createDatabase(const std::string& name) {
    const std::string base = "host=127.0.0.1 port=" + std::to_string(port_) + " user=postgres";
    PGconn* c = PQconnectdb((base + " dbname=postgres").c_str());
    const bool connected = PQstatus(c) == CONNECTION_OK;
    if (connected) {
        PGresult* r = PQexec(c, ("CREATE DATABASE \"" + name + "\"").c_str());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok) error_ = PQerrorMessage(c);
        PQclear(r);
        PQfinish(c);
        return ok ? base + " dbname=" + name : std::string();
    }
    // The message belongs to the connection, so it is copied before PQfinish, which is needed even
    // when connecting failed.
    error_ = PQerrorMessage(c);
    PQfinish(c);
    return {};
}

// Both statics are initialised once, the server object first. A failed start is not tried again on
// later calls, and the server is stopped when the process exits normally.
ThrowawayPostgres& sharedPostgres() {
    static ThrowawayPostgres pg;
    static const bool started = pg.start();
    (void)started;
    return pg;
}

}  // namespace testsupport
