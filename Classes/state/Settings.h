#pragma once
// Typed access to the engine's settings store (see SettingsKeys.h for the keys in use).

#include <string>

#include "state/EngineGlue.h"

struct Settings {
    static int getInt(const std::string& key, int def) { return glue::getInt(key, def); }
    static void setInt(const std::string& key, int v) { glue::setInt(key, v); }
    static bool getBool(const std::string& key, bool def) { return glue::getBool(key, def); }
    static void setBool(const std::string& key, bool v) { glue::setBool(key, v); }
    static std::string getString(const std::string& key, const std::string& def) {
        return glue::getString(key, def);
    }
    static void setString(const std::string& key, const std::string& v) {
        glue::setString(key, v);
    }
};
