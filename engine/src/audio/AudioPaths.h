#pragma once
// Glue between the audio player and the engine's file search and log.
#include <string>

namespace engine {
// The full path of an audio file through the search paths; empty when it does not exist.
std::string resolveAudioPath(const std::string& file);
void audioLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
}  // namespace engine
