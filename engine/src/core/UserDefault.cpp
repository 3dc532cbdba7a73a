/*
 * Stores key and value settings in a SQLite table through one shared instance. The first
 * getInstance opens the database, creates the table and prepares three statements that later calls
 * reuse. Getters go through Db::find, read the column and reset the statement; setters go through
 * Db::store, which inserts or overwrites. If opening fails the connection is dropped, and from
 * then on getters return their defaults and setters do nothing.
 */
#include "engine/UserDefault.h"

#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {
UserDefault* g_instance = nullptr;
}

// One connection and its prepared statements. Values keep their SQLite type (integer, real,
// text), so a value written as an int reads back as an int.
struct UserDefault::Db {
    sqlite3* handle = nullptr;
    // The statements stay null until open prepares them, and finalizing a null statement does
    // nothing.
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;

    ~Db() {
        // Statements go first, because sqlite3_close refuses to close a connection that still has
        // some.
        sqlite3_finalize(select);
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        if (handle) sqlite3_close(handle);
    }

    bool exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(handle, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            log("UserDefault: %s", error ? error : "error");
            sqlite3_free(error);
            return false;
        }
        return true;
    }

    bool open(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails. It supplies the error
            // text here, and the destructor closes it.
            log("UserDefault: cannot open %s: %s", path.c_str(),
                handle ? sqlite3_errmsg(handle) : "out of memory");
            return false;
        }
        // Waits up to 2 seconds for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(handle, 2000);
        // WAL with full sync: each committed set survives a crash or a kill
        if (!exec("PRAGMA journal_mode=WAL;") || !exec("PRAGMA synchronous=FULL;") ||
            !exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value);"))
            return false;
        return prepare("SELECT value FROM settings WHERE key = ?1;", &select) &&
               prepare(
                   "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
                   &upsert) &&
               prepare("DELETE FROM settings WHERE key = ?1;", &remove);
    }

    bool prepare(const char* sql, sqlite3_stmt** stmt) {
        if (sqlite3_prepare_v2(handle, sql, -1, stmt, nullptr) != SQLITE_OK) {
            log("UserDefault: %s", sqlite3_errmsg(handle));
            return false;
        }
        return true;
    }

    // Runs the select for `key`; true with the statement on the row when found.
    bool find(const std::string& key) {
        // After true the caller must read the column and then reset the statement. Left on its
        // row, it would keep a read transaction open.
        if (!select) return false;
        sqlite3_reset(select);
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(select);
        // A stored NULL counts as missing, so the caller falls back to its default.
        if (rc == SQLITE_ROW && sqlite3_column_type(select, 0) != SQLITE_NULL) return true;
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            log("UserDefault: read failed: %s", sqlite3_errmsg(handle));
        sqlite3_reset(select);
        return false;
    }

    template <class Bind>
    void store(const std::string& key, Bind bindValue) {
        // bindValue must bind parameter 2; the key is parameter 1. It runs before this call
        // returns, so it may capture the caller's values by reference.
        if (!upsert) return;
        sqlite3_reset(upsert);
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        bindValue(upsert);
        if (sqlite3_step(upsert) != SQLITE_DONE)
            log("UserDefault: write of %s failed: %s", key.c_str(), sqlite3_errmsg(handle));
        sqlite3_reset(upsert);
        // A reset keeps the bindings, so this frees SQLite's copies of the key and value.
        sqlite3_clear_bindings(upsert);
    }
};

UserDefault* UserDefault::getInstance() {
    // The path is worked out only when an instance is created, so later changes to the writable
    // path have no effect on an open one.
    if (!g_instance)
        g_instance = new UserDefault(FileUtils::getInstance()->getWritablePath() + databaseFileName());
    return g_instance;
}

// Pointers from earlier getInstance calls become invalid; the next call opens the database again.
void UserDefault::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

UserDefault::UserDefault(const std::string& path) : _db(std::make_unique<Db>()), _path(path) {
    if (!_db->open(path)) _db.reset();
}

// Defined here because unique_ptr needs the complete Db to delete it.
UserDefault::~UserDefault() = default;

bool UserDefault::isOpen() const {
    return _db != nullptr;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    if (!_db || !_db->find(key)) return defaultValue;
    // The value is converted to an integer first, so 2 is true, while a stored 0.5 or a text
    // without leading digits reads as 0 and gives false.
    bool v = sqlite3_column_int64(_db->select, 0) != 0;
    sqlite3_reset(_db->select);
    return v;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    if (!_db || !_db->find(key)) return defaultValue;
    int v = static_cast<int>(sqlite3_column_int64(_db->select, 0));
    sqlite3_reset(_db->select);
    return v;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    // Going through double loses nothing, since each float has an exact double value.
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    if (!_db || !_db->find(key)) return defaultValue;
    double v = sqlite3_column_double(_db->select, 0);
    sqlite3_reset(_db->select);
    return v;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    if (!_db || !_db->find(key)) return defaultValue;
    // Text is asked for before its length, so the byte count matches the converted text; an
    // integer 5 reads as "5". The copy must be made before the reset, which invalidates the
    // pointer.
    const unsigned char* text = sqlite3_column_text(_db->select, 0);
    int n = sqlite3_column_bytes(_db->select, 0);
    std::string v =
        text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(n)) : std::string();
    sqlite3_reset(_db->select);
    return v;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    // Stored as integer 1 or 0, so getIntegerForKey can read it as well.
    if (_db) _db->store(key, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value ? 1 : 0); });
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    if (_db) _db->store(key, [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); });
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    // The widened value is kept as it is: 0.1f read as a double gives about 0.10000000149, not
    // 0.1.
    setDoubleForKey(key, value);
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    if (_db) _db->store(key, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    if (_db)
        _db->store(key, [&value](sqlite3_stmt* s) {
            // The explicit length keeps zero bytes inside the string.
            sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        });
}

bool UserDefault::hasKey(const std::string& key) {
    if (!_db || !_db->find(key)) return false;
    // The row was only needed as proof, so the statement is released at once.
    sqlite3_reset(_db->select);
    return true;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    if (!_db || !_db->remove) return;
    sqlite3_reset(_db->remove);
    sqlite3_bind_text(_db->remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // Deleting a key that does not exist also ends in SQLITE_DONE, so it logs nothing.
    if (sqlite3_step(_db->remove) != SQLITE_DONE)
        log("UserDefault: delete failed: %s", sqlite3_errmsg(_db->handle));
    sqlite3_reset(_db->remove);
}

}  // namespace engine
