/*
 * Formats a message and, under one mutex, hands it to the sink or prints it to stderr, so lines
 * from several threads do not mix.
 */
#include "ServerLog.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace pbserver {
namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
std::function<void(const std::string&)>& logSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
}  // namespace

void serverLog(const char* format, ...) {
    // Longer messages are cut to 1023 characters.
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Held while the sink runs, so a sink must not call serverLog() or setServerLogSink() itself:
    // the mutex is not recursive.
    std::lock_guard<std::mutex> lock(logMutex());
    if (logSink()) {
        logSink()(text);
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::fprintf(stderr, "%s polyblock-server: %s\n", stamp, text);
}

void setServerLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    logSink() = std::move(sink);
}

}  // namespace pbserver
