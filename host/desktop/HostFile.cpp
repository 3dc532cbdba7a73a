/*
 * Reads the host description from JSON text into a HostFile and turns its loosely typed values
 * into the forms callers ask for. load() reads a whole file and hands the text to parse(), which
 * checks the known sections one after another and fills a local object. That object replaces the
 * caller's only after the checks have passed, so an error leaves *out as it was. Absent sections
 * keep the struct's defaults, and unknown top-level names are ignored.
 */
#include "HostFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace desktop {
namespace {

// Whole numbers below 1e15 in size print as integers, so a JSON 720 or 720.0 becomes "720", which
// frameSize() can parse. The rest go through a stream with its default six significant digits:
// 0.12345678 gives "0.123457".
std::string numberText(double d) {
    if (std::floor(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    std::ostringstream out;
    out << d;
    return out.str();
}

// An absent member counts as success and leaves *out at its default; only a member of another type
// is an error. parse() can therefore chain the calls with || and stop at the first message.
bool readBool(const rapidjson::Value& doc, const char* name, bool* out, std::string* error) {
    auto it = doc.FindMember(name);
    if (it == doc.MemberEnd()) return true;
    if (!it->value.IsBool()) {
        *error = std::string("\"") + name + "\" must be true or false";
        return false;
    }
    *out = it->value.GetBool();
    return true;
}

// The text must be a number to its end, from 1 to 100000: "640" passes, while "640px", "0" and
// "100001" fail. errno is cleared first because strtol sets it on overflow but does not reset it
// on success.
bool parsePositiveInt(const std::string& text, int* out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno || *end != '\0' || v <= 0 || v > 100000) return false;
    *out = static_cast<int>(v);
    return true;
}

}  // namespace

// One valid item without the other gives no size at all, not a half-filled pair.
std::optional<std::pair<int, int>> HostFile::frameSize() const {
    auto w = config.find(4), h = config.find(5);
    int width = 0, height = 0;
    if (w == config.end() || h == config.end() || !parsePositiveInt(w->second, &width) ||
        !parsePositiveInt(h->second, &height))
        return std::nullopt;
    return std::make_pair(width, height);
}

bool HostFile::parse(const std::string& text, HostFile* out, std::string* error) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        *error = std::string("not JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()) +
                 " at offset " + std::to_string(doc.GetErrorOffset());
        return false;
    }
    // FindMember below needs an object, so an array or a bare number has to be turned away first.
    if (!doc.IsObject()) {
        *error = "the host file must be a JSON object";
        return false;
    }
    HostFile f;
    if (auto it = doc.FindMember("config"); it != doc.MemberEnd()) {
        if (!it->value.IsObject()) {
            *error = "\"config\" must be an object";
            return false;
        }
        for (auto& m : it->value.GetObject()) {
            int item = 0;
            std::string key = m.name.GetString();
            char* end = nullptr;
            long v = std::strtol(key.c_str(), &end, 10);
            // strtol stops at the first character it can't use, so "6a" leaves end on the "a" and
            // is refused. The empty key needs its own test, since there end already points at the
            // terminator.
            if (key.empty() || *end != '\0') {
                *error = "config item \"" + key + "\" is not a number";
                return false;
            }
            item = static_cast<int>(v);
            // Strings, numbers and null all end up as text. A later key with the same number
            // replaces the earlier one, so "4" and "04" both set item 4.
            if (m.value.IsString())
                f.config[item] = m.value.GetString();
            else if (m.value.IsNumber())
                f.config[item] = numberText(m.value.GetDouble());
            else if (m.value.IsNull())
                f.config[item] = "";  // the host returns null: an empty string
            else {
                *error = "config item \"" + key + "\" must be a string or a number";
                return false;
            }
        }
    }
    if (auto it = doc.FindMember("remote"); it != doc.MemberEnd()) {
        if (!it->value.IsObject()) {
            *error = "\"remote\" must be an object";
            return false;
        }
        for (auto& m : it->value.GetObject()) {
            // Unlike in config, the JSON type is kept; the remoteAs functions convert on request.
            if (m.value.IsBool())
                f.remote[m.name.GetString()] = m.value.GetBool();
            else if (m.value.IsNumber())
                f.remote[m.name.GetString()] = m.value.GetDouble();
            else if (m.value.IsString())
                f.remote[m.name.GetString()] = std::string(m.value.GetString());
            else {
                *error = std::string("remote value \"") + m.name.GetString() +
                         "\" must be a boolean, a number or a string";
                return false;
            }
        }
    }
    if (auto it = doc.FindMember("missing"); it != doc.MemberEnd()) {
        if (!it->value.IsArray()) {
            *error = "\"missing\" must be an array of method names";
            return false;
        }
        for (auto& m : it->value.GetArray()) {
            if (!m.IsString()) {
                *error = "\"missing\" must be an array of method names";
                return false;
            }
            f.missing.insert(m.GetString());
        }
    }
    if (!readBool(doc, "rewardAd", &f.rewardAd, error) ||
        !readBool(doc, "rewardWatched", &f.rewardWatched, error) ||
        !readBool(doc, "signedIn", &f.signedIn, error) || !readBool(doc, "signIn", &f.signIn, error))
        return false;
    if (auto it = doc.FindMember("me"); it != doc.MemberEnd()) {
        if (!it->value.IsString()) {
            *error = "\"me\" must be a string (the profile JSON)";
            return false;
        }
        f.me = it->value.GetString();
    }
    *out = std::move(f);
    return true;
}

bool HostFile::load(const std::string& path, HostFile* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!parse(text.str(), out, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

// Text is true only when it is exactly "true" or "1"; "yes" and "2" read as false, though the
// number 2 reads as true.
bool remoteAsBool(const RemoteValue& v) {
    if (auto b = std::get_if<bool>(&v)) return *b;
    if (auto d = std::get_if<double>(&v)) return *d != 0;
    const auto& s = std::get<std::string>(v);
    return s == "true" || s == "1";
}

int remoteAsInt(const RemoteValue& v) {
    if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto d = std::get_if<double>(&v)) {
        // a remote value past the int range reads as the nearest int; NaN as 0
        if (std::isnan(*d)) return 0;
        // The clamp comes before the cast because converting an out-of-range double to int is
        // undefined. The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int>(std::clamp(*d, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    }
    return std::atoi(std::get<std::string>(v).c_str());
}

std::string remoteAsString(const RemoteValue& v) {
    if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto d = std::get_if<double>(&v)) return numberText(*d);
    return std::get<std::string>(v);
}

}  // namespace desktop
