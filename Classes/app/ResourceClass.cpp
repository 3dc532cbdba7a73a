/*
 * Adds a class's asset folders to the front of the engine's search paths and takes them out again,
 * following depClass both times. The walking_ flag is up during each walk. Give disable the
 * language that enable got, or that language's folder stays behind.
 */
#include "app/ResourceClass.h"

#include <algorithm>

#include "state/EngineGlue.h"

std::vector<std::string> ResourceClass::folders(const std::string& language) const {
    return {"RS/" + name, "RS/" + name + "/lang/" + lang, "RS/" + name + "/lang/" + language};
}

bool ResourceClass::enterWalk(const char* what) {
    if (walking_) {
        glue::log("resource class %s depends on itself, %s stops there", name.c_str(), what);
        return false;
    }
    walking_ = true;
    return true;
}

void ResourceClass::enable(const std::string& language) {
    if (!enterWalk("enabling")) {
        return;
    }
    if (!dep.empty() && depClass != nullptr) {
        depClass->enable(language);
    }
    // Each folder lands in front of the one before: the search meets the language folder, then
    // lang, then the bare folder, then the dependency's.
    for (const auto& folder : folders(language)) {
        glue::addSearchPathFront(folder);
    }
    walking_ = false;
}

void ResourceClass::disable(const std::string& language) {
    if (!enterWalk("disabling")) {
        return;
    }
    std::vector<std::string> paths = glue::searchPaths();
    std::vector<std::string> mine;
    for (const auto& folder : folders(language)) {
        // Paths are compared in their stored form, so the folder names need the same conversion to
        // match.
        mine.push_back(glue::storedSearchPath(folder));
    }
    paths.erase(std::remove_if(paths.begin(), paths.end(),
                               [&](const std::string& p) {
                                   return std::find(mine.begin(), mine.end(), p) != mine.end();
                               }),
                paths.end());
    glue::setSearchPaths(paths);
    if (!dep.empty() && depClass != nullptr) {
        depClass->disable(language);
    }
    walking_ = false;
}
