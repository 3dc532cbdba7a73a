// SQLite storage. Writes go through one writer thread that gathers whatever is waiting into one
// transaction: one sync of the write-ahead log acknowledges the whole group, so durable commits
// do not cost one disk flush each. Look-ups of known players read on their own connections.

#include <sqlite3.h>

#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "ServerLog.h"
#include "Storage.h"
#include "StorageStatements.h"

namespace pbserver {
namespace {

// Run at each open, so it must leave existing tables alone. The UNIQUE constraint keeps one row
// per player, and (user_id, rk) allows one value per player and key.
const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY,
  app_id TEXT NOT NULL, uuid TEXT NOT NULL, plat TEXT NOT NULL, plat_id TEXT NOT NULL,
  created INTEGER NOT NULL,
  UNIQUE(app_id, uuid, plat, plat_id));
CREATE TABLE IF NOT EXISTS appdata(
  user_id INTEGER NOT NULL REFERENCES players(id),
  rk TEXT NOT NULL, rv TEXT NOT NULL, updated INTEGER NOT NULL,
  PRIMARY KEY(user_id, rk)) WITHOUT ROWID;
)";

// Text that does not start with a number gives 0, which matches no player, since the ids SQLite
// assigns here start at 1.
std::int64_t toId(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

// Owns one prepared statement that is used again and again: bind, step, read the columns, then
// reset. It can be moved but not copied, so it is finalized once.
class Statement {
public:
    Statement() = default;
    // On failure *error is set and the statement stays empty, which ok() reports.
    Statement(sqlite3* db, const StorageStatement& s, std::string* error) {
        if (sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
            *error = sqlite3_errmsg(db);
            stmt_ = nullptr;
            return;
        }
        // SQLite numbers named parameters as they first appear: $N must come out as N.
        for (int i = 1; i <= s.params; ++i)
            if (sqlite3_bind_parameter_index(stmt_, ("$" + std::to_string(i)).c_str()) != i) {
                *error = std::string(s.name) + ": parameter $" + std::to_string(i) + " out of order";
                sqlite3_finalize(stmt_);
                stmt_ = nullptr;
                return;
            }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(Statement&& o) noexcept : stmt_(o.stmt_) { o.stmt_ = nullptr; }
    Statement& operator=(Statement&& o) noexcept {
        // The old statement passes to the other object and is finalized with it; for a temporary
        // that is at the end of the assignment.
        std::swap(stmt_, o.stmt_);
        return *this;
    }
    bool ok() const { return stmt_ != nullptr; }

    Statement& bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not live until
        // step(). Parameters count from 1, columns from 0.
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, std::int64_t n) {
        sqlite3_bind_int64(stmt_, i, n);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(stmt_); }
    std::int64_t intColumn(int i) { return sqlite3_column_int64(stmt_, i); }
    std::string textColumn(int i) {
        // The pointer is SQLite's and ends with the next step or reset, so the text is copied out
        // here. A NULL column gives an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, i))) : std::string();
    }
    void reset() {
        // Ends the statement's hold on its read snapshot, which would otherwise keep the log from
        // being fully checkpointed. Clearing the bindings frees the copied texts.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// A database handle with its own statements, for one thread at a time.
struct Connection {
    sqlite3* db = nullptr;
    Statement findPlayer, addPlayer, commit, value;
    ~Connection() {
        // Members are destroyed after this body, which would be after the close. Assigning empty
        // statements finalizes the real ones first, so the handle can close at once.
        findPlayer = Statement();
        addPlayer = Statement();
        commit = Statement();
        value = Statement();
        sqlite3_close_v2(db);
    }
};

// Runs one or several statements, stopping at the first that fails. Pass nullptr for error where
// the message is not wanted.
bool exec(sqlite3* db, const char* sql, std::string* error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    if (error) *error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
}

std::unique_ptr<Connection> openConnection(const std::string& path, std::string* error) {
    // SQLite usually hands back a handle even when opening fails; held in the Connection, it is
    // closed on the early returns too.
    auto c = std::make_unique<Connection>();
    // NOMUTEX drops SQLite's own locking of the handle. That holds because the writer's connection
    // belongs to one thread and a Reader lends its connection to one caller.
    if (sqlite3_open_v2(path.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        *error = c->db ? sqlite3_errmsg(c->db) : "cannot open";
        return nullptr;
    }
    // Waits up to 5000 ms for a lock held by another connection before giving up with a busy
    // error.
    sqlite3_busy_timeout(c->db, 5000);
    // WAL lets readers go on while the writer writes; FULL syncs the log at every commit, so an
    // acknowledged commit survives a crash of the process or the machine.
    if (!exec(c->db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;", error))
        return nullptr;
    return c;
}

// The tables must exist already, so the writer runs the schema first; readers are opened later on
// the same file.
bool prepare(Connection& c, std::string* error) {
    c.findPlayer = Statement(c.db, kFindPlayer, error);
    c.addPlayer = Statement(c.db, kAddPlayer, error);
    c.commit = Statement(c.db, kCommit, error);
    c.value = Statement(c.db, kValue, error);
    return c.findPlayer.ok() && c.addPlayer.ok() && c.commit.ok() && c.value.ok();
}

// One look-up; nullopt when the player is not there, "" on a database error.
std::optional<std::string> findPlayer(Connection& c, const PlayerKey& key) {
    Statement& s = c.findPlayer;
    s.bind(1, key.appId).bind(2, key.uuid).bind(3, key.plat).bind(4, key.platId);
    const int rc = s.step();
    std::optional<std::string> out;
    if (rc == SQLITE_ROW)
        out = std::to_string(s.intColumn(0));
    else if (rc != SQLITE_DONE)
        out = std::string();
    // Must happen before the connection is lent out again, and after the id has been read.
    s.reset();
    return out;
}

class SqliteStorage : public Storage {
public:
    explicit SqliteStorage(std::string path) : path_(std::move(path)) {}

    // The thread starts last: from then on the writer's connection is its alone until the
    // destructor has joined it.
    bool open(std::string* error) {
        writer_ = openConnection(path_, error);
        if (!writer_ || !exec(writer_->db, kSchema, error) || !prepare(*writer_, error)) return false;
        thread_ = std::thread([this] { writeLoop(); });
        return true;
    }

    ~SqliteStorage() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the mutex, so the writer cannot miss it between testing its condition and
            // going to sleep.
            stopping_ = true;
        }
        wake_.notify_all();
        // The writer empties the queue before it ends, so callers already waiting still get their
        // answers.
        if (thread_.joinable()) thread_.join();
        // Open readers could keep the checkpoint from truncating the log, so they close first. The
        // writer's thread has ended by now, and this thread may use its connection.
        readers_.clear();
        if (writer_) exec(writer_->db, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr);
    }

    std::optional<std::string> playerId(const PlayerKey& key) override {
        {
            // The block gives the read connection back before the wait for the writer below.
            Reader r(*this);
            if (!r) return std::nullopt;
            auto found = findPlayer(*r, key);
            // Three cases: an id is returned, "" (a database error) becomes nullopt, and no value
            // at all goes on to the insert.
            if (found) return found->empty() ? std::nullopt : found;
        }
        // New here: made by the writer, which also answers when another request made it first.
        Outcome o = write([key](Connection& c) {
            Outcome out;
            const std::int64_t now = std::time(nullptr);
            Statement& s = c.addPlayer;
            s.bind(1, key.appId).bind(2, key.uuid).bind(3, key.plat).bind(4, key.platId).bind(5, now);
            const int rc = s.step();
            std::optional<std::string> id;
            if (rc == SQLITE_ROW) id = std::to_string(s.intColumn(0));
            s.reset();
            if (rc == SQLITE_DONE) id = findPlayer(c, key);  // made by a request before it in this group
            // An empty id means the second look-up failed; out then keeps its default, Failed, and
            // the job is rolled back.
            if (id && !id->empty()) {
                out.result = StoreResult::Stored;
                out.id = *id;
            }
            return out;
        });
        if (o.result != StoreResult::Stored) return std::nullopt;
        // The group has been committed by now, so the id handed out is already durable.
        return o.id;
    }

    StoreResult commit(const Committer& who, const std::string& key, const std::string& value) override {
        // The work runs on the writer's thread, with its own copies of the arguments.
        return write([who, key, value](Connection& c) {
                   Outcome out;
                   Statement& s = c.commit;
                   s.bind(1, toId(who.userId)).bind(2, key).bind(3, value).bind(4, std::int64_t(std::time(nullptr)));
                   s.bind(5, who.appId).bind(6, who.uuid);
                   const int rc = s.step();
                   s.reset();
                   // A statement that ran but changed no row found no matching player. That is not
                   // Failed, so the job's savepoint is simply released.
                   if (rc == SQLITE_DONE)
                       out.result = sqlite3_changes(c.db) > 0 ? StoreResult::Stored : StoreResult::UnknownPlayer;
                   return out;
               })
            .result;
    }

    std::optional<std::string> value(const std::string& userId, const std::string& key) override {
        Reader r(*this);
        if (!r) return std::nullopt;
        Statement& s = r->value;
        s.bind(1, toId(userId)).bind(2, key);
        std::optional<std::string> out;
        // A missing value and a database error both give nullopt.
        if (s.step() == SQLITE_ROW) out = s.textColumn(0);
        s.reset();
        return out;
    }

    const char* kind() const override { return "sqlite"; }

private:
    // Starts as Failed, so a job that sets nothing reports a failure.
    struct Outcome {
        StoreResult result = StoreResult::Failed;
        std::string id;
    };
    struct Job {
        std::function<Outcome(Connection&)> run;
        std::promise<Outcome> done;
    };

    // A read connection borrowed from the pool for one look-up.
    class Reader {
    public:
        // Takes an idle connection or opens another; it does not wait for one. The pool thus grows
        // to the largest number of look-ups at once: three together open three, and later ones
        // reuse them.
        explicit Reader(SqliteStorage& s) : s_(s) {
            {
                std::lock_guard<std::mutex> lock(s_.readersMutex_);
                if (!s_.idleReaders_.empty()) {
                    c_ = s_.idleReaders_.back();
                    s_.idleReaders_.pop_back();
                    return;
                }
            }
            std::string error;
            // Opened outside the mutex, so that a slow open does not hold up other look-ups.
            auto fresh = openConnection(s_.path_, &error);
            if (!fresh || !prepare(*fresh, &error)) {
                serverLog("sqlite: cannot open a read connection: %s", error.c_str());
                // Leaves c_ null; callers must test the Reader before using it.
                return;
            }
            std::lock_guard<std::mutex> lock(s_.readersMutex_);
            c_ = fresh.get();
            // The vector may move its pointers as it grows, but the Connection itself stays put,
            // so c_ remains valid.
            s_.readers_.push_back(std::move(fresh));
        }
        ~Reader() {
            if (!c_) return;
            std::lock_guard<std::mutex> lock(s_.readersMutex_);
            s_.idleReaders_.push_back(c_);
        }
        explicit operator bool() const { return c_ != nullptr; }
        Connection& operator*() { return *c_; }
        Connection* operator->() { return c_; }

    private:
        SqliteStorage& s_;
        Connection* c_ = nullptr;
    };

    // Hands a job to the writer and blocks until its group has ended. A job must not call this
    // itself: the writer would wait for its own answer.
    Outcome write(std::function<Outcome(Connection&)> run) {
        Job job{std::move(run), {}};
        // Taken before the job, and its promise with it, moves into the queue.
        auto future = job.done.get_future();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The writer may already have gone, and a job queued now could wait forever; the
            // caller gets Failed instead.
            if (stopping_) return {};
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
        return future.get();
    }

    void writeLoop() {
        for (;;) {
            std::deque<Job> batch;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;  // stopping with nothing left to write
                // Takes the whole queue and lets go of the mutex before writing. If 20 commits
                // arrive while one group is syncing, the next round writes all 20 with a single
                // COMMIT.
                batch.swap(queue_);
            }
            runBatch(batch);
        }
    }

    void runBatch(std::deque<Job>& batch) {
        std::vector<Outcome> outcomes(batch.size());
        std::string error;
        // IMMEDIATE takes the write lock at the start, so any wait for another process happens
        // here and not halfway through the jobs.
        bool ok = exec(writer_->db, "BEGIN IMMEDIATE", &error);
        for (size_t i = 0; ok && i < batch.size(); ++i) {
            // Each job in its own savepoint: one that fails leaves the others in the group.
            exec(writer_->db, "SAVEPOINT job", nullptr);
            outcomes[i] = batch[i].run(*writer_);
            // ROLLBACK TO undoes the job but leaves its savepoint open, hence the RELEASE after
            // it. With jobs A, B and C where B fails, A and C are still committed.
            exec(writer_->db, outcomes[i].result == StoreResult::Failed ? "ROLLBACK TO job; RELEASE job" : "RELEASE job",
                 nullptr);
        }
        if (ok) ok = exec(writer_->db, "COMMIT", &error);
        if (!ok) {
            serverLog("sqlite: a write failed: %s", error.c_str());
            exec(writer_->db, "ROLLBACK", nullptr);
            // Nothing of the group was kept, so even jobs that had reported Stored are now
            // answered as Failed.
            for (auto& o : outcomes) o = Outcome{};
        }
        // Answered after the COMMIT, so Stored means on disk. This must be reached on failure too,
        // or the callers would wait forever.
        for (size_t i = 0; i < batch.size(); ++i) batch[i].done.set_value(outcomes[i]);
    }

    std::string path_;
    std::unique_ptr<Connection> writer_;
    std::thread thread_;
    // Guards queue_ and stopping_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;

    // Guards readers_, which owns the read connections, and idleReaders_, which points to those
    // not on loan.
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<Connection>> readers_;
    std::vector<Connection*> idleReaders_;
};

}  // namespace

std::unique_ptr<Storage> openSqliteStorage(const std::string& path, std::string* error) {
    auto s = std::make_unique<SqliteStorage>(path);
    // A half-opened storage is destroyed here; its destructor copes with a missing writer
    // connection and a thread that was not started.
    if (!s->open(error)) return nullptr;
    return s;
}

}  // namespace pbserver
