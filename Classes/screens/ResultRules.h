#pragma once
// Decisions of the result screen, over plain values: the count-up, the top-score list, the
// automatic rate dialog and the ranking button's daily red dot.

#include <array>
#include <cstdint>

namespace result_rules {

// Count-up increment per frame: 1 below 160 points, otherwise a 80th of the score.
int countUpStep(int score);

// One frame of the best score's climb: at most 5 a frame, never past the best score.
int nextShownBest(int shownBest, int highScore);

// One frame of the score's count-up. Returns true on the frame it reaches the score (the
// shown value is then exactly the score).
bool advanceShownScore(int& shownScore, int score, int step);

// The top-score list keeps the newest record first: a best score above the first entry goes in
// front and the last entry drops out; anything else leaves the list alone.
void recordTopScore(std::array<int, 6>& scoreTop, int highScore);

// What needRate() decides from the stored values. `firstWinToday` is the outcome of the day
// marker check (the marker has been set by then).
struct RateAsk {
    bool rated = false;         // prefix + "rated"
    bool topRating = false;     // "RATE_SCORE_5"
    int popupCount = 0;         // prefix + "rated_popup_count"
    int todayWins = 0;          // "todayWinTimes"
};
struct RateAnswer {
    bool open = false;
    bool countChanged = false;  // prefix + "rated_popup_count" is to be written
    int popupCount = 0;
    bool winsChanged = false;   // "todayWinTimes" is to be written
    int todayWins = 0;
};
// `sameDay` is called only when the stored values do not already rule the dialog out, and
// reports whether a round already finished today (marking today as a side effect).
template <class SameDayCheck>
RateAnswer decideRate(const RateAsk& ask, SameDayCheck&& sameDay) {
    RateAnswer answer;
    if (ask.rated || ask.topRating) return answer;
    if (ask.popupCount >= 3000) return answer;
    int wins = ask.todayWins;
    if (!sameDay()) {
        wins = 1;
    } else if (wins == 1) {
        answer.open = true;
        answer.countChanged = true;
        answer.popupCount = ask.popupCount + 1;
        wins = 2;
    } else {
        wins = wins + 1;
    }
    answer.winsChanged = true;
    answer.todayWins = wins;
    return answer;
}

// The red dot's day stamp: today's UTC calendar date at 00:00:00 read as a local time, in
// seconds since the epoch (truncated to 32 bits like the stored value).
std::int32_t redDotDayStamp(std::int64_t nowUnix);

}  // namespace result_rules
