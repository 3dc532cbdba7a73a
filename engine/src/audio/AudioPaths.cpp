/*
 * Looks up audio files through the engine's search paths and passes formatted messages to its log.
 */
#include "audio/AudioPaths.h"

#include <cstdarg>
#include <cstdio>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

std::string resolveAudioPath(const std::string& file) {
    if (file.empty()) return {};
    return FileUtils::getInstance()->fullPathForFilename(file);
}

void audioLog(const char* fmt, ...) {
    char line[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    // The text may contain percent signs, so it goes in as an argument, not as the format.
    log("%s", line);
}

}  // namespace engine
