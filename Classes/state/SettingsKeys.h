#pragma once
// Every key the game keeps in the settings store. Keys marked "prefix +" start with the host's
// key prefix (HostConfig::prefixedKey); "day marker" keys are kept by Tools::isToday under
// "veryverygood" + name, so the name given here is the one to pass to it.

namespace SettingsKeys {

// prefix + ...
inline constexpr const char* kLaunchTimes = "launch_times";            // int, 0
inline constexpr const char* kRated = "rated";                         // bool, false
inline constexpr const char* kRatedPopupCount = "rated_popup_count";   // int, 0
// The prefix alone (bool, false): the new-version notice was shown for this build.

inline constexpr const char* kRateScore5 = "RATE_SCORE_5";             // bool, false
inline constexpr const char* kTodayWinTimes = "todayWinTimes";         // int, 0
inline constexpr const char* kLastWinTimeDay = "last_win_time";        // day marker
inline constexpr const char* kLastHighScoreWin = "_LAST_H_S_WIN_";     // int, 0
inline constexpr const char* kYesterday = "yesterday";                 // int, 0
inline constexpr const char* kRestartTime = "RE_START_TIME";           // int, 0
inline constexpr const char* kRestartTimeTodayDay = "RE_START_TIME_TODAY";  // day marker
inline constexpr const char* kStartTime = "START_TIME";                // int, 0
inline constexpr const char* kNewUser = "NEW_USER";                    // int, -1
inline constexpr const char* kLastMainPlayTimes = "LAST_MAIN_PLAY_TIMEs";   // int, 0
inline constexpr const char* kLastMainPlayTimeDay = "LAST_MAIN_PLAY_TIME";  // day marker
inline constexpr const char* kCollectedCount = "_COLLECTED_COUNT_";              // int, 0
inline constexpr const char* kCollectedItemCount = "_COLLECTED_ITEM_COUNT_";     // int, 0
inline constexpr const char* kCollectedRefreshCount = "_COLLECTED_REFRESH_COUNT_";  // int, 0
inline constexpr const char* kDiamondCollectedCount = "_DIAMOND_COLLECTED_COUNT_";  // int, 0
inline constexpr const char* kMainGiftDay = "_MAIN_GIFT_";             // day marker
inline constexpr const char* kQuestMaster = "QUEST_MASTER";            // int, quest offset
inline constexpr const char* kPlayMusic = "m_bPlayMusic";              // bool, true
inline constexpr const char* kResClass = "__res_class__";              // string
inline constexpr const char* kResLang = "__res_lang__";                // string

// Prefix of the day-marker keys.
inline constexpr const char* kDayMarkerPrefix = "veryverygood";

}  // namespace SettingsKeys
