#pragma once
// One resource class of "RS/config.resources": a set of asset folders under "RS/", optionally
// built on another class, put at the front of the file search paths when enabled.

#include <string>
#include <vector>

class ResourceClass {
public:
    std::vector<std::string> langs;  // offered languages; carried only
    std::string lang;                // the class's own language folder (may be empty)
    std::string dep;                 // the class this one builds on, or empty
    std::string name;
    ResourceClass* depClass = nullptr;

    // The class's folders for `language`, in the order they go to the front of the search
    // paths (so the last is searched first); the dependency's folders come before them.
    std::vector<std::string> folders(const std::string& language) const;

    // A dependency cycle stops at the class already being walked, with a log line.
    void enable(const std::string& language);
    void disable(const std::string& language);

private:
    bool walking_ = false;  // enable or disable is running on this class
    bool enterWalk(const char* what);
};
