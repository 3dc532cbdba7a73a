#pragma once
// Test controls of the stand-alone engine services.

#include <cstdint>
#include <string>
#include <vector>

namespace glue::testing {
void setAssetRoot(const std::string& dir);
void setWritableDir(const std::string& dir);
void clearSettings();
void setNow(int64_t seconds);
std::vector<std::string>& logLines();
}  // namespace glue::testing
