/*
 * Forwards file, settings, log and clock calls to the engine's singletons and static functions.
 * Each call fetches its singleton again instead of keeping a pointer, which matters because the
 * test helper at the end destroys the settings instance. Only logging, local midnight and the
 * writable directory setter add work of their own.
 */
#include "state/EngineGlue.h"

#include <cstdarg>
#include <cstdio>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "state/EngineGlueTesting.h"

namespace glue {

void log(const char* fmt, ...) {
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    // Output longer than 2047 characters is cut off, and the buffer still ends in a zero.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    // The finished text goes through "%s" so that a percent sign in it is not read as a format
    // again.
    engine::log("%s", buf);
}

std::string storedSearchPath(const std::string& path) {
    return engine::FileUtils::getInstance()->normalizeSearchPath(path);
}

std::vector<std::string> searchPaths() { return engine::FileUtils::getInstance()->getSearchPaths(); }

void setSearchPaths(const std::vector<std::string>& paths) {
    engine::FileUtils::getInstance()->setSearchPaths(paths);
}

void addSearchPathFront(const std::string& path) {
    engine::FileUtils::getInstance()->addSearchPath(path, true);
}

void addSearchPathBack(const std::string& path) {
    engine::FileUtils::getInstance()->addSearchPath(path, false);
}

std::string fullPathFor(const std::string& path) {
    return engine::FileUtils::getInstance()->fullPathForFilename(path);
}

bool fileExists(const std::string& path) { return engine::FileUtils::getInstance()->isFileExist(path); }

bool readFile(const std::string& path, std::string& out) {
    return engine::FileUtils::getInstance()->readFile(path, out);
}

std::string writablePath() { return engine::FileUtils::getInstance()->getWritablePath(); }

int getInt(const std::string& key, int def) {
    return engine::UserDefault::getInstance()->getIntegerForKey(key, def);
}
void setInt(const std::string& key, int value) {
    engine::UserDefault::getInstance()->setIntegerForKey(key, value);
}
bool getBool(const std::string& key, bool def) {
    return engine::UserDefault::getInstance()->getBoolForKey(key, def);
}
void setBool(const std::string& key, bool value) {
    engine::UserDefault::getInstance()->setBoolForKey(key, value);
}
std::string getString(const std::string& key, const std::string& def) {
    return engine::UserDefault::getInstance()->getStringForKey(key, def);
}
void setString(const std::string& key, const std::string& value) {
    engine::UserDefault::getInstance()->setStringForKey(key, value);
}

int64_t now() { return engine::Clock::now(); }

std::tm localTime() { return engine::toTm(engine::Clock::localTime()); }

// Clears the time fields and converts the date back, so 15:30:20 becomes 00:00:00 of the same
// date. Subtracting the hours shown would be wrong on a day when the clocks change.
int64_t localMidnight() {
    engine::LocalDateTime midnight = engine::Clock::localTime();
    midnight.hour = midnight.minute = midnight.second = 0;
    return engine::Clock::unixTimeOf(midnight);
}

}  // namespace glue

namespace glue::testing {

void setAssetRoot(const std::string& dir) {
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir);
}

void setWritableDir(const std::string& dir) {
    // Adds the trailing slash that writablePath() promises; an empty path is passed on unchanged.
    engine::FileUtils::getInstance()->setWritablePath(dir.empty() || dir.back() == '/' ? dir : dir + "/");
    // Drops the settings instance made for the earlier directory, so the next settings call
    // creates a new one after the path has changed.
    engine::UserDefault::destroyInstance();
}

}  // namespace glue::testing
