#pragma once
// Writes layout files into the harness's writable directory and puts it on the search path.
#include <fstream>
#include <string>

#include "engine/FileUtils.h"
#include "engine/ui/LayoutLoader.h"
#include "support/Harness.h"

inline void writeLayoutFile(testsupport::Harness& h, const std::string& name, const std::string& json) {
    std::ofstream(h.writableDir() + "/" + name, std::ios::binary) << json;
    engine::FileUtils::getInstance()->addSearchPath(h.writableDir(), true);
    engine::LayoutLoader::purgeCache();
}
