#include "state/EngineGlue.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "state/EngineGlueTesting.h"

// Stand-alone services until the engine's FileUtils, UserDefault, Clock and log are in.
namespace glue {
namespace {
struct Standalone {
    std::string assetRoot = ".";
    std::string writableDir = "./";
    std::map<std::string, std::string> settings;
    int64_t fixedNow = 0;
    bool clockSet = false;
    std::vector<std::string> logLines;
    std::vector<std::string> searchPaths;
};
Standalone& S() {
    static Standalone s;
    return s;
}
}  // namespace

void log(const char* fmt, ...) {
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    S().logLines.emplace_back(buf);
    std::fprintf(stderr, "%s\n", buf);
}

std::string storedSearchPath(const std::string& path) {
    return path.empty() || path.back() == '/' ? path : path + "/";
}

std::vector<std::string> searchPaths() { return S().searchPaths; }
void setSearchPaths(const std::vector<std::string>& paths) { S().searchPaths = paths; }
void addSearchPathFront(const std::string& path) {
    S().searchPaths.insert(S().searchPaths.begin(), storedSearchPath(path));
}
void addSearchPathBack(const std::string& path) { S().searchPaths.push_back(storedSearchPath(path)); }

std::string fullPathFor(const std::string& path) {
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    std::error_code ec;
    for (const auto& dir : S().searchPaths) {
        const std::string candidate = S().assetRoot + "/" + dir + path;
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return S().assetRoot + "/" + path;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(fullPathFor(path), ec);
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(fullPathFor(path), std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::string writablePath() { return S().writableDir; }

int getInt(const std::string& key, int def) {
    auto it = S().settings.find(key);
    return it == S().settings.end() ? def : std::atoi(it->second.c_str());
}
void setInt(const std::string& key, int value) { S().settings[key] = std::to_string(value); }
bool getBool(const std::string& key, bool def) {
    auto it = S().settings.find(key);
    return it == S().settings.end() ? def : it->second == "1";
}
void setBool(const std::string& key, bool value) { S().settings[key] = value ? "1" : "0"; }
std::string getString(const std::string& key, const std::string& def) {
    auto it = S().settings.find(key);
    return it == S().settings.end() ? def : it->second;
}
void setString(const std::string& key, const std::string& value) { S().settings[key] = value; }

int64_t now() { return S().clockSet ? S().fixedNow : static_cast<int64_t>(std::time(nullptr)); }

std::tm localTime() {
    std::time_t t = static_cast<std::time_t>(now());
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

namespace testing {

void setAssetRoot(const std::string& dir) { S().assetRoot = dir; }
void setWritableDir(const std::string& dir) {
    S().writableDir = dir.empty() || dir.back() == '/' ? dir : dir + "/";
}
void clearSettings() { S().settings.clear(); }
void setNow(int64_t seconds) {
    S().fixedNow = seconds;
    S().clockSet = true;
}
std::vector<std::string>& logLines() { return S().logLines; }
}  // namespace testing

}  // namespace glue
