#pragma once
// What the desktop shows for Play Games: the leaderboard as a card over the game (the best
// scores, the player's own row marked) that a click or the back key closes, and a short
// "achievement unlocked" banner. Drawn over the game in the director's notification layer;
// while the card shows it takes every touch and the back key before the game does.

#include <string>
#include <vector>

#include "PlayGamesRecords.h"
#include "engine/RefPtr.h"

namespace engine {
class Node;
class EventListenerTouchOneByOne;
class EventListenerKeyboard;
}  // namespace engine

namespace desktop {

// The name a row shows: the player's own marked "(you)", unless it already reads "You".
std::string boardRowName(const BoardRow& row);

class LeaderboardOverlay {
public:
    static constexpr float kAchievementSeconds = 2.5f;

    LeaderboardOverlay();
    ~LeaderboardOverlay();
    LeaderboardOverlay(const LeaderboardOverlay&) = delete;
    LeaderboardOverlay& operator=(const LeaderboardOverlay&) = delete;

    void showBoard(const std::string& title, const std::vector<BoardRow>& rows);
    void closeBoard();
    bool isBoardShowing() const { return boardShowing_; }
    void showAchievement(const std::string& name);
    // What shows now: the board's rows, the achievement on the banner ("" when none).
    const std::vector<BoardRow>& rows() const { return rows_; }
    std::string shownAchievement() const { return achievements_.empty() ? std::string() : achievements_.front(); }

    engine::Node* root() const { return root_.get(); }

private:
    void update(float dt);
    void hook();
    void attach();
    void layoutBoard();
    void layoutBanner();

    engine::RefPtr<engine::Node> root_;
    engine::RefPtr<engine::Node> board_;
    engine::RefPtr<engine::Node> banner_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touches_;
    engine::RefPtr<engine::EventListenerKeyboard> keys_;
    std::string title_;
    std::vector<BoardRow> rows_;
    std::vector<std::string> achievements_;  // waiting their turn, the first one showing
    float bannerLeft_ = 0;
    bool boardShowing_ = false;
    bool hooked_ = false;
};

}  // namespace desktop
