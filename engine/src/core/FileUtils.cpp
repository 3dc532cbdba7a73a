/*
 * Finds and reads files through an ordered list of folders, and writes files so that the target
 * name holds either the old or the new content. Reads go through fullPathForFilename(), which
 * tries each search path and then the resource root; the first regular file wins. Writing,
 * removing and creating folders use the path exactly as given. Search paths are made full when
 * added, so the root should be set before them.
 */
#include "engine/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string withTrailingSlash(std::string path) {
    // Lookups join folder and name by plain concatenation, which needs the slash. An empty path
    // becomes "/".
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string defaultWritablePath() {
    // A variable that is set but empty counts as unset. The last fallback is relative to the
    // working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/polyblock/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/polyblock/";
    return "./writable/";
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    // The error_code form yields false for a missing or unreachable path, where the other form
    // could throw.
    return fs::is_regular_file(path, ec);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils* instance = new FileUtils();
    return instance;
}

FileUtils::FileUtils() {
    std::error_code ec;
    _root = withTrailingSlash(fs::current_path(ec).string());
}

void FileUtils::setDefaultResourceRootPath(const std::string& root) {
    std::error_code ec;
    fs::path p = root.empty() ? fs::current_path(ec) : fs::absolute(root, ec);
    // Search paths already added keep the root they were built with.
    _root = withTrailingSlash(p.lexically_normal().string());
}

std::string FileUtils::normalizeSearchPath(const std::string& path) const {
    fs::path p = isAbsolutePath(path) ? fs::path(path) : fs::path(_root) / path;
    // Works on the text alone, without touching the disk or following links. "res/./hd" and
    // "res/hd/" end up as the same string, which is what lets the callers spot duplicates.
    std::string s = p.lexically_normal().string();
    return withTrailingSlash(s);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    for (const auto& p : paths) {
        std::string n = normalizeSearchPath(p);
        // a path listed twice is searched once, at its first place
        if (std::find(_searchPaths.begin(), _searchPaths.end(), n) == _searchPaths.end())
            _searchPaths.push_back(n);
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string n = normalizeSearchPath(path);
    auto it = std::find(_searchPaths.begin(), _searchPaths.end(), n);
    if (it != _searchPaths.end()) {
        // Adding a known path at the back leaves it at its current place.
        if (!front) return;
        _searchPaths.erase(it);  // moving to the front changes which copy of a file wins
    }
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), n);
    } else {
        _searchPaths.push_back(n);
    }
}

void FileUtils::removeSearchPath(const std::string& path) {
    // Has to give the same string as when the path was added, so a relative path no longer matches
    // once the root has changed.
    std::string n = normalizeSearchPath(path);
    _searchPaths.erase(std::remove(_searchPaths.begin(), _searchPaths.end(), n), _searchPaths.end());
}

// Returns an empty string when nothing is found. Absolute names skip the search paths and the
// root.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : "";
    for (const auto& dir : _searchPaths) {
        std::string candidate = dir + filename;
        // If both the first and the second folder hold a.png, the first one's copy is returned. A
        // folder with that name does not count.
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = _root + filename;
    if (isRegularFile(candidate)) return candidate;
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    if (isAbsolutePath(path)) return fs::is_directory(path, ec);
    for (const auto& dir : _searchPaths)
        if (fs::is_directory(dir + path, ec)) return true;
    return fs::is_directory(_root + path, ec);
}

// `out` is left untouched when the file is not found or cannot be opened.
bool FileUtils::readFile(const std::string& filename, std::string& out) const {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) return false;
    std::ifstream in(full, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // An empty file inserts nothing and sets the fail flag of `buffer`. That flag is not
    // consulted, so an empty file reads as success with empty output.
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

// A missing file and an empty one both give ""; readFile() tells them apart.
std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string out;
    readFile(filename, out);
    return out;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string out;
    if (!readFile(filename, out)) return {};
    return std::vector<std::uint8_t>(out.begin(), out.end());
}

std::string FileUtils::getWritablePath() const {
    std::string dir = _writablePath.empty() ? defaultWritablePath() : _writablePath;
    std::error_code ec;
    // Creates the folder on each call if it is absent, so callers can write into it directly.
    fs::create_directories(dir, ec);
    return dir;
}

void FileUtils::setWritablePath(const std::string& dir) {
    // Empty stays empty, since withTrailingSlash() would make it "/"; getWritablePath() then uses
    // the default folder.
    _writablePath = dir.empty() ? "" : withTrailingSlash(dir);
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    // Placed beside the target because a rename can replace a file in one step only within the
    // same file system. The folder must already exist.
    std::string tmp = fullPath + ".tmp";
    FILE* out = std::fopen(tmp.c_str(), "wb");
    if (!out) {
        log("FileUtils: cannot write %s", fullPath.c_str());
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), out) == data.size();
    // on disk before the rename, so the new name never points at a half-written file
    ok = std::fflush(out) == 0 && ok;
    ok = ::fsync(fileno(out)) == 0 && ok;
    // The call stands left of `ok`, so the file is closed even when an earlier step failed.
    ok = std::fclose(out) == 0 && ok;
    // On failure the temporary file goes and whatever was at `fullPath` stays as it was.
    if (!ok || std::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        log("FileUtils: cannot write %s", fullPath.c_str());
        std::remove(tmp.c_str());
        return false;
    }
    // the rename itself lives in the folder: until that is on disk a power cut can undo it
    if (!syncFolderOf(fullPath)) log("FileUtils: cannot sync the folder of %s", fullPath.c_str());
    // Still a success when only the folder sync failed: the new file is already in place.
    return true;
}

bool FileUtils::syncFolderOf(const std::string& fullPath) {
    const fs::path parent = fs::path(fullPath).parent_path();
    // A bare file name has no parent part; its folder is the working directory.
    const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool FileUtils::writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& fullPath) const {
    return writeStringToFile(std::string(data.begin(), data.end()), fullPath);
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    std::error_code ec;
    // False both for an error and when there was nothing to remove. An empty folder is removed as
    // well.
    return fs::remove(fullPath, ec);
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories() returns false for a folder that already exists, so the answer comes
    // from looking at the result.
    return fs::is_directory(path, ec);
}

}  // namespace engine
