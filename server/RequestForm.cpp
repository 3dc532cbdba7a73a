/*
 * Checks a request's parameters against a table of rules and copies the accepted values into a
 * map. readForm() takes the rules in order and stops at the first one broken, so the error names a
 * single parameter. For each rule it tests presence, then length, then content through fits(),
 * which hands text to plainText().
 */
#include "RequestForm.h"

namespace pbserver {
namespace {

using Kind = ParamRule::Kind;

// Well-formed UTF-8 without control characters: both databases store it as text alike.
bool plainText(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7f) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the number of bytes that follow. Zero marks a byte that cannot start
        // a character: a stray continuation byte, 0xc0, 0xc1 or anything above 0xf4.
        const size_t extra = c >= 0xc2 && c <= 0xdf ? 1 : c >= 0xe0 && c <= 0xef ? 2 : c >= 0xf0 && c <= 0xf4 ? 3 : 0;
        // Refuses a character cut off by the end, so the reads below stay inside the string: a
        // three-byte lead at index 4 of 6 bytes gives 4 + 2 > 5.
        if (extra == 0 || i + extra > s.size() - 1) return false;
        const auto second = static_cast<unsigned char>(s[i + 1]);
        // no overlong forms, no surrogates, nothing past U+10FFFF
        if ((c == 0xe0 && second < 0xa0) || (c == 0xed && second >= 0xa0) || (c == 0xf0 && second < 0x90) ||
            (c == 0xf4 && second >= 0x90))
            return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

// An empty value fits every kind; readForm() refuses it separately where the rule demands content.
bool fits(const std::string& v, Kind kind) {
    switch (kind) {
        case Kind::Digits:
            for (char c : v)
                if (c < '0' || c > '9') return false;
            return true;
        case Kind::Hex:
            for (char c : v)
                if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
            return true;
        case Kind::Text:
            return plainText(v);
    }
    return false;
}

}  // namespace

const std::vector<ParamRule>& playerIdForm() {
    static const std::vector<ParamRule> form = {
        {"app_id", 64}, {"uuid", 128}, {"plat", 32}, {"plat_id", 256},
    };
    return form;
}

// Eighteen digits stay below 2^63, so a user_id that passes also fits the bigint cast in the
// PostgreSQL statements.
const std::vector<ParamRule>& commitForm() {
    static const std::vector<ParamRule> form = {
        {"app_id", 64},
        {"uuid", 128},
        {"user_id", 18, Kind::Digits, false},
        {"stamp", 12, Kind::Digits, false},
        {"token", 32, Kind::Hex, false},
        {"rk", 64, Kind::Text, false},
        {"rv", 6144},
    };
    return form;
}

FormResult readForm(const Params& params, const std::vector<ParamRule>& form) {
    FormResult out;
    for (const ParamRule& rule : form) {
        const std::string* found = nullptr;
        // The scan goes on after a match, because a repeated name must be refused rather than
        // settled by arrival order.
        for (const auto& [k, v] : params) {
            if (k != rule.name) continue;
            if (found) {
                out.error = std::string("parameter ") + rule.name + " given twice";
                return out;
            }
            found = &v;
        }
        if (!found) {
            out.error = std::string("missing parameter ") + rule.name;
            return out;
        }
        // Lengths count bytes, not characters.
        if (found->size() > rule.maxLength) {
            out.error = std::string("parameter ") + rule.name + " too long";
            return out;
        }
        if ((!rule.mayBeEmpty && found->empty()) || !fits(*found, rule.kind)) {
            out.error = std::string("bad parameter ") + rule.name;
            return out;
        }
        // Values accepted before a later rule fails remain in the map, so callers must look at
        // error first.
        out.values[rule.name] = *found;
    }
    return out;
}

}  // namespace pbserver
