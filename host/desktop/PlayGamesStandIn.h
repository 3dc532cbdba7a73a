#pragma once
// The desktop's Play Games: scores are kept in the data directory ("playgames.json"), the
// leaderboard opens as an overlay with the best scores and the player's own marked, and an
// achievement shows a short banner the first time it is unlocked. The state dump carries what
// shows under "playGames".

#include <string>

#include "LeaderboardOverlay.h"
#include "PlayGamesRecords.h"

namespace desktop {

class PlayGamesStandIn {
public:
    static constexpr std::size_t kRowsShown = 10;

    // profile: the host's "me" text ({"id", "name"}); a player without one is "You".
    PlayGamesStandIn(const std::string& dataDir, const std::string& profile);
    ~PlayGamesStandIn();
    PlayGamesStandIn(const PlayGamesStandIn&) = delete;
    PlayGamesStandIn& operator=(const PlayGamesStandIn&) = delete;

    void submitScore(const std::string& board, long long score);
    void unlockAchievement(const std::string& name);
    void showBoard(const std::string& board);

    LeaderboardOverlay& overlay() { return overlay_; }

private:
    PlayGamesRecords records_;
    LeaderboardOverlay overlay_;
    std::string playerId_ = "local";
    std::string playerName_ = "You";
};

}  // namespace desktop
