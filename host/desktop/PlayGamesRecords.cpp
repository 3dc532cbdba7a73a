/*
 * Holds best scores and unlocked achievements in memory and mirrors them to one JSON file. The
 * constructor reads the file once; after that recordScore and unlock change the maps and rewrite
 * the whole file, while bestScores answers from memory. When a write fails the change stays in
 * memory, so the next save that succeeds carries it too.
 */
#include "PlayGamesRecords.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/Log.h"

namespace desktop {

PlayGamesRecords::PlayGamesRecords(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    rapidjson::Document doc;
    doc.Parse(body.c_str(), body.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        engine::log("host: %s is not a JSON object; starting with no scores", path_.c_str());
        return;
    }
    if (doc.HasMember("leaderboards") && doc["leaderboards"].IsObject())
        for (const auto& board : doc["leaderboards"].GetObject()) {
            if (!board.value.IsObject()) continue;
            auto& entries = boards_[board.name.GetString()];
            for (const auto& player : board.value.GetObject()) {
                const auto& v = player.value;
                // One bad entry is skipped without losing the others; a "best" of 12.5 is bad, as
                // it is no integer. The next save leaves skipped entries out of the file.
                if (!v.IsObject() || !v.HasMember("best") || !v["best"].IsInt64()) continue;
                Entry e;
                e.best = v["best"].GetInt64();
                if (v.HasMember("name") && v["name"].IsString()) e.name = v["name"].GetString();
                entries[player.name.GetString()] = e;
            }
        }
    if (doc.HasMember("achievements") && doc["achievements"].IsArray())
        for (const auto& a : doc["achievements"].GetArray())
            if (a.IsString()) achievements_.insert(a.GetString());
}

void PlayGamesRecords::recordScore(const std::string& board, const std::string& playerId,
                                   const std::string& playerName, long long score) {
    auto& entries = boards_[board];
    auto it = entries.find(playerId);
    // A lower or equal score under the same name costs no write. A new name still goes through:
    // with a best of 500, a score of 300 changes the name and keeps 500.
    if (it != entries.end() && it->second.best >= score && it->second.name == playerName) return;
    Entry& e = entries[playerId];
    e.name = playerName;
    e.best = std::max(e.best, score);
    save();
}

bool PlayGamesRecords::unlock(const std::string& achievement) {
    // insert reports whether the name was new, so a repeated unlock neither writes the file nor
    // returns true.
    if (!achievements_.insert(achievement).second) return false;
    save();
    return true;
}

// Ranks everyone first and cuts afterwards, so the player's row keeps its true rank. With a limit
// of 10 and the player 14th, 11 rows come back, the last ranked 14. An unknown board gives no
// rows.
std::vector<BoardRow> PlayGamesRecords::bestScores(const std::string& board, const std::string& playerId,
                                                   std::size_t limit) const {
    std::vector<BoardRow> all;
    auto it = boards_.find(board);
    if (it == boards_.end()) return all;
    for (const auto& [id, e] : it->second) all.push_back({0, e.name, e.best, id == playerId});
    // Equal scores keep the map's order, by player id, and still get different ranks: two scores
    // of 500 at the top become 1 and 2.
    std::stable_sort(all.begin(), all.end(), [](const BoardRow& a, const BoardRow& b) { return a.score > b.score; });
    std::vector<BoardRow> out;
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i].rank = static_cast<int>(i + 1);
        if (i < limit || all[i].mine) out.push_back(all[i]);
    }
    return out;
}

bool PlayGamesRecords::save() const {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    rapidjson::Value boards(rapidjson::kObjectType);
    for (const auto& [name, entries] : boards_) {
        rapidjson::Value players(rapidjson::kObjectType);
        for (const auto& [id, e] : entries) {
            rapidjson::Value v(rapidjson::kObjectType);
            v.AddMember("name", rapidjson::Value(e.name.c_str(), a), a);
            v.AddMember("best", static_cast<int64_t>(e.best), a);
            players.AddMember(rapidjson::Value(id.c_str(), a), v, a);
        }
        // AddMember moves the value out of `players`, so each board builds a fresh one.
        boards.AddMember(rapidjson::Value(name.c_str(), a), players, a);
    }
    doc.AddMember("leaderboards", boards, a);
    rapidjson::Value unlocked(rapidjson::kArrayType);
    for (const auto& s : achievements_) unlocked.PushBack(rapidjson::Value(s.c_str(), a), a);
    doc.AddMember("achievements", unlocked, a);
    rapidjson::StringBuffer buf;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buf);
    doc.Accept(writer);

    const std::string tmp = path_ + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        const char* p = buf.GetString();
        size_t left = buf.GetSize();
        // write may take less than it was given: 4096 of 10000 bytes leaves 5904 for the next
        // turn.
        while (ok && left > 0) {
            const ssize_t n = ::write(fd, p, left);
            ok = n > 0;
            if (ok) {
                p += n;
                left -= static_cast<size_t>(n);
            }
        }
        // The data must reach the disk before the rename, or a power cut could leave the new name
        // on an incomplete file. fsync stands first, so it runs even after a failed write, and
        // `ok` stays false then.
        ok = ::fsync(fd) == 0 && ok;
        ::close(fd);
    }
    // After a failed write the rename is not tried, so the old file stays as it was.
    if (!ok || std::rename(tmp.c_str(), path_.c_str()) != 0) {
        std::remove(tmp.c_str());
        engine::log("host: cannot write %s", path_.c_str());
        return false;
    }
    return true;
}

}  // namespace desktop
