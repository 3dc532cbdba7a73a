#include "state/HostConfig.h"

#include "state/EngineGlue.h"

namespace HostConfig {

std::string getConfig(int item) {
    engine::HostCall call{"HostBridge", "getConfig", "(I)Ljava/lang/String;", {item}};
    auto result = glue::callHost(call);
    if (!result) {
        return "{}";
    }
    if (const auto* s = std::get_if<std::string>(&*result)) {
        return *s;
    }
    return "";
}

bool getRemoteBoolean(const std::string& key) {
    engine::HostCall call{"HostBridge", "getRemoteConfigBoolean", "(Ljava/lang/String;)Z", {key}};
    auto result = glue::callHost(call);
    if (!result) {
        return false;
    }
    if (const auto* b = std::get_if<bool>(&*result)) {
        return *b;
    }
    return false;
}

std::string keyPrefix() { return getConfig(9); }

std::string prefixedKey(const std::string& name) { return keyPrefix() + name; }

}  // namespace HostConfig
