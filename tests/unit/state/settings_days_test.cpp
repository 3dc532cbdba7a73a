/*
 * Checks the day, week and date helpers, the screen-shape tests, the settings key prefix and two
 * helpers that add effects to nodes. The clock tests pin the time with setNow, call a helper, then
 * read both its answer and the marker it stored, so result and side effect are checked together.
 * The device tests feed screen sizes and the prefix to the fixture's host as numbered
 * configuration items. Steps inside a test depend on their order, because a marker or counter
 * written by one call decides what the next call returns.
 */
#include <cstdlib>
#include <ctime>
#include <optional>

#include "StateFixture.h"
#include "state/DayCounters.h"
#include "state/HostConfig.h"
#include "state/Settings.h"
#include "state/SettingsKeys.h"
#include "state/Tools.h"
#include "state/uiTools.h"
#include "engine/Node.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/LayoutTimeline.h"

using statetest::StateTest;


using Days = StateTest;

TEST_F(Days, IsTodayMarksTheDayOnceAndTurnsOverAtMidnight) {
    setNow(localSeconds(2026, 12, 23, 15, 30));
    EXPECT_FALSE(Tools::isToday("LAST_MAIN_PLAY_TIME", false));
    // The stored key is the name with "veryverygood" in front. The default -7 can only come back
    // while the key is absent, which shows that asking with false leaves no trace.
    EXPECT_EQ(Settings::getInt("veryverygoodLAST_MAIN_PLAY_TIME", -7), -7) << "no write without update";
    // With true the call still answers for the state before its own write, so the first call of a
    // day is false even though it sets the marker.
    EXPECT_FALSE(Tools::isToday("LAST_MAIN_PLAY_TIME", true));
    // The marker is the local midnight of the day, not the moment of the call: a call at 15:30
    // stores 00:00 of the 23rd.
    EXPECT_EQ(Settings::getInt("veryverygoodLAST_MAIN_PLAY_TIME", 0),
              static_cast<int>(localSeconds(2026, 12, 23)));
    EXPECT_TRUE(Tools::isToday("LAST_MAIN_PLAY_TIME", true));
    setNow(localSeconds(2026, 12, 23, 23, 59, 59));
    EXPECT_TRUE(Tools::isToday("LAST_MAIN_PLAY_TIME", false));
    setNow(localSeconds(2026, 12, 24, 0, 0, 0));
    // One second later the stored midnight belongs to the previous day. This call reports false
    // and moves the marker to the 24th, which is why the next one is true.
    EXPECT_FALSE(Tools::isToday("LAST_MAIN_PLAY_TIME", true));
    EXPECT_TRUE(Tools::isToday("LAST_MAIN_PLAY_TIME", false));
    EXPECT_FALSE(Tools::isToday("_MAIN_GIFT_", false)) << "each name keeps its own marker";
}

TEST_F(Days, TodayPlayTimesCountsTheDaysEarlierStarts) {
    setNow(localSeconds(2026, 12, 22, 9));
    // The first start of a day counts as 0, so five starts leave the counter at 4.
    for (int i = 0; i < 5; ++i) checkTodayPlayTimes();
    EXPECT_EQ(todayPlayTimes, 4);

    // One second past midnight keeps the start time apart from the day marker: policyStartTime
    // must hold this exact second, not 00:00:00.
    const int64_t next = localSeconds(2026, 12, 23, 0, 0, 1);
    setNow(next);
    checkTodayPlayTimes();
    EXPECT_EQ(todayPlayTimes, 0) << "first start after midnight";
    EXPECT_EQ(policyStartTime, static_cast<int>(next));
    checkTodayPlayTimes();
    checkTodayPlayTimes();
    EXPECT_EQ(todayPlayTimes, 2) << "third start of the day";
    // The count is written to the settings as well as to the variable; -1 would show that the
    // write is missing.
    EXPECT_EQ(Settings::getInt(SettingsKeys::kLastMainPlayTimes, -1), 2);
}

