#pragma once
// Wall-clock and local date/time, in one place so tests and the headless --clock option can
// set it. A set clock stands still except that the director advances it by each frame's dt,
// so timed game rules follow the frames deterministically.

#include <cstdint>
#include <ctime>
#include <optional>

namespace engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;  // 0 = Sunday
    int yearDay = 0;  // 0-365
};

// The C library's form of a local date and time (tm_isdst -1: not known).
std::tm toTm(const LocalDateTime& local);

class Clock {
public:
    // Seconds since the Unix epoch.
    static std::int64_t now();
    static double nowPrecise();
    static LocalDateTime localTime();
    static LocalDateTime localTimeAt(std::int64_t unixSeconds);
    // The moment a local date and time names, by the calendar of the clock's zone (so a
    // day that changes its clock is 23 or 25 hours long). Weekday and year day are not read.
    static std::int64_t unixTimeOf(const LocalDateTime& local);

    static void set(double unixSeconds);
    static void advance(double seconds);
    static void useSystemTime();
    static bool isSet();

    // Local time at a fixed offset from UTC (seconds east); nullopt uses the system's zone.
    static void setUtcOffset(std::optional<int> secondsEast);
};

}  // namespace engine
