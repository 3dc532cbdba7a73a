/*
 * Passes each lookup straight to the host bridge; a prefixed key asks the host for the prefix anew
 * each time.
 */
#include "state/HostConfig.h"

#include "app/HostBridge.h"

namespace HostConfig {

std::string getConfig(int item) { return HostBridge::getConfig(item); }

bool getRemoteBoolean(const std::string& key) { return HostBridge::getRemoteConfigBoolean(key); }

std::string keyPrefix() { return getConfig(9); }

std::string prefixedKey(const std::string& name) { return keyPrefix() + name; }

}  // namespace HostConfig
