/*
 * Checks which score marks count as achievements, how they are reported to the host, and how a
 * score is posted to the board. A report goes out with a request id, and hostReports plays the
 * host's answer to that id; only a confirmed mark enters unlockedAchievements and plays the sound.
 * Both the reports and the upload depend on the host saying that Google is signed in.
 */
#include <cstdlib>

#include "LeaderBoardFixture.h"
#include "engine/audio/AudioEngine.h"
#include "state/MusicHelper.h"

using engine::HostValue;

TEST(ScoreMarks, FollowTheTable) {
    // Up to 5000 a score earns each multiple of 500 it has reached; above that only the thousands
    // from 6000 on count. So 5000 gives ten marks, 5001 none and 7500 just 6000 and 7000. From
    // 50000 on there are none.
    const std::pair<int, std::vector<int>> cases[] = {
        {0, {}},
        {499, {}},
        {500, {500}},
        {1200, {500, 1000}},
        {5000, {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000}},
        {5001, {}},
        {6999, {6000}},
        {7500, {6000, 7000}},
        {49999,
         [] {
             std::vector<int> v;
             for (int t = 6000; t <= 49000; t += 1000) v.push_back(t);
             return v;
         }()},
        {50000, {}},
        {120000, {}},
    };
    for (const auto& [score, marks] : cases) EXPECT_EQ(zelk::scoreMarks(score), marks) << score;
    EXPECT_EQ(zelk::achievementName(1500), "Highscore 1500 achieved");
}

class AchievementTest : public LeaderBoardTest {
protected:
    void SetUp() override {
        LeaderBoardTest::SetUp();
        hostHas("updateGoogleAchievement", "(ILjava/lang/String;I)V");
        // Set before the first use of the audio engine below, so that SDL opens its dummy driver
        // and no sound device is needed.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        MusicHelper::purgeShared();
        // The engine is shared by the whole process, so its last id need not be zero here;
        // soundsPlayed counts from this value.
        firstEffectId = engine::AudioEngine::getInstance()->lastEffectId();
    }
    void TearDown() override {
        MusicHelper::purgeShared();
        LeaderBoardTest::TearDown();
    }
    // The names in the order they were sent. It also checks that every report carries 1 as its
    // last argument.
    std::vector<std::string> reported() const {
        std::vector<std::string> out;
        for (const auto& c : host->callsTo("updateGoogleAchievement")) {
            EXPECT_EQ(std::get<int>(c.args.at(2)), 1);
            out.push_back(std::get<std::string>(c.args.at(1)));
        }
        return out;
    }
    // Effects started since the test began (only the achievement sound plays here).
    int soundsPlayed() const { return engine::AudioEngine::getInstance()->lastEffectId() - firstEffectId; }
    int firstEffectId = 0;
};

TEST_F(AchievementTest, ConfirmedMarksAreNotSentAgainAndSoundOnce) {
    googleSignedIn(true);
    zelk::LeaderBoard::updateScoreAchievement(1200);
    EXPECT_EQ(reported(), (std::vector<std::string>{"Highscore 500 achieved", "Highscore 1000 achieved"}));
    const auto calls = host->callsTo("updateGoogleAchievement");
    hostReports(std::get<int>(calls[0].args[0]), true);   // 500 confirmed
    hostReports(std::get<int>(calls[1].args[0]), false);  // 1000 refused
    EXPECT_EQ(zelk::unlockedAchievements, (std::set<int>{500}));
    EXPECT_EQ(soundsPlayed(), 1);

    host->clearCalls();
    // 1600 covers 500, 1000 and 1500. 500 is confirmed and left out, while the refused 1000 is
    // sent again.
    zelk::LeaderBoard::updateScoreAchievement(1600);
    EXPECT_EQ(reported(), (std::vector<std::string>{"Highscore 1000 achieved", "Highscore 1500 achieved"}));

    // Two reports of one mark in flight: only the first confirmation counts.
    host->clearCalls();
    zelk::unlockAchievement(2000);
    zelk::unlockAchievement(2000);
    const auto twice = host->callsTo("updateGoogleAchievement");
    ASSERT_EQ(twice.size(), 2u);
    hostReports(std::get<int>(twice[0].args[0]), true);
    hostReports(std::get<int>(twice[1].args[0]), true);
    // One sound for 500 and one for 2000; the second confirmation of 2000 adds none.
    EXPECT_EQ(soundsPlayed(), 2);
    EXPECT_TRUE(zelk::unlockedAchievements.count(2000));
}

TEST_F(AchievementTest, NothingIsReportedWithoutGoogleSignIn) {
    googleSignedIn(false);
    zelk::LeaderBoard::updateScoreAchievement(7500);
    zelk::LeaderBoard::uploadScoreIfPossible(7500);
    host->remove("isGoogleLogin", "()Z");  // a host without the method reads as signed out
    zelk::LeaderBoard::updateScoreAchievement(7500);
    zelk::LeaderBoard::uploadScoreIfPossible(7500);
    EXPECT_TRUE(host->callsTo("updateGoogleAchievement").empty());
    EXPECT_TRUE(host->callsTo("updateGoogleLeaderBoard").empty());
    // Each of the four calls above asks isGoogleLogin once and stops there; the question is
    // recorded even when the method is gone.
    EXPECT_EQ(host->calls().size(), 4u);  // only the sign-in questions
}

TEST_F(AchievementTest, UploadPostsTheScoreToTheBoard) {
    googleSignedIn(true);
    hostHas("updateGoogleLeaderBoard", "(ILjava/lang/String;J)V");
    hostHas("showGoogleLeaderBoard", "(Ljava/lang/String;)V");
    zelk::LeaderBoard::uploadScoreIfPossible(7500);
    const auto calls = host->callsTo("updateGoogleLeaderBoard");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args,
              (std::vector<HostValue>{ZelkSDK::googleCallbackId_, "全球排行", std::int64_t{7500}}));
    // The answer also removes the request's listener, which leaves googleCallbacks_ empty.
    hostReports(ZelkSDK::googleCallbackId_, true);
    EXPECT_TRUE(host->callsTo("showGoogleLeaderBoard").empty()) << "this upload's listener does nothing";
    EXPECT_TRUE(ZelkSDK::googleCallbacks_.empty());
}