// The system's zone for one test, put back afterwards.
class InZone {
public:
    // The old value is copied before setenv, since the pointer from getenv may not survive a
    // change of the environment. tzset makes the C library read TZ again, and clearing the fixed
    // offset lets the clock follow that zone.
    explicit InZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
        engine::Clock::setUtcOffset(std::nullopt);
    }
    // An empty optional means TZ was not set at all, which differs from being set to an empty
    // string, so it is removed rather than blanked. Being a destructor, this also runs when a
    // failed ASSERT leaves the test early. The clock goes back to offset 0, which the other day
    // tests count with.
    ~InZone() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        engine::Clock::setUtcOffset(0);
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(Days, ClockChangeDaysKeepOneMarkerAllDay) {
    InZone newYork("America/New_York");
    struct Case {
        const char* day;
        // localSeconds counts these as UTC, so New York's midnight is 05:00 in winter time and
        // 04:00 in summer time.
        int64_t midnight, beforeChange, afterChange;  // UTC
    };
    const std::vector<Case> cases = {
        // 00:00 EST; 01:30 EST, then 10:00 EDT
        {"2026-03-08", localSeconds(2026, 3, 8, 5), localSeconds(2026, 3, 8, 6, 30), localSeconds(2026, 3, 8, 14)},
        // 00:00 EDT; 01:30 EDT, then 10:00 EST
        {"2026-11-01", localSeconds(2026, 11, 1, 4), localSeconds(2026, 11, 1, 5, 30), localSeconds(2026, 11, 1, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        // A leftover count of 7 ensures that the 0 expected below comes from the turn of the day
        // and not from a missing key.
        Settings::setInt(SettingsKeys::kLastMainPlayTimes, 7);
        setNow(c.beforeChange);
        checkTodayPlayTimes();
        EXPECT_EQ(todayPlayTimes, 0);
        EXPECT_EQ(Settings::getInt("veryverygoodLAST_MAIN_PLAY_TIME", 0), static_cast<int>(c.midnight));
        // The offset now differs from the one in force at midnight. On 8 March, taking ten hours
        // off 10:00 EDT (14:00 UTC) would give 04:00 UTC, an hour before the real midnight at
        // 05:00, and the same day would look like a new one.
        setNow(c.afterChange);
        checkTodayPlayTimes();
        EXPECT_EQ(todayPlayTimes, 1) << "the second start of the same day";
        EXPECT_EQ(Settings::getInt("veryverygoodLAST_MAIN_PLAY_TIME", 0), static_cast<int>(c.midnight));
    }
    // the short day ends at the next local midnight
    setNow(localSeconds(2026, 3, 9, 3, 59, 59));  // 23:59:59 EDT on the 8th
    // 8 March lasts 23 hours, from 05:00 UTC to 04:00 UTC on the 9th. In its last second the
    // marker must still be that day's midnight; adding a fixed 24 hours would end the day an hour
    // late.
    EXPECT_FALSE(Tools::isToday("_MAIN_GIFT_", true));
    EXPECT_EQ(Settings::getInt("veryverygood_MAIN_GIFT_", 0), static_cast<int>(cases[0].midnight));
    setNow(localSeconds(2026, 3, 9, 4));  // 00:00 EDT on the 9th
    EXPECT_FALSE(Tools::isToday("_MAIN_GIFT_", true));
    EXPECT_EQ(Settings::getInt("veryverygood_MAIN_GIFT_", 0), static_cast<int>(localSeconds(2026, 3, 9, 4)));
}

TEST_F(Days, CurrentWeekFollowsTheFirstMondayRule) {
    struct Case {
        int y, m, d;
        const char* week;
    };
    // Weeks start on Monday and days before the year's first Monday fall in week 00. 15 February
    // 2024 is day 46 of a year that began on a Monday, so 45 / 7 = 6 full weeks have passed and it
    // lies in week 07.
    const std::vector<Case> cases = {
        {2024, 1, 1, "202401"},   // a Monday
        {2023, 1, 1, "202300"},   // a Sunday, before the first Monday
        {2023, 1, 2, "202301"},
        {2024, 2, 15, "202407"},
        {2026, 12, 31, "202652"},
    };
    for (const auto& c : cases) {
        setNow(localSeconds(c.y, c.m, c.d, 12));
        EXPECT_EQ(uiData::currentWeek(), c.week) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST_F(Days, LocalDateAndDayNumbers) {
    // One minute before midnight, so a date rounded up or taken from another zone would show the
    // 10th. Months count from 1.
    setNow(localSeconds(2026, 3, 9, 23, 59));
    const MyDate today = uiTools::getcurrTime();
    EXPECT_EQ(today.year, 2026);
    EXPECT_EQ(today.month, 3);
    EXPECT_EQ(today.day, 9);

    // Day numbers start at 0 on 0001-01-01, so the last day of year 1 is 364.
    EXPECT_EQ(uiTools::GetAbsDays({1, 1, 1}), 0);
    EXPECT_EQ(uiTools::GetAbsDays({1, 12, 31}), 364);
    EXPECT_EQ(uiTools::GetAbsDays({2, 1, 1}), 365);
    // From 28 February to 1 March is two days in a leap year and one otherwise. 1900 is divisible
    // by 100 but not by 400 and so has no 29 February, while 2000 has one.
    EXPECT_EQ(uiTools::GetAbsDays({2024, 3, 1}) - uiTools::GetAbsDays({2024, 2, 28}), 2);
    EXPECT_EQ(uiTools::GetAbsDays({1900, 3, 1}) - uiTools::GetAbsDays({1900, 2, 28}), 1);
    EXPECT_EQ(uiTools::GetAbsDays({2000, 3, 1}) - uiTools::GetAbsDays({2000, 2, 28}), 2);
    EXPECT_EQ(uiTools::GetAbsDays({2027, 1, 1}) - uiTools::GetAbsDays({2026, 1, 1}), 365);
    // 1970-01-01 is 719162 days after 0001-01-01
    EXPECT_EQ(uiTools::GetAbsDays({1970, 1, 1}), 719162);
}

TEST_F(Days, DeviceShapeByScreenRatio) {
    struct Case {
        const char* w;
        const char* h;
        bool pad, full, normal;
    };
    // The ratio is width divided by height, and at most one shape may match. The ranges leave
    // gaps: 0.5625 lies between the full-screen phone and the pad and matches none, and neither
    // may a screen of 0 by 0.
    const std::vector<Case> cases = {
        {"1080", "2160", false, true, false},   // 0.5
        {"1200", "1920", true, false, false},   // 0.625
        {"1536", "2048", false, false, true},   // 0.75
        {"1080", "1920", false, false, false},  // 0.5625
        {"900", "2000", false, false, false},   // 0.45 in single precision lies below 0.45
        {"0", "0", false, false, false},
    };
    for (const auto& c : cases) {
        // Items 4 and 5 carry the width and height as text. Both are replaced before the three
        // checks, so no case sees the size of the one before.
        host->config(4, c.w);
        host->config(5, c.h);
        EXPECT_EQ(uiTools::isandroidPad(), c.pad) << c.w << "x" << c.h;
        EXPECT_EQ(uiTools::isFullScreenPhone(), c.full) << c.w << "x" << c.h;
        EXPECT_EQ(uiTools::isandroidNormalPhone(), c.normal) << c.w << "x" << c.h;
    }
    EXPECT_TRUE(logged("====>a=1200,====>b=1920"));
}

TEST_F(Days, DeviceShapeWithoutTheHostMethodIsNone) {
    EXPECT_FALSE(uiTools::isandroidPad());
    EXPECT_FALSE(uiTools::isFullScreenPhone());
    EXPECT_FALSE(uiTools::isandroidNormalPhone());
}

// The prefix has three states: a literal "{}" when the host cannot answer, nothing when item 9 is
// empty, and otherwise the item's text put in front of the key as it stands.
TEST_F(Days, KeyPrefixComesFromConfigurationItem9) {
    EXPECT_EQ(HostConfig::prefixedKey(SettingsKeys::kLaunchTimes), "{}launch_times")
        << "the host lacks getConfig";
    host->config(9, "");
    EXPECT_EQ(HostConfig::prefixedKey(SettingsKeys::kLaunchTimes), "launch_times");
    host->config(9, "com.x.block_");
    EXPECT_EQ(HostConfig::prefixedKey(SettingsKeys::kRated), "com.x.block_rated");
    EXPECT_EQ(HostConfig::getConfig(6), "") << "an item the host answers with null";
}

TEST_F(Days, AbsentKeysReadAsTheirDefaults) {
    EXPECT_EQ(Settings::getInt(SettingsKeys::kNewUser, -1), -1);
    EXPECT_TRUE(Settings::getBool(SettingsKeys::kPlayMusic, true));
    EXPECT_EQ(Settings::getString(SettingsKeys::kResClass, "JEWEL"), "JEWEL");
    Settings::setInt(SettingsKeys::kStartTime, 1766451600);
    EXPECT_EQ(Settings::getInt(SettingsKeys::kStartTime, 0), 1766451600);
}

TEST_F(Days, ParticleEffectBesideANode) {
    engine::Node* parent = engine::Node::create();
    engine::Node* node = engine::Node::create();
    parent->addChild(node);
    node->setPosition({100, 200});
    // The effect becomes a sibling of the node, not its child, so its position is the node's plus
    // the offset in the parent's space: 100 + 10 and 200 - 20.
    uiTools::playPaticePosTo(node, "enginegame/slowdown.plist", {10, -20});
    ASSERT_EQ(parent->getChildren().size(), 2u);
    engine::Node* fx = parent->getChildren().back();
    EXPECT_EQ(fx->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(fx->getPosition().x, 110);
    EXPECT_FLOAT_EQ(fx->getPosition().y, 180);
    // The cast relies on the newest child being the particle system just added. Removing itself
    // when finished keeps played effects from piling up under the parent.
    EXPECT_TRUE(static_cast<engine::ParticleSystem*>(fx)->isAutoRemoveOnFinish());
    engine::Node* orphan = engine::Node::create();
    uiTools::playPaticePosTo(orphan, "enginegame/slowdown.plist", {0, 0});  // no parent: nothing
    EXPECT_TRUE(orphan->getChildren().empty());
    // A missing effect file must add no child, so the count stays at 2.
    uiTools::playPaticePosTo(node, "no-such.plist", {0, 0});
    EXPECT_EQ(parent->getChildren().size(), 2u);
}

TEST_F(Days, TimelineOfALayoutPlayedOrHeldAtALook) {
    engine::FileUtils::getInstance()->addSearchPath("res");
    engine::Node* node = engine::Node::create();
    // The type of the third argument picks the behaviour: an int holds the timeline still at that
    // look, a bool plays it and says whether it loops. Passing 1 for true would therefore freeze
    // the layout.
    engine::LayoutTimeline* held = uiTools::playTimeLineAni(node, "Node_Pic_Block.csb", 3);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->getCurrentFrame(), 15) << "look 3 is frame 15";
    EXPECT_FALSE(held->isPlaying());
    engine::LayoutTimeline* looping = uiTools::playTimeLineAni(node, "Node_Pic_Block.csb", true);
    ASSERT_NE(looping, nullptr);
    EXPECT_EQ(looping->getCurrentFrame(), 0);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_TRUE(looping->isLooping());
    EXPECT_EQ(uiTools::playTimeLineAni(node, "no-such-layout.csb", false), nullptr);
}
