#pragma once
// The desktop's record of what the phone's Play Games would keep: each player's best score on
// each leaderboard, and the achievements unlocked, in one JSON file in the data directory.
// Every change is written at once (to a new file renamed over the old), so a crash loses none.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace desktop {

struct BoardRow {
    int rank = 0;  // 1 for the best
    std::string name;
    long long score = 0;
    bool mine = false;
};

class PlayGamesRecords {
public:
    // Loads the file; a missing one starts empty, a broken one is logged and left as it is
    // until the next change replaces it.
    explicit PlayGamesRecords(std::string path);

    // Keeps the player's best.
    void recordScore(const std::string& board, const std::string& playerId, const std::string& playerName,
                     long long score);
    // True the first time an achievement is unlocked.
    bool unlock(const std::string& achievement);

    // The best `limit` rows, best first, and the player's own row after them when it is not among them.
    std::vector<BoardRow> bestScores(const std::string& board, const std::string& playerId, std::size_t limit) const;

private:
    struct Entry {
        std::string name;
        long long best = 0;
    };
    bool save() const;

    std::string path_;
    std::map<std::string, std::map<std::string, Entry>> boards_;  // board -> player id -> entry
    std::set<std::string> achievements_;
};

}  // namespace desktop
