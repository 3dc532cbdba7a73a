#pragma once
// Shortcuts for tests and tools that build the game state outside the harness.

#include <string>

namespace glue::testing {
// The asset root the data files are read from.
void setAssetRoot(const std::string& dir);
// The writable directory of the save files; the settings store reopens there.
void setWritableDir(const std::string& dir);
}  // namespace glue::testing
