#include "state/GameClock.h"

#include "state/EngineGlue.h"

int64_t GameClock::now() { return glue::now(); }

std::tm GameClock::localTime() { return glue::localTime(); }

int64_t GameClock::localMidnight() {
    // back from now by the time of day, in the clock's own zone
    const std::tm t = glue::localTime();
    return glue::now() - (t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec);
}
