// PostgreSQL storage over libpq: a fixed pool of connections, each with the statements prepared
// once. The server keeps no state of its own here, so several server processes can share one
// database; a new player is made with an insert that tolerates a racing twin.

#include <libpq-fe.h>

#include <condition_variable>
#include <ctime>
#include <mutex>
#include <vector>

#include "ServerLog.h"
#include "Storage.h"
#include "StorageStatements.h"

namespace pbserver {
namespace {

// Held while the tables are made, so processes starting together do not trip over each other.
const char* const kSchema = R"(
SET client_min_messages = warning;
SELECT pg_advisory_lock(730518);
CREATE TABLE IF NOT EXISTS players(
  id BIGSERIAL PRIMARY KEY,
  app_id TEXT NOT NULL, uuid TEXT NOT NULL, plat TEXT NOT NULL, plat_id TEXT NOT NULL,
  created BIGINT NOT NULL,
  UNIQUE(app_id, uuid, plat, plat_id));
CREATE TABLE IF NOT EXISTS appdata(
  user_id BIGINT NOT NULL REFERENCES players(id),
  rk TEXT NOT NULL, rv TEXT NOT NULL, updated BIGINT NOT NULL,
  PRIMARY KEY(user_id, rk));
SELECT pg_advisory_unlock(730518);
)";

// Owns one libpq result and clears it when it goes out of scope. Moving leaves nullptr behind,
// which PQclear ignores, so a result is cleared once.
struct Result {
    PGresult* r = nullptr;
    explicit Result(PGresult* res) : r(res) {}
    ~Result() { PQclear(r); }
    Result(Result&& o) noexcept : r(o.r) { o.r = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    // A null result counts as a fatal error, so callers of run() can test ok() without asking
    // first whether there is a result.
    ExecStatusType status() const { return r ? PQresultStatus(r) : PGRES_FATAL_ERROR; }
    bool ok() const { return status() == PGRES_TUPLES_OK || status() == PGRES_COMMAND_OK; }
    int rows() const { return r ? PQntuples(r) : 0; }
    // Needs a result that has the row: r is not checked here, so callers look at rows() first. An
    // SQL NULL comes out as an empty string.
    std::string text(int row, int col) const { return std::string(PQgetvalue(r, row, col), PQgetlength(r, row, col)); }
};

// libpq's messages end in a newline and may go on with detail lines, while the log takes one line
// per event: "ERROR: a\nDETAIL: b\n" becomes "ERROR: a".
std::string firstLine(const char* message) {
    std::string m = message ? message : "";
    const size_t nl = m.find('\n');
    return nl == std::string::npos ? m : m.substr(0, nl);
}

// Prepared statements belong to the database session, so this runs for a new connection and again
// after a reset, which starts a new session without them.
bool prepareAll(PGconn* c, std::string* error) {
    for (const StorageStatement* p : kStorageStatements) {
        Result r(PQprepare(c, p->name, p->sql, p->params, nullptr));
        if (!r.ok()) {
            *error = firstLine(PQerrorMessage(c));
            return false;
        }
    }
    return true;
}

class PostgresStorage : public Storage {
public:
    ~PostgresStorage() override {
        for (PGconn* c : all_) PQfinish(c);
    }

    // Fills the pool before any other thread can see it, hence without the mutex. On failure the
    // connections made so far stay in all_ for the destructor to close.
    bool open(const std::string& conninfo, int connections, std::string* error) {
        for (int i = 0; i < connections; ++i) {
            PGconn* c = PQconnectdb(conninfo.c_str());
            if (!c || PQstatus(c) != CONNECTION_OK) {
                *error = firstLine(c ? PQerrorMessage(c) : "out of memory");
                // This connection is not in all_ yet, so it has to be closed here.
                PQfinish(c);
                return false;
            }
            all_.push_back(c);
            if (i == 0) {
                // The first connection makes the tables before anything is prepared, because the
                // server checks a statement against its tables when preparing it. PQexec stops at
                // the first statement that fails and returns that error, so one check covers the
                // whole script.
                Result r(PQexec(c, kSchema));
                if (!r.ok()) {
                    *error = firstLine(PQerrorMessage(c));
                    return false;
                }
            }
            if (!prepareAll(c, error)) return false;
            // Lent out only once its statements are prepared.
            idle_.push_back(c);
        }
        return true;
    }

