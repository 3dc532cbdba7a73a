/*
 * Checks the arithmetic of the result screen and the rate dialog as plain functions, with no scene
 * or host. The count-up tests call the step functions in a loop, as one frame after another would.
 * The rate tests hand decideRate a state and a callback for the day marker, then copy back the
 * fields it reports as changed, so the caller holds all state between rounds. The day stamp test
 * depends on the process time zone, which it sets and then puts back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "screens/RateRules.h"
#include "screens/ResultRules.h"

using namespace result_rules;

// The pairs sit on both sides of each change and fit score / 80 rounded down, with a minimum of 1:
// 8079 still gives 100, 8080 gives 101, and 0 gives 1 so the count can move.
TEST(ResultCountUp, StepFollowsTheScore) {
    struct Case { int score, step; };
    for (Case c : {Case{0, 1}, Case{159, 1}, Case{160, 2}, Case{8000, 100}, Case{8079, 100}, Case{8080, 101}}) {
        EXPECT_EQ(countUpStep(c.score), c.step) << c.score;
    }
}

TEST(ResultCountUp, LandsExactlyOnTheScoreOnce) {
    const int score = 8050;  // step 100: the last step overshoots and is clipped
    int shown = 0, frames = 0, arrivals = 0;
    // The bound of 200 ends the loop even if the shown value never meets the score.
    while (frames < 200) {
        ++frames;
        if (advanceShownScore(shown, score, countUpStep(score))) ++arrivals;
        if (shown == score) break;
    }
    EXPECT_EQ(shown, score);
    // 80 frames of 100 reach 8000; the 81st adds only the remaining 50.
    EXPECT_EQ(frames, 81);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(advanceShownScore(shown, score, 100));  // nothing more once there
    EXPECT_EQ(shown, score);
}

TEST(ResultCountUp, SmallScoreCountsOnePerFrame) {
    int shown = 0;
    for (int frame = 1; frame <= 42; ++frame) {
        bool done = advanceShownScore(shown, 42, countUpStep(42));
        EXPECT_EQ(shown, frame);
        EXPECT_EQ(done, frame == 42);
    }
}

TEST(ResultCountUp, BestClimbsByFiveUpToTheBest) {
    EXPECT_EQ(nextShownBest(100, 112), 105);
    // 110 + 5 would be 115, so the value stops at the best, 112.
    EXPECT_EQ(nextShownBest(110, 112), 112);
    EXPECT_EQ(nextShownBest(112, 112), 112);
}

TEST(ResultTopScores, NewRecordGoesInFrontOnly) {
    std::array<int, 6> top{500, 400, 300, 200, 100, 50};
    recordTopScore(top, 500);  // equal to the first entry: unchanged
    EXPECT_EQ(top, (std::array<int, 6>{500, 400, 300, 200, 100, 50}));
    recordTopScore(top, 450);  // not a record
    EXPECT_EQ(top, (std::array<int, 6>{500, 400, 300, 200, 100, 50}));
    // Every entry moves down one place and the last, 50, drops out.
    recordTopScore(top, 900);
    EXPECT_EQ(top, (std::array<int, 6>{900, 500, 400, 300, 200, 100}));
}

TEST(ResultRate, OpensOnTheSecondFinishedRoundOfADayOnly) {
    // Three rounds on one day, then the first round of the next day.
    RateAsk ask;
    bool markedToday = false;
    // Reports whether the day was already marked and marks it in the same call, so the first call
    // of a day gives false and later ones true.
    auto sameDay = [&] {
        bool was = markedToday;
        markedToday = true;
        return was;
    };
    std::vector<bool> opened;
    for (int round = 0; round < 3; ++round) {
        RateAnswer a = decideRate(ask, sameDay);
        opened.push_back(a.open);
        // The answer's values count only when their flag is set; otherwise the old ones stay.
        if (a.countChanged) ask.popupCount = a.popupCount;
        if (a.winsChanged) ask.todayWins = a.todayWins;
    }
    EXPECT_EQ(opened, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(ask.popupCount, 1);
    EXPECT_EQ(ask.todayWins, 3);

    markedToday = false;  // midnight
    RateAnswer next = decideRate(ask, sameDay);
    EXPECT_FALSE(next.open);
    // The count restarts at 1 instead of going on from 3 to 4.
    EXPECT_EQ(next.todayWins, 1);
}

TEST(ResultRate, RatedPlayersAndTheCapNeverSeeIt) {
    int dayChecks = 0;
    auto sameDay = [&] { ++dayChecks; return true; };
    // Each case has one reason to refuse. The last field is one win already today, which would
    // otherwise open the dialog, as the 2999 case below shows.
    for (RateAsk ask : {RateAsk{true, false, 0, 1}, RateAsk{false, true, 0, 1}, RateAsk{false, false, 3000, 1}}) {
        RateAnswer a = decideRate(ask, sameDay);
        EXPECT_FALSE(a.open);
        EXPECT_FALSE(a.winsChanged);
        EXPECT_FALSE(a.countChanged);
    }
    EXPECT_EQ(dayChecks, 0);  // ruled out before the day marker is touched
    RateAnswer under = decideRate(RateAsk{false, false, 2999, 1}, sameDay);
    EXPECT_TRUE(under.open);
    EXPECT_EQ(under.popupCount, 3000);
}

TEST(ResultRedDot, DayStampIsTheUtcDateAtLocalMidnight) {
    const char* oldTz = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv; oldTz itself still tells
    // whether TZ was set at all.
    std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "JST-9", 1);  // UTC+9, no daylight saving
    tzset();
    // 2026-03-10 20:30 UTC is already 11 March in Tokyo; the stamp still takes the UTC date.
    const std::int64_t now = 1773174600;
    std::int32_t stamp = redDotDayStamp(now);
    std::int32_t later = redDotDayStamp(now + 3 * 3600);  // 23:30 UTC, same UTC day
    std::int32_t nextDay = redDotDayStamp(now + 4 * 3600);  // 00:30 UTC next day
    EXPECT_EQ(stamp, 1773068400);  // 2026-03-10 00:00 Tokyo time
    EXPECT_EQ(later, stamp);
    EXPECT_EQ(nextDay, stamp + 86400);
    if (oldTz) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
}

TEST(RateRules, StarNumberFromTheParentName) {
    struct Case { const char* name; int stars; };
    // At most three digits are read, so 123456 gives 123; 0 means no number was found.
    for (Case c : {Case{"Star_1", 1}, Case{"Star_5", 5}, Case{"Star_x", 0}, Case{"Star_", 0}, Case{"Sta_3", 0},
                   Case{"Star_123456", 123}}) {
        EXPECT_EQ(rate_rules::starNumberFromName(c.name), c.stars) << c.name;
    }
}

TEST(RateRules, FeedbackThresholdsAndAttract) {
    // Four stars fall differently in the two steps: choosing them asks for no feedback, submitting
    // them does.
    EXPECT_TRUE(rate_rules::starChoiceWantsFeedback(3));
    EXPECT_FALSE(rate_rules::starChoiceWantsFeedback(4));
    EXPECT_TRUE(rate_rules::submitWantsFeedback(4));
    EXPECT_FALSE(rate_rules::submitWantsFeedback(5));
    EXPECT_FLOAT_EQ(rate_rules::attractDuration(), 3.5f);
    // The index wraps from 5 to 1, never to 0.
    EXPECT_EQ(rate_rules::nextLightIndex(5), 1);
    EXPECT_EQ(rate_rules::nextLightIndex(2), 3);
}
