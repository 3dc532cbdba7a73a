#pragma once
// Log lines of the host bridge, the HTTP client and the leaderboard. They go to the engine's
// debug log; a test can also watch them through a sink.

#include <functional>
#include <string>

namespace engine {

void hostLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Receives every line written through hostLog (from any thread); nullptr removes it.
using HostLogSink = std::function<void(const std::string& line)>;
void setHostLogSink(HostLogSink sink);

}  // namespace engine
