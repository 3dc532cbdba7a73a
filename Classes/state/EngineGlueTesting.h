#pragma once
// Test controls of the stand-alone engine services.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/HostCalls.h"

namespace glue::testing {
void setAssetRoot(const std::string& dir);
void setWritableDir(const std::string& dir);
void clearSettings();
void setNow(int64_t seconds);
std::vector<std::string>& logLines();
void setHostBackend(std::shared_ptr<engine::HostBackend> backend);
}  // namespace glue::testing
