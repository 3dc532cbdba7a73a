// The settable clock and the captured debug log.
#include <gtest/gtest.h>

#include <thread>

#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

// Local time is the set instant plus the UTC offset. The hour reads 13 before an offset is given,
// so this test relies on the harness starting with an offset of zero.
TEST(Clock, SetClockGivesUnixTimeAndLocalDate) {
    Harness h;
    Clock::set(1767225600.0 + 86400 * 31 + 3600 * 13 + 61);  // 2026-02-01 13:01:01 UTC
    EXPECT_EQ(Clock::now(), 1767225600 + 86400 * 31 + 3600 * 13 + 61);
    LocalDateTime t = Clock::localTime();
    EXPECT_EQ(t.year, 2026);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 13);
    EXPECT_EQ(t.minute, 1);
    EXPECT_EQ(t.second, 1);
    EXPECT_EQ(t.weekday, 0);  // a Sunday
    // 13:01:01 less 14 hours is 23:01:01 on the previous day, so one offset crosses both a day and
    // a month boundary.
    Clock::setUtcOffset(-14 * 3600);
    EXPECT_EQ(Clock::localTime().day, 31);  // still January 31st there
    EXPECT_EQ(Clock::localTime().month, 1);
    // Two half seconds must add up to one whole second. A clock that dropped the fraction on each
    // call would not move at all.
    Clock::advance(0.5);
    Clock::advance(0.5);
    EXPECT_EQ(Clock::now(), 1767225600 + 86400 * 31 + 3600 * 13 + 62);
}

TEST(Clock, SystemTimeWhenNotSet) {
    // There is no harness in this test, so it selects system time itself instead of relying on
    // what an earlier test left behind.
    Clock::useSystemTime();
    // Sampled before Clock::now(), so it is a lower bound. The five seconds allowed above it
    // absorb a slow machine.
    std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
    std::int64_t now = Clock::now();
    EXPECT_FALSE(Clock::isSet());
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 5);
}

TEST(Log, OneLinePerMessageCapturedFromAnyThread) {
    LogCapture capture;
    log("========>EnterBack");
    // This message ends in a newline and the one before it does not, yet both are captured as one
    // line without it.
    log("json file is not find [%s]\n", "data/x.json");
    logTag("main", "entry %d", 1);
    // Joining before the lines are read makes sure the message has arrived, and fixes its place as
    // the last of the four.
    std::thread([] { log("from a thread"); }).join();
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"========>EnterBack", "json file is not find [data/x.json]",
                                        "entry 1", "from a thread"}));
    // lines() leaves the tag out, while taggedLines() puts it in front at the same index.
    EXPECT_EQ(capture.taggedLines()[2], "main: entry 1");
    EXPECT_TRUE(capture.contains("not find"));
    capture.clear();
    EXPECT_TRUE(capture.lines().empty());
}

// Captures nest by scope: the inner one takes the messages while it lives, and its destructor
// hands logging back. The outer capture therefore never sees "inner".
TEST(Log, NestedCaptureRestoresTheOuterOne) {
    LogCapture outer;
    {
        LogCapture inner;
        log("inner");
        EXPECT_TRUE(inner.contains("inner"));
    }
    log("outer");
    EXPECT_EQ(outer.lines(), std::vector<std::string>{"outer"});
}

}  // namespace
