#pragma once
// Small free-standing helpers used across the game.

#include <string>
#include <vector>

class Tools {
public:
    // 0 .. n-1 from the C generator (seeded once at launch); 0 when n is 0.
    static int getRandomInt(int n);

    // Pieces of `text` between occurrences of `delimiter`. The delimiter is appended to the
    // caller's text first, so a trailing delimiter yields one more (empty) piece.
    static std::vector<std::string> split(std::string& text, std::string delimiter);
    static std::vector<int> splitToIntArray(std::string& text, std::string delimiter);

    // Percent-encoding for request bodies: unreserved bytes kept, space as '+'.
    static std::string urlEncode(const std::string& s);

    // Day marker under "veryverygood" + name: true when it already holds today's local
    // midnight; otherwise stores it (when `update`) and returns false.
    static bool isToday(const char* name, bool update);
};

// MD5 digest (RFC 1321) as 32 lowercase hex digits.
std::string md5(std::string s);
