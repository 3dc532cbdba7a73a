#include "state/GameClock.h"

#include "state/EngineGlue.h"

int64_t GameClock::now() { return glue::now(); }

std::tm GameClock::localTime() { return glue::localTime(); }

int64_t GameClock::localMidnight() {
    // from the calendar, not back by the time of day: that is an hour off on clock-change days
    return glue::localMidnight();
}
