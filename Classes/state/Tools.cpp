/*
 * Helpers for random picks, text splitting, encoding and once-a-day checks. The integer split runs
 * on the string split, so it too leaves the caller's text longer by the delimiter. A day check
 * compares a stored local midnight with today's.
 */
#include "state/Tools.h"

#include <cstdint>
#include <cstdlib>

#include "state/Encoding.h"
#include "state/GameClock.h"
#include "state/Settings.h"

int Tools::getRandomInt(int n) {
    // rand() scaled by 2^-31 into [0, 1), then truncated: RAND_MAX is 2^31 - 1 here.
    const double r = static_cast<double>(std::rand()) / 2147483648.0;
    // r stays below 1, so n itself is out of reach: 0.75 with n 5 gives 3.75, cut to 3.
    return static_cast<int>(r * n);
}

std::vector<std::string> Tools::split(std::string& text, std::string delimiter) {
    std::vector<std::string> pieces;
    if (delimiter.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    // Closes the last piece, so the loop needs no tail case: "1_2" becomes "1_2_" and gives "1"
    // and "2"; empty text gives one empty piece.
    text += delimiter;
    std::string::size_type pos = 0;
    while (pos < text.size()) {
        const auto next = text.find(delimiter, pos);
        if (next == std::string::npos) {
            break;
        }
        pieces.push_back(text.substr(pos, next - pos));
        pos = next + delimiter.size();
    }
    return pieces;
}

std::vector<int> Tools::splitToIntArray(std::string& text, std::string delimiter) {
    std::vector<int> values;
    for (const auto& piece : split(text, std::move(delimiter))) {
        // atoi reads an empty or non-numeric piece as 0, so positions still match the text.
        values.push_back(std::atoi(piece.c_str()));
    }
    return values;
}

std::string Tools::urlEncode(const std::string& s) { return encoding::urlEncode(s); }

bool Tools::isToday(const char* name, bool update) {
    const std::string key = std::string("veryverygood") + name;
    const int midnight = static_cast<int>(static_cast<int64_t>(GameClock::localMidnight()));
    // Equality, not order: a stored midnight from a later day also counts as not today.
    if (Settings::getInt(key, 0) == midnight) {
        return true;
    }
    if (update) {
        Settings::setInt(key, midnight);
    }
    return false;
}

std::string md5(std::string s) { return encoding::md5Hex(s); }
