/*
 * Turns the JSON configuration into a map of resource classes and switches the chosen one, plus a
 * common one, on in the search paths. The constructor checks the whole document, links
 * dependencies and then goes through selectClass, as a later change of choice does. selectClass
 * takes the old folders out, saves the new pair and puts the new folders in. current_ and
 * language_ must match what is enabled, because the folders to take out are worked out from them.
 */
#include "app/ResourceSelector.h"

#include <rapidjson/document.h>

#include "state/EngineGlue.h"
#include "state/Settings.h"
#include "state/SettingsKeys.h"

namespace {

constexpr const char* kConfigFile = "RS/config.resources";

std::string stringMember(const rapidjson::Value& v, const char* key) {
    auto it = v.FindMember(key);
    if (it == v.MemberEnd() || !it->value.IsString()) {
        return {};
    }
    return it->value.GetString();
}

// The members "classes", "class" and "common" must be there, and every class object (with
// "common") must have "lang" and "dep".
bool wellFormed(const rapidjson::Document& doc) {
    if (!doc.IsObject()) {
        return false;
    }
    auto classes = doc.FindMember("classes");
    auto cls = doc.FindMember("class");
    auto common = doc.FindMember("common");
    if (classes == doc.MemberEnd() || !classes->value.IsArray() || cls == doc.MemberEnd() ||
        !cls->value.IsString() || common == doc.MemberEnd()) {
        return false;
    }
    auto classObject = [](const rapidjson::Value& v) {
        return v.IsObject() && v.HasMember("lang") && v["lang"].IsString() && v.HasMember("dep") &&
               v["dep"].IsString();
    };
    if (!classObject(common->value)) {
        return false;
    }
    // Each listed name must have its own definition, since the constructor indexes the document by
    // these names and RapidJSON's operator[] asserts on a missing member.
    for (const auto& n : classes->value.GetArray()) {
        if (!n.IsString()) {
            return false;
        }
        auto def = doc.FindMember(n.GetString());
        if (def == doc.MemberEnd() || !classObject(def->value)) {
            return false;
        }
    }
    return true;
}

ResourceClass readClass(const rapidjson::Value& v, const std::string& name) {
    ResourceClass c;
    c.name = name;
    c.lang = stringMember(v, "lang");
    c.dep = stringMember(v, "dep");
    auto langs = v.FindMember("langs");
    if (langs != v.MemberEnd() && langs->value.IsArray()) {
        for (const auto& l : langs->value.GetArray()) {
            if (l.IsString()) {
                c.langs.push_back(l.GetString());
            }
        }
    }
    return c;
}

std::string readConfig() {
    std::string text;
    if (!glue::readFile(kConfigFile, text)) {
        glue::log("json file is not find [%s]", kConfigFile);
    }
    return text;
}

}  // namespace

ResourceSelector* ResourceSelector::shared() {
    static ResourceSelector instance(readConfig());
    return &instance;
}

ResourceSelector::ResourceSelector(const std::string& configText) {
    rapidjson::Document doc;
    doc.Parse(configText.c_str(), configText.size());
    if (!doc.HasParseError() && wellFormed(doc)) {
        for (const auto& n : doc["classes"].GetArray()) {
            const std::string name = n.GetString();
            names_.push_back(name);
            classes_[name] = readClass(doc[n.GetString()], name);
        }
        default_ = doc["class"].GetString();
        common_ = readClass(doc["common"], "common");
        // Linking waits until all classes are read, so a class may depend on one listed after it.
        // The pointers stay good because std::map does not move its elements on insertion.
        for (auto& [name, c] : classes_) {
            if (!c.dep.empty()) {
                c.depClass = &entry(c.dep);
            }
        }
    } else {
        glue::log("get json data err!");
    }
    std::string stored = Settings::getString(SettingsKeys::kResClass, default_);
    if (!stored.empty() && classes_.find(stored) == classes_.end()) {
        stored = default_;
    }
    const std::string language = Settings::getString(SettingsKeys::kResLang, "");
    selectClass(stored, language);
}

// An unknown name gets a new empty class here; use find where absence matters, as the constructor
// does.
ResourceClass& ResourceSelector::entry(const std::string& name) { return classes_[name]; }

// One bad character refuses the whole code: "zh-Hans" comes back unchanged, "en/x" comes back
// empty.
std::string ResourceSelector::sanitiseLanguage(const std::string& code) {
    for (unsigned char c : code) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_';
        if (!ok) {
            return {};
        }
    }
    return code;
}

void ResourceSelector::selectClass(const std::string& className, const std::string& language) {
    const std::string lang = sanitiseLanguage(language);
    if (lang != language) {
        glue::log("resource language \"%s\" refused", language.c_str());
    }
    // This runs before current_ and language_ change, as the old folders are rebuilt from them. On
    // the first selection current_ is empty and there is nothing to take out.
    if (!current_.empty()) {
        entry(current_).disable(language_);
        common_.disable(language_);
    }
    current_ = className;
    language_ = lang;
    Settings::setString(SettingsKeys::kResClass, current_);
    Settings::setString(SettingsKeys::kResLang, language_);
    // The common folders go in first so that the class's own folders end up in front and win for a
    // file both have.
    common_.enable(language_);
    entry(current_).enable(language_);
}
