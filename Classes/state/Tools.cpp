#include "state/Tools.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "state/GameClock.h"
#include "state/Settings.h"

int Tools::getRandomInt(int n) {
    // rand() scaled by 2^-31 into [0, 1), then truncated: RAND_MAX is 2^31 - 1 here.
    const double r = static_cast<double>(std::rand()) / 2147483648.0;
    return static_cast<int>(r * n);
}

std::vector<std::string> Tools::split(std::string& text, std::string delimiter) {
    std::vector<std::string> pieces;
    if (delimiter.empty()) {
        pieces.push_back(text);
        return pieces;
    }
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
        values.push_back(std::atoi(piece.c_str()));
    }
    return values;
}

std::string Tools::urlEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size() * 3);
    for (unsigned char c : s) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool Tools::isToday(const char* name, bool update) {
    const std::string key = std::string("veryverygood") + name;
    const int midnight = static_cast<int>(static_cast<int64_t>(GameClock::localMidnight()));
    if (Settings::getInt(key, 0) == midnight) {
        return true;
    }
    if (update) {
        Settings::setInt(key, midnight);
    }
    return false;
}

namespace {

struct Md5 {
    uint32_t a0 = 0x67452301, b0 = 0xefcdab89, c0 = 0x98badcfe, d0 = 0x10325476;

    static uint32_t rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

    void block(const unsigned char* p) {
        static const uint32_t K[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
            0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
            0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
            0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
            0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
            0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
            0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
            0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
            0xeb86d391};
        static const int S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        uint32_t m[16];
        for (int i = 0; i < 16; ++i) {
            m[i] = uint32_t(p[i * 4]) | uint32_t(p[i * 4 + 1]) << 8 | uint32_t(p[i * 4 + 2]) << 16 |
                   uint32_t(p[i * 4 + 3]) << 24;
        }
        uint32_t a = a0, b = b0, c = c0, d = d0;
        for (int i = 0; i < 64; ++i) {
            uint32_t f;
            int g;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            f += a + K[i] + m[g];
            a = d;
            d = c;
            c = b;
            b += rotl(f, S[i]);
        }
        a0 += a;
        b0 += b;
        c0 += c;
        d0 += d;
    }
};

}  // namespace

std::string md5(std::string s) {
    Md5 h;
    const uint64_t bitLength = static_cast<uint64_t>(s.size()) * 8;
    s += static_cast<char>(0x80);
    while (s.size() % 64 != 56) {
        s += '\0';
    }
    for (int i = 0; i < 8; ++i) {
        s += static_cast<char>((bitLength >> (8 * i)) & 0xff);
    }
    for (size_t off = 0; off < s.size(); off += 64) {
        h.block(reinterpret_cast<const unsigned char*>(s.data() + off));
    }
    char out[33];
    const uint32_t words[4] = {h.a0, h.b0, h.c0, h.d0};
    for (int w = 0; w < 4; ++w) {
        for (int i = 0; i < 4; ++i) {
            std::snprintf(out + w * 8 + i * 2, 3, "%02x", (words[w] >> (8 * i)) & 0xff);
        }
    }
    return std::string(out, 32);
}
