/*
 * Records the time and counts the day's calls: when Tools::isToday accepts the stored day the
 * saved count grows by one, otherwise it restarts, giving 0, 1, 2.
 */
#include "state/DayCounters.h"

#include "state/GameClock.h"
#include "state/Settings.h"
#include "state/SettingsKeys.h"
#include "state/Tools.h"

int policyStartTime = 0;
int todayPlayTimes = 0;

void checkTodayPlayTimes() {
    policyStartTime = static_cast<int>(GameClock::now());
    if (Tools::isToday(SettingsKeys::kLastMainPlayTimeDay, true)) {
        todayPlayTimes = Settings::getInt(SettingsKeys::kLastMainPlayTimes, 0) + 1;
    } else {
        todayPlayTimes = 0;
    }
    Settings::setInt(SettingsKeys::kLastMainPlayTimes, todayPlayTimes);
}
