/*
 * Parses XML property lists into a tree of PlistValue nodes and reads numbers out of rectangle and
 * point strings. PlistReader checks the document and PlistBuilder fills the tree recursively.
 * Scalars are kept as text with a type tag, and the as...() methods convert them only when asked.
 * Failures surface as empty values and fallbacks, not as exceptions, so callers can chain lookups
 * without testing each step.
 */
#include "engine/render/PropertyList.h"

#include "engine/Base64.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <fstream>
#include <sstream>
#include "engine/Log.h"

namespace engine {

namespace {

// One shared instance, so operator[] can return a reference on a miss and a["x"]["y"] works even
// when "x" is absent.
const PlistValue& emptyValue() {
    static const PlistValue empty;
    return empty;
}

}  // namespace

// Stores the text under the given tag without checking that it suits the type; a bad number shows
// up only in asDouble().
PlistValue PlistValue::makeString(std::string s, Type t) {
    PlistValue v;
    v.type_ = t;
    v.text_ = std::move(s);
    return v;
}

double PlistValue::asDouble(double fallback) const {
    switch (type_) {
        case Type::kString:
        case Type::kInteger:
        case Type::kReal: {
            const char* begin = text_.c_str();
            char* end = nullptr;
            double d = std::strtod(begin, &end);
            // No digits at all gives the fallback, but trailing text is ignored: "12px" reads as
            // 12.
            return end == begin ? fallback : d;
        }
        case Type::kBool:
            return text_ == "true" ? 1.0 : 0.0;
        default:
            return fallback;
    }
}

int PlistValue::asInt(int fallback) const {
    // Booleans are let through, so true reads as 1 and false as 0.
    if (type_ == Type::kNone || type_ == Type::kDict || type_ == Type::kArray || type_ == Type::kData) {
        return fallback;
    }
    const double d = asDouble(fallback);
    // casting a number outside the int range is undefined; a file may hold 1e999 or nan
    int kept = 0;
    // NaN is tested first because every comparison with it is false and it would reach the cast.
    // The limits lie one past the int range since the cast drops the fraction: 2147483647.5 still
    // fits.
    if (std::isnan(d)) {
        kept = fallback;
    } else if (d >= 2147483648.0) {
        kept = std::numeric_limits<int>::max();
    } else if (d <= -2147483649.0) {
        kept = std::numeric_limits<int>::min();
    } else {
        return static_cast<int>(d);
    }
    log("plist number %s is outside the int range, read as %d", text_.c_str(), kept);
    return kept;
}

bool PlistValue::asBool(bool fallback) const {
    if (type_ == Type::kBool) return text_ == "true";
    if (type_ == Type::kString) {
        if (text_ == "true" || text_ == "YES") return true;
        if (text_ == "false" || text_ == "NO") return false;
    }
    // Text that is neither a known word nor a number gives false here, not the fallback; "1" gives
    // true.
    if (type_ == Type::kInteger || type_ == Type::kReal || type_ == Type::kString) return asDouble(0) != 0;
    return fallback;
}

// Numbers come back exactly as written in the file. Data, arrays and dictionaries give an empty
// string.
std::string PlistValue::asString() const {
    if (type_ == Type::kString || type_ == Type::kInteger || type_ == Type::kReal || type_ == Type::kBool) {
        return text_;
    }
    return {};
}

// The reference points into this value or at the shared empty one, so it must not outlive the
// dictionary.
const PlistValue& PlistValue::operator[](const std::string& key) const {
    if (type_ != Type::kDict) return emptyValue();
    auto it = dict_.find(key);
    return it == dict_.end() ? emptyValue() : it->second;
}

bool PlistValue::has(const std::string& key) const { return type_ == Type::kDict && dict_.count(key) > 0; }

// Kept in a struct so it can fill the private members.
struct PlistBuilder {
    static void read(const pugi::xml_node& node, PlistValue& out, int depth) {
        // Bounds the recursion and so the stack; `out` keeps its default state.
        if (depth > 64) return;  // malformed or hostile nesting
        const std::string name = node.name();
        if (name == "dict") {
            out.type_ = PlistValue::Type::kDict;
            std::string key;
            // Pairs each key with the next element. A value with no key before it is skipped, of
            // two keys in a row the second counts, and a repeated key takes the later value.
            bool haveKey = false;
            for (pugi::xml_node child : node.children()) {
                if (child.type() != pugi::node_element) continue;
                if (std::string(child.name()) == "key") {
                    key = child.text().get();
                    haveKey = true;
                } else if (haveKey) {
                    PlistValue value;
                    read(child, value, depth + 1);
                    out.dict_[key] = std::move(value);
                    haveKey = false;
                }
            }
        } else if (name == "array") {
            out.type_ = PlistValue::Type::kArray;
            for (pugi::xml_node child : node.children()) {
                if (child.type() != pugi::node_element) continue;
                PlistValue value;
                read(child, value, depth + 1);
                // An element of unknown type is still added, as a default value, so the indices of
                // those after it do not shift.
                out.array_.push_back(std::move(value));
            }
        } else if (name == "string") {
            out.type_ = PlistValue::Type::kString;
            out.text_ = node.text().get();
        } else if (name == "integer") {
            out.type_ = PlistValue::Type::kInteger;
            out.text_ = node.text().get();
        } else if (name == "real") {
            out.type_ = PlistValue::Type::kReal;
            out.text_ = node.text().get();
        } else if (name == "true" || name == "false") {
            out.type_ = PlistValue::Type::kBool;
            // The tag name is the value; asBool() and asDouble() compare against exactly this
            // text.
            out.text_ = name;
        } else if (name == "data") {
            out.type_ = PlistValue::Type::kData;
            // text_ holds the decoded bytes, which may include zeros, and not the base64 text.
            if (!base64Decode(node.text().get(), out.text_))
                log("plist: a <data> value is not base64; read as empty");
        } else if (name == "date") {
            out.type_ = PlistValue::Type::kString;
            out.text_ = node.text().get();
        }
    }
};

// Reads only the first element inside <plist>. Each failure is logged and returns an empty value,
// on which lookups and conversions yield their fallbacks.
PlistValue PlistReader::parse(const std::string& xml) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        log("plist: not XML: %s", result.description());
        return {};
    }
    pugi::xml_node root = doc.child("plist");
    pugi::xml_node first;
    for (pugi::xml_node child : (root ? root : doc.document_element()).children()) {
        if (child.type() == pugi::node_element) {
            first = child;
            break;
        }
    }
    if (!root || !first) {
        log("plist: no <plist> root object");
        return {};
    }
    PlistValue value;
    PlistBuilder::read(first, value, 0);
    return value;
}

