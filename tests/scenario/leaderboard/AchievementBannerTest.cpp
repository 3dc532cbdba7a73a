// The desktop's achievement banner: shown the first time an achievement is unlocked, for a
// short while, one after another; an achievement unlocked in an earlier run stays quiet.

#include <gtest/gtest.h>

#include "PlayGamesStandIn.h"
#include "support/Harness.h"

TEST(AchievementBanner, ShowsEachNewAchievementOnceAndBriefly) {
    testsupport::Harness harness;
    const std::string dir = harness.writableDir();
    {
        desktop::PlayGamesStandIn games(dir, R"({"id": "p1", "name": "Ada"})");
        games.unlockAchievement("Highscore 500 achieved");
        games.unlockAchievement("Highscore 500 achieved");  // a restart of the game sends it again
        games.unlockAchievement("Highscore 1000 achieved");
        EXPECT_EQ(games.overlay().shownAchievement(), "Highscore 500 achieved");
        harness.stepSeconds(desktop::LeaderboardOverlay::kAchievementSeconds + 0.1f);
        EXPECT_EQ(games.overlay().shownAchievement(), "Highscore 1000 achieved");
        harness.stepSeconds(desktop::LeaderboardOverlay::kAchievementSeconds + 0.1f);
        EXPECT_EQ(games.overlay().shownAchievement(), "");
    }
    desktop::PlayGamesStandIn later(dir, "{}");
    later.unlockAchievement("Highscore 500 achieved");
    EXPECT_EQ(later.overlay().shownAchievement(), "");
    later.unlockAchievement("Highscore 1500 achieved");
    EXPECT_EQ(later.overlay().shownAchievement(), "Highscore 1500 achieved");
}

TEST(PlayGamesRecords, KeepsEachPlayersBestAndListsTheTopWithTheOwnRowAfter) {
    testsupport::Harness harness;
    desktop::PlayGamesRecords records(harness.writableDir() + "/playgames.json");
    for (int i = 0; i < 12; ++i) records.recordScore("b", "p" + std::to_string(i), "P" + std::to_string(i), 1000 + i);
    records.recordScore("b", "me", "Me", 500);
    records.recordScore("b", "me", "Me", 300);  // not a best
    auto rows = records.bestScores("b", "me", 10);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0].name, "P11");
    EXPECT_EQ(rows[10].rank, 13);
    EXPECT_EQ(rows[10].score, 500);
    EXPECT_TRUE(rows[10].mine);
    // What is written is read back.
    desktop::PlayGamesRecords again(harness.writableDir() + "/playgames.json");
    EXPECT_EQ(again.bestScores("b", "p11", 1).front().score, 1011);
    EXPECT_TRUE(again.bestScores("other", "me", 10).empty());
}

TEST(LeaderboardOverlay, RowNamesMarkThePlayersOwnOnce) {
    struct Case {
        const char* name;
        bool mine;
        const char* shown;
    } cases[] = {
        {"Ada", true, "Ada  (you)"},
        {"You", true, "You"},  // the stand-in's name for a player without a profile
        {"Bo", false, "Bo"},
        {"", false, "Player"},
    };
    for (const Case& c : cases) {
        desktop::BoardRow row;
        row.name = c.name;
        row.mine = c.mine;
        EXPECT_EQ(desktop::boardRowName(row), c.shown) << c.name;
    }
}
