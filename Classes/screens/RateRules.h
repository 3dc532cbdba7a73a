#pragma once
// Decisions of the rate dialog over plain values.

#include <string>

namespace rate_rules {

// The star a "Star_off" button stands for: the number after "Star_" in its parent's name (at
// most 8 characters of the name are read; anything that is not a number gives 0).
int starNumberFromName(const std::string& parentName);

// Below four chosen stars the player is thanked and sent to the feedback form; otherwise to
// the store's rating page. The submit button asks for all five.
inline bool starChoiceWantsFeedback(int stars) { return stars < 4; }
inline bool submitWantsFeedback(int stars) { return stars < 5; }

// The attract animation: two rounds of { 0.5 s; five stars lit 0.15 s apart; 0.5 s; all off }.
constexpr float kAttractPause = 0.5f;
constexpr float kAttractStarStep = 0.15f;
constexpr int kStars = 5;
constexpr float attractDuration() { return 2 * (kAttractPause + kStars * kAttractStarStep + kAttractPause); }

// The star the attract animation lights after `index` (1..5, then 1 again).
inline int nextLightIndex(int index) { return index >= kStars ? 1 : index + 1; }

}  // namespace rate_rules
