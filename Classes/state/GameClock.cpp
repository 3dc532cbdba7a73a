#include "state/GameClock.h"

#include "state/EngineGlue.h"

int64_t GameClock::now() { return glue::now(); }

std::tm GameClock::localTime() { return glue::localTime(); }

int64_t GameClock::localMidnight() {
    std::tm t = glue::localTime();
    t.tm_hour = 0;
    t.tm_min = 0;
    t.tm_sec = 0;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}
