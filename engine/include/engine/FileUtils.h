#pragma once
// Finding and reading files. Relative names are looked up through the search paths in order,
// then in the asset root. Search paths are stored normalised (absolute, with a trailing "/"),
// so getSearchPaths() returns that form; removeSearchPath() normalises its argument first, so
// removing what was added works whichever form the caller holds.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    void setDefaultResourceRootPath(const std::string& root);
    const std::string& getDefaultResourceRootPath() const { return _root; }

    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    void addSearchPath(const std::string& path, bool front = false);
    // Removes every entry equal to the normalised path.
    void removeSearchPath(const std::string& path);
    // The stored form of a search path: relative ones are taken from the asset root.
    std::string normalizeSearchPath(const std::string& path) const;

    // The full path of an existing file, or "" when it is found nowhere.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

    // Whole-file reads; "" / empty when the file is missing or unreadable.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<std::uint8_t> getDataFromFile(const std::string& filename) const;
    // The same, telling a missing file from an empty one.
    bool readFile(const std::string& filename, std::string& out) const;

    // Where the game may write; ends with "/". Created on first use.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);
    // Whole-file writes go through a temporary file and a rename, so a crash leaves either the
    // old file or the new one.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& fullPath) const;
    // Flushes the folder holding `fullPath`, so that a rename into it survives a power cut.
    static bool syncFolderOf(const std::string& fullPath);
    bool removeFile(const std::string& fullPath) const;
    bool createDirectory(const std::string& path) const;

private:
    FileUtils();
    std::string _root;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

}  // namespace engine
