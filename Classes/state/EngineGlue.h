#pragma once
// The few engine services the game state uses (files, settings store, clock, log), in one
// place so the state code reads the same whichever engine build it runs on.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace glue {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Asset lookup through the engine's search paths.
bool fileExists(const std::string& path);
std::string fullPathFor(const std::string& path);
bool readFile(const std::string& path, std::string& out);

// File search paths as the engine stores them (normalised); storedSearchPath gives the stored
// form of a path so that removal matches what was added.
std::vector<std::string> searchPaths();
void setSearchPaths(const std::vector<std::string>& paths);
void addSearchPathFront(const std::string& path);
void addSearchPathBack(const std::string& path);
std::string storedSearchPath(const std::string& path);

// The engine's writable directory, with a trailing '/'.
std::string writablePath();

// Settings store.
int getInt(const std::string& key, int def);
void setInt(const std::string& key, int value);
bool getBool(const std::string& key, bool def);
void setBool(const std::string& key, bool value);
std::string getString(const std::string& key, const std::string& def);
void setString(const std::string& key, const std::string& value);

// Clock: seconds since the Unix epoch and the local calendar time.
int64_t now();
std::tm localTime();
// The local date's midnight, by the calendar of the clock's zone.
int64_t localMidnight();

}  // namespace glue
