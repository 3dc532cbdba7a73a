/*
 * Parses the quest assets into plain records and holds the arithmetic for progress, descriptions
 * and the choice of a reward. QuestMaster passes in the file texts and keeps the results;
 * chooseReward receives its random source from the caller. Bad input does not throw here: a broken
 * document yields empty results, and a missing or mistyped member falls back to a default.
 */
#include "puzzle/features/QuestRules.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "state/EngineGlue.h"

namespace features {

namespace {

constexpr size_t kDescriptionLimit = 127;

// A missing member, or one that is not an int, reads as 0.
int intMember(const rapidjson::Value& obj, const char* name) {
    auto it = obj.FindMember(name);
    if (it == obj.MemberEnd() || !it->value.IsInt()) return 0;
    return it->value.GetInt();
}

std::string stringMember(const rapidjson::Value& obj, const char* name) {
    auto it = obj.FindMember(name);
    if (it == obj.MemberEnd() || !it->value.IsString()) return {};
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

Reward rewardFrom(const rapidjson::Value& obj) {
    Reward r;
    auto it = obj.FindMember("reward");
    if (it == obj.MemberEnd() || !it->value.IsObject()) return r;
    const rapidjson::Value& v = it->value;
    r.block = intMember(v, "block");
    r.color = intMember(v, "color");
    auto w = v.FindMember("weight");
    if (w != v.MemberEnd() && w->value.IsNumber())
        r.weight = static_cast<float>(w->value.GetDouble() / 100.0);
    auto d = v.FindMember("diamond");
    if (d != v.MemberEnd() && d->value.IsArray()) {
        std::vector<int> cells;
        for (const auto& e : d->value.GetArray())
            if (e.IsInt()) cells.push_back(e.GetInt());
        r.diamondMask = diamondMaskFrom(cells);
    }
    return r;
}

// Cut to at most `limit` bytes without splitting a UTF-8 sequence.
std::string clip(std::string s, size_t limit) {
    if (s.size() <= limit) return s;
    // s[end] is the first byte to be dropped. If it continues a sequence, the cut moves back to
    // that sequence's start: with limit 127 and a three-byte character starting at 126, the result
    // has 126 bytes.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    s.resize(end);
    return s;
}

// Text around the conversion does not pass through snprintf, so "%%" is folded to "%" by hand.
std::string unescapePercents(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == '%' && i + 1 < s.size() && s[i + 1] == '%') ++i;
    }
    return out;
}

// Digits at t[j..]; false when there are more than two (an absurd width is not a template).
bool skipDigits(const std::string& t, size_t& j) {
    size_t k = j;
    while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k;
    const bool ok = k - j <= 2;
    // Moves past all the digits even on failure, so the caller's scan goes on behind them.
    j = k;
    return ok;
}

}  // namespace

std::array<std::string, 2> parseQuestTemplates(const std::string& json) {
    std::array<std::string, 2> out;
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsArray()) {
        if (!json.empty()) glue::log("get json data err!");
        return out;
    }
    // Entries keep their position: a non-string first entry leaves out[0] empty and does not shift
    // the second.
    for (rapidjson::SizeType i = 0; i < 2 && i < doc.Size(); ++i)
        if (doc[i].IsString()) out[i] = std::string(doc[i].GetString(), doc[i].GetStringLength());
    return out;
}

std::vector<QuestRecord> parseQuests(const std::string& json) {
    std::vector<QuestRecord> out;
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsArray()) {
        if (!json.empty()) glue::log("get json data err!");
        return out;
    }
    for (const auto& e : doc.GetArray()) {
        if (!e.IsObject()) continue;
        QuestRecord q;
        q.id = intMember(e, "ID");
        q.max = intMember(e, "max");
        q.type = intMember(e, "type");
        q.name = stringMember(e, "name");
        q.reward = rewardFrom(e);
        out.push_back(std::move(q));
    }
    return out;
}

std::string questKey(int id) {
    return "__qq" + std::to_string(id);
}

std::uint16_t diamondMaskFrom(const std::vector<int>& indices) {
    std::uint32_t mask = 0;
    // The unsigned remainder keeps the shift within 0 to 31, and the final mask then drops bits 16
    // and up. Index 3 sets bit 3, 35 wraps to the same bit, and 20 or -1 (bit 31) leaves no trace.
    for (int i : indices) mask |= 1u << (static_cast<std::uint32_t>(i) % 32u);
    return static_cast<std::uint16_t>(mask & 0xFFFFu);
}

// Fills max into a template holding exactly one plain integer conversion: "Collect %d" with 50
// gives "Collect 50". The template comes from a file, so its conversion is checked before it
// reaches snprintf as a format.
std::string formatQuestDescription(const std::string& t, int max) {
    int conversions = 0;
    size_t convStart = 0, convEnd = 0;
    bool usable = true;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '%') continue;
        if (i + 1 < t.size() && t[i + 1] == '%') {
            ++i;
            continue;
        }
        ++conversions;
        size_t j = i + 1;
        while (j < t.size() && (t[j] == '-' || t[j] == '+' || t[j] == ' ' || t[j] == '#' || t[j] == '0')) ++j;
        // skipDigits stands on the left so that j advances even when usable is already false.
        usable = skipDigits(t, j) && usable;
        if (j < t.size() && t[j] == '.') {
            ++j;
            usable = skipDigits(t, j) && usable;
        }
        if (j < t.size() && (t[j] == 'd' || t[j] == 'i')) {
            convStart = i;
            convEnd = j + 1;
        } else {
            usable = false;  // another conversion, a length modifier, '*', or a dangling '%'
        }
        i = j < t.size() ? j : t.size();
    }
    // With no conversion, several, or an unsupported one, the template comes back as written, "%%"
    // included, and is only clipped.
    if (conversions != 1 || !usable) return clip(t, kDescriptionLimit);

    // The one conversion is checked above: flags, at most two digits of width and precision, d or i.
    const std::string spec = t.substr(convStart, convEnd - convStart);
    // Width and precision are at most 99, so a sign and 99 digits fit with room for the
    // terminator.
    char number[128];
    std::snprintf(number, sizeof number, spec.c_str(), max);
    const std::string text =
        unescapePercents(t.substr(0, convStart)) + number + unescapePercents(t.substr(convEnd));
    return clip(text, kDescriptionLimit);
}

int advanceQuestProgress(int progress, int max, int n) {
    if (progress >= max) return progress;
    // Capped at the goal: 8 of 10 plus 5 gives 10.
    return std::min(max, progress + n);
}

int chooseReward(const std::vector<Reward>& rewards, const std::function<float()>& unit) {
    if (rewards.empty()) return -1;
    const float u = unit();
    std::vector<int> candidates;
    for (size_t i = 0; i < rewards.size(); ++i)
        if (rewards[i].weight >= u) candidates.push_back(static_cast<int>(i));
    if (candidates.empty()) return -1;
    const int n = static_cast<int>(candidates.size());
    // The clamp covers a draw of exactly 1, which would index one past the end.
    const int k = std::clamp(static_cast<int>(unit() * static_cast<float>(n)), 0, n - 1);
    return candidates[k];
}

}  // namespace features
