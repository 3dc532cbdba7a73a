#pragma once
// Chooses the resource class and language: reads "RS/config.resources" once, remembers the
// choice in the settings store and puts the matching folders at the front of the search paths.

#include <map>
#include <string>
#include <vector>

#include "app/ResourceClass.h"

class ResourceSelector {
public:
    static ResourceSelector* shared();

    // Builds from configuration text (as "RS/config.resources" holds it) and makes the first
    // selection from the stored choice.
    explicit ResourceSelector(const std::string& configText);

    void selectClass(const std::string& className, const std::string& language);

    const std::string& currentClass() const { return current_; }
    const std::string& currentLanguage() const { return language_; }
    const std::string& defaultClass() const { return default_; }
    const std::vector<std::string>& classNames() const { return names_; }

    // A language code becomes part of a search path: only letters, digits, '-' and '_' pass;
    // anything else counts as no language.
    static std::string sanitiseLanguage(const std::string& code);

private:
    ResourceClass& entry(const std::string& name);

    std::vector<std::string> names_;
    std::map<std::string, ResourceClass> classes_;
    ResourceClass common_;
    std::string default_;
    std::string current_;
    std::string language_;
};
