#pragma once
// Host answers the game state needs: numbered configuration items and remote values.
// Asked each time they are needed, never cached.

#include <string>

namespace HostConfig {

// "getConfig"(item): "{}" when the host lacks the method, "" when it answers null.
std::string getConfig(int item);
// "getRemoteConfigBoolean"(key): false when the host lacks the method.
bool getRemoteBoolean(const std::string& key);

// The settings-key prefix (configuration item 9) and prefix + name.
std::string keyPrefix();
std::string prefixedKey(const std::string& name);

}  // namespace HostConfig
