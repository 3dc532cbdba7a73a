// "RS/config.resources" with the stored choice of class and language (the settings store is
// outside data too). Input parts: stored class, stored language, the configuration text. Every
// class is then chosen in turn with each of its languages, as the language menu does.
#include "FuzzSupport.h"
#include "app/ResourceSelector.h"
#include "engine/FileUtils.h"
#include "state/Settings.h"
#include "state/SettingsKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::environment();
    const auto parts = fuzzsupport::split(data, size, 3);
    if (parts.size() < 3) return 0;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    Settings::setString(SettingsKeys::kResClass, parts[0]);
    Settings::setString(SettingsKeys::kResLang, parts[1]);
    {
        ResourceSelector selector(parts[2]);
        const std::vector<std::string> names = selector.classNames();
        for (const auto& name : names) {
            selector.selectClass(name, "");
            selector.selectClass(name, parts[1]);
        }
        selector.selectClass(selector.defaultClass(), "en");
    }
    files->setSearchPaths(searchPaths);
    return 0;
}
