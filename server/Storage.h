#pragma once
// Where the server keeps its players and their stored values. One interface, two kinds:
// SQLite in a file (one machine) and PostgreSQL (several server processes over one database).
// Every call is safe from many threads at once and returns only once its write is durable.

#include <memory>
#include <optional>
#include <string>

namespace pbserver {

// What names a player: the server hands out one id per distinct key.
struct PlayerKey {
    std::string appId;
    std::string uuid;
    std::string plat;
    std::string platId;
};

// The player a commit claims to be, as the signed request names it.
struct Committer {
    std::string userId;
    std::string appId;
    std::string uuid;
};

enum class StoreResult {
    Stored,
    UnknownPlayer,  // no such id, or it was handed out for another app or device
    Failed,         // the database refused or is unreachable; nothing was stored
};

class Storage {
public:
    virtual ~Storage() = default;

    // The player's id, made on first sight; nullopt when the database fails.
    virtual std::optional<std::string> playerId(const PlayerKey& key) = 0;
    // Stores value under (player, key), replacing an earlier one.
    virtual StoreResult commit(const Committer& who, const std::string& key, const std::string& value) = 0;
    // The stored value, if any (operators and tests).
    virtual std::optional<std::string> value(const std::string& userId, const std::string& key) = 0;
    // "sqlite" or "postgresql", for the log.
    virtual const char* kind() const = 0;
};

// Opens a SQLite file, creating it and its tables when missing. nullptr (with *error) on failure.
std::unique_ptr<Storage> openSqliteStorage(const std::string& path, std::string* error);
// Connects to PostgreSQL with a libpq connection string, creating the tables when missing;
// `connections` is the size of the pool. nullptr (with *error) on failure.
std::unique_ptr<Storage> openPostgresStorage(const std::string& conninfo, int connections, std::string* error);

}  // namespace pbserver