    // Finds the player or adds one; nullopt means the database failed, not that the player is
    // unknown.
    std::optional<std::string> playerId(const PlayerKey& key) override {
        Lease c(*this);
        const std::string now = std::to_string(std::time(nullptr));
        // These arrays borrow the characters of key and now, which both outlive the calls. Their
        // order is the order of the statement's parameters.
        const char* find[] = {key.appId.c_str(), key.uuid.c_str(), key.plat.c_str(), key.platId.c_str()};
        const char* add[] = {find[0], find[1], find[2], find[3], now.c_str()};
        // If the find gives no row and the insert gives none either, a twin won the race and the
        // second round's find returns its id. A failed statement also uses up a round.
        for (int attempt = 0; attempt < 2; ++attempt) {
            {
                Result r = run(c, kFindPlayer, find);
                if (!r.ok()) continue;
                if (r.rows() > 0) return r.text(0, 0);
            }
            Result r = run(c, kAddPlayer, add);
            if (!r.ok()) continue;
            if (r.rows() > 0) return r.text(0, 0);
            // Another process made the player between the two statements: look again.
        }
        return std::nullopt;
    }

    StoreResult commit(const Committer& who, const std::string& key, const std::string& value) override {
        Lease c(*this);
        const std::string now = std::to_string(std::time(nullptr));
        const char* params[] = {who.userId.c_str(), key.c_str(),       value.c_str(),
                                now.c_str(),        who.appId.c_str(), who.uuid.c_str()};
        Result r = run(c, kCommit, params);
        if (!r.ok()) return StoreResult::Failed;
        // libpq gives the count of affected rows as text; "0" means the statement ran but stored
        // nothing.
        return std::string(PQcmdTuples(r.r)) == "0" ? StoreResult::UnknownPlayer : StoreResult::Stored;
    }

    std::optional<std::string> value(const std::string& userId, const std::string& key) override {
        Lease c(*this);
        const char* params[] = {userId.c_str(), key.c_str()};
        Result r = run(c, kValue, params);
        // A failed query and a missing value look the same to the caller.
        if (!r.ok() || r.rows() == 0) return std::nullopt;
        return r.text(0, 0);
    }

    const char* kind() const override { return "postgresql"; }

private:
    // A connection borrowed from the pool for one call; waits while all are busy.
    class Lease {
    public:
        // Takes the connection out of idle_, so one thread at a time uses it; libpq does not allow
        // two threads on one connection at once.
        explicit Lease(PostgresStorage& s) : s_(s) {
            std::unique_lock<std::mutex> lock(s_.mutex_);
            s_.freed_.wait(lock, [this] { return !s_.idle_.empty(); });
            c_ = s_.idle_.back();
            s_.idle_.pop_back();
        }
        ~Lease() {
            {
                std::lock_guard<std::mutex> lock(s_.mutex_);
                s_.idle_.push_back(c_);
            }
            // Notified after the mutex is released, so the woken thread does not run straight into
            // a held lock.
            s_.freed_.notify_one();
        }
        PGconn* get() const { return c_; }

    private:
        PostgresStorage& s_;
        PGconn* c_;
    };

    // Runs a prepared statement; a connection that broke is reset and the statement tried once more.
    template <size_t N>
    Result run(Lease& lease, const StorageStatement& p, const char* const (&params)[N]) {
        // params must hold at least p.params entries, since that count, not N, is what libpq
        // reads.
        PGconn* c = lease.get();
        for (int attempt = 0;; ++attempt) {
            Result r(PQexecPrepared(c, p.name, p.params, params, nullptr, nullptr, 0));
            // An error on a healthy connection is the statement's own and is returned at once;
            // only a broken connection earns the second try. A statement whose answer was lost may
            // already have taken effect, so whatever runs through here must bear being run twice.
            if (r.ok() || attempt > 0 || PQstatus(c) == CONNECTION_OK) {
                if (!r.ok()) serverLog("postgresql: %s failed: %s", p.name, firstLine(PQerrorMessage(c)).c_str());
                return r;
            }
            serverLog("postgresql: connection lost, reconnecting");
            PQreset(c);
            std::string error;
            if (PQstatus(c) != CONNECTION_OK || !prepareAll(c, &error)) {
                serverLog("postgresql: cannot reconnect: %s", firstLine(PQerrorMessage(c)).c_str());
                // The null result reads as a failure. A connection that is still down goes back to
                // the pool, and the next call to borrow it tries the reset again.
                return Result(nullptr);
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable freed_;
    // Owns the connections; filled in open() and read in the destructor, so it needs no lock.
    // idle_ holds those not on loan and is guarded by mutex_ once calls begin.
    std::vector<PGconn*> all_;
    std::vector<PGconn*> idle_;
};

}  // namespace

std::unique_ptr<Storage> openPostgresStorage(const std::string& conninfo, int connections, std::string* error) {
    auto s = std::make_unique<PostgresStorage>();
    // At least one connection, as a Lease on an empty pool would wait forever.
    if (!s->open(conninfo, connections < 1 ? 1 : connections, error)) return nullptr;
    return s;
}

}  // namespace pbserver
