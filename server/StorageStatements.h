#pragma once
// The statements both storages run, written once in the SQL that SQLite and PostgreSQL both
// take: parameters are $1, $2, … and each storage binds them by number.

namespace pbserver {

struct StorageStatement {
    const char* name;  // the prepared statement's name on a PostgreSQL connection
    const char* sql;
    int params;
};

inline constexpr StorageStatement kFindPlayer{
    "find_player", "SELECT id FROM players WHERE app_id=$1 AND uuid=$2 AND plat=$3 AND plat_id=$4", 4};
// No row comes back when a twin request made the player first.
inline constexpr StorageStatement kAddPlayer{
    "add_player",
    "INSERT INTO players(app_id, uuid, plat, plat_id, created) VALUES($1, $2, $3, $4, $5) "
    "ON CONFLICT(app_id, uuid, plat, plat_id) DO NOTHING RETURNING id",
    5};
// Stores only for a player handed out to this app ($5) and device ($6).
inline constexpr StorageStatement kCommit{
    "commit",
    "INSERT INTO appdata(user_id, rk, rv, updated) "
    "SELECT CAST($1 AS BIGINT), CAST($2 AS TEXT), CAST($3 AS TEXT), CAST($4 AS BIGINT) "
    "WHERE EXISTS(SELECT 1 FROM players WHERE id=$1 AND app_id=$5 AND uuid=$6) "
    "ON CONFLICT(user_id, rk) DO UPDATE SET rv=excluded.rv, updated=excluded.updated",
    6};
inline constexpr StorageStatement kValue{"value", "SELECT rv FROM appdata WHERE user_id=$1 AND rk=$2", 2};

inline constexpr const StorageStatement* kStorageStatements[] = {&kFindPlayer, &kAddPlayer, &kCommit, &kValue};

}  // namespace pbserver
