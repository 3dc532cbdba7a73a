/*
 * Works out the result screen's numbers from plain values, apart from the day stamp, which also
 * depends on the local time zone.
 */
#include "screens/ResultRules.h"

#include <algorithm>
#include <ctime>

namespace result_rules {

int countUpStep(int score) { return score < 160 ? 1 : score / 80; }

int nextShownBest(int shownBest, int highScore) { return std::min(highScore, shownBest + 5); }

bool advanceShownScore(int& shownScore, int score, int step) {
    if (shownScore >= score) return false;
    shownScore += step;
    if (shownScore >= score) {
        shownScore = score;
        return true;
    }
    return false;
}

void recordTopScore(std::array<int, 6>& scoreTop, int highScore) {
    if (highScore <= scoreTop[0]) return;
    // The ranges overlap, so copying runs from the back; a forward copy would spread the first
    // entry over the list.
    std::copy_backward(scoreTop.begin(), scoreTop.end() - 1, scoreTop.end());
    scoreTop[0] = highScore;
}

std::int32_t redDotDayStamp(std::int64_t nowUnix) {
    std::time_t now = static_cast<std::time_t>(nowUnix);
    std::tm utc{};
    gmtime_r(&now, &utc);
    utc.tm_hour = 0;
    utc.tm_min = 0;
    utc.tm_sec = 0;
    // A negative flag lets mktime() decide whether daylight saving applies.
    utc.tm_isdst = -1;
    return static_cast<std::int32_t>(std::mktime(&utc));
}

}  // namespace result_rules