PlistValue PlistReader::parseFile(const std::string& path) {
    // Binary mode hands the bytes to the parser unchanged, leaving encoding and line ends to it.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("plist: cannot read %s", path.c_str());
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str());
}

namespace {

// Pulls up to `n` numbers out of text such as "{{1,2},{3,4}}".
int readNumbers(const std::string& text, float* out, int n) {
    // Everything between numbers is skipped, so "{{1,2},{3,4}}" gives 1, 2, 3, 4. Slots beyond the
    // count found are not written.
    int found = 0;
    const char* p = text.c_str();
    while (*p && found < n) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            double d = std::strtod(p, &end);
            // A lone sign or dot is not a number; without this step the loop would stay on it
            // forever.
            if (end == p) {
                ++p;
                continue;
            }
            out[found++] = static_cast<float>(d);
            p = end;
        } else {
            ++p;
        }
    }
    return found;
}

}  // namespace

PlistRect parsePlistRect(const std::string& text) {
    // The zeros are the defaults for missing numbers: "{{1,2}}" gives 1, 2, 0, 0.
    float v[4] = {0, 0, 0, 0};
    readNumbers(text, v, 4);
    return {v[0], v[1], v[2], v[3]};
}

PlistPoint parsePlistPoint(const std::string& text) {
    float v[2] = {0, 0};
    readNumbers(text, v, 2);
    return {v[0], v[1]};
}

}  // namespace engine
