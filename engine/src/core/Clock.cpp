/*
 * Tells the time from the system clock or from a value set by hand, and converts between Unix
 * seconds and local calendar fields. The manual time and an optional UTC offset sit in one state
 * behind a mutex. After set(), time moves only through advance() or another set(), until
 * useSystemTime() returns to the system clock; the offset is independent of that switch.
 */
#include "engine/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

struct ClockState {
    std::mutex mutex;
    bool set = false;
    double value = 0.0;
    double advanced = 0.0;  // kept apart: small steps added to a large value lose precision
    std::optional<int> utcOffset;
};

ClockState& state() {
    static ClockState* s = new ClockState();  // read by host threads until the very end
    return *s;
}

double systemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1. The weekday
// stays 0 for Sunday and the day of the year stays 0 for January 1.
LocalDateTime fromTm(const std::tm& tm) {
    LocalDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.weekday = tm.tm_wday;
    t.yearDay = tm.tm_yday;
    return t;
}

}  // namespace

std::tm toTm(const LocalDateTime& local) {
    std::tm out{};
    out.tm_year = local.year - 1900;
    out.tm_mon = local.month - 1;
    out.tm_mday = local.day;
    out.tm_hour = local.hour;
    out.tm_min = local.minute;
    out.tm_sec = local.second;
    out.tm_wday = local.weekday;
    out.tm_yday = local.yearDay;
    out.tm_isdst = -1;
    return out;
}

double Clock::nowPrecise() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.set ? s.value + s.advanced : systemNow();
}

std::int64_t Clock::now() {
    // frame steps are floats: sixty of 1/60 must make a whole second
    double t = nowPrecise() + 1e-6;
    std::int64_t whole = static_cast<std::int64_t>(t);
    // The cast cuts toward zero, so a negative fraction needs one less to round down: -1.5 is cut
    // to -1 and becomes -2.
    return (t < 0 && static_cast<double>(whole) != t) ? whole - 1 : whole;
}

LocalDateTime Clock::localTime() {
    return localTimeAt(now());
}

LocalDateTime Clock::localTimeAt(std::int64_t unixSeconds) {
    // Copied out under the lock, so the conversion itself runs without holding it.
    std::optional<int> offset;
    {
        ClockState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        offset = s.utcOffset;
    }
    std::tm tm{};
    if (offset) {
        // Reading the shifted time as UTC yields the local fields: second 0 with an offset of 3600
        // shows 01:00.
        std::time_t shifted = static_cast<std::time_t>(unixSeconds + *offset);
        gmtime_r(&shifted, &tm);
    } else {
        std::time_t t = static_cast<std::time_t>(unixSeconds);
        localtime_r(&t, &tm);
    }
    return fromTm(tm);
}

std::int64_t Clock::unixTimeOf(const LocalDateTime& local) {
    std::optional<int> offset;
    {
        ClockState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        offset = s.utcOffset;
    }
    std::tm tm = toTm(local);
    // The reverse of localTimeAt(): the fields are read as UTC and the offset is taken off, so
    // 01:00 at 3600 gives 0 again.
    if (offset) return static_cast<std::int64_t>(timegm(&tm)) - *offset;
    // tm_isdst -1 lets the zone's rules say whether summer time applies
    return static_cast<std::int64_t>(mktime(&tm));
}

void Clock::set(double unixSeconds) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.set = true;
    s.value = unixSeconds;
    // Earlier steps must not carry over into the new time.
    s.advanced = 0.0;
}

void Clock::advance(double seconds) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.set) s.advanced += seconds;
}

void Clock::useSystemTime() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The old value and steps may stay behind, since set() overwrites both before they are read
    // again.
    s.set = false;
}

bool Clock::isSet() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.set;
}

// An empty optional goes back to the time zone of the host.
void Clock::setUtcOffset(std::optional<int> secondsEast) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.utcOffset = secondsEast;
}

}  // namespace engine
