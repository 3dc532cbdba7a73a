#pragma once
// Values of an XML property list (the format sheet packers and particle editors export):
// dictionaries, arrays, strings, numbers, booleans and base64 data.

#include <map>
#include <string>
#include <vector>

namespace engine {

struct PlistBuilder;

class PlistValue {
public:
    enum class Type { kNone, kString, kInteger, kReal, kBool, kData, kArray, kDict };

    Type type() const { return type_; }
    bool isDict() const { return type_ == Type::kDict; }
    bool isArray() const { return type_ == Type::kArray; }

    // Numbers read from strings and booleans too, since tools disagree on which they write.
    double asDouble(double fallback = 0) const;
    int asInt(int fallback = 0) const;
    bool asBool(bool fallback = false) const;
    // Strings as they stand; numbers in their text form.
    std::string asString() const;
    const std::string& data() const { return text_; }  // decoded bytes of <data>

    // Dictionary lookup; a shared empty value when the key is absent or this is no dictionary.
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const;
    const std::map<std::string, PlistValue>& dict() const { return dict_; }
    const std::vector<PlistValue>& array() const { return array_; }

    static PlistValue makeString(std::string s, Type t = Type::kString);

    friend struct PlistBuilder;

private:
    Type type_ = Type::kNone;
    std::string text_;
    std::map<std::string, PlistValue> dict_;
    std::vector<PlistValue> array_;
};

class PlistReader {
public:
    // The root object of the document (normally a dictionary); a value of type kNone, and a log
    // line, when the text is not a property list.
    static PlistValue parse(const std::string& xml);
    static PlistValue parseFile(const std::string& path);
};

// "{{x,y},{w,h}}" -> four numbers; "{x,y}" -> two. Missing numbers read as 0.
struct PlistRect {
    float x = 0, y = 0, w = 0, h = 0;
};
struct PlistPoint {
    float x = 0, y = 0;
};
PlistRect parsePlistRect(const std::string& text);
PlistPoint parsePlistPoint(const std::string& text);


}  // namespace engine
