/*
 * Formats a printf-style line, prints it to stderr and passes it to an optional sink guarded by a
 * mutex.
 */
#include "engine/host/HostLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
HostLogSink& sink() {
    static HostLogSink s;
    return s;
}
}  // namespace

void hostLog(const char* fmt, ...) {
    char stackBuf[1024];
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(copy, args);
    const int n = std::vsnprintf(stackBuf, sizeof stackBuf, fmt, args);
    va_end(args);
    std::string line;
    if (n < 0) {
        line = fmt;
    } else if (static_cast<size_t>(n) < sizeof stackBuf) {
        line.assign(stackBuf, static_cast<size_t>(n));
    } else {
        // The extra byte is for the terminator, cut off again below. A length of 1024 already
        // lands here, since the stack buffer holds 1023 characters.
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), fmt, copy);
        line.resize(static_cast<size_t>(n));
    }
    va_end(copy);

    std::fprintf(stderr, "%s\n", line.c_str());
    std::lock_guard<std::mutex> lock(sinkMutex());
    // The sink runs under the lock, so it must not call hostLog itself.
    if (sink()) sink()(line);
}

void setHostLogSink(HostLogSink s) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sink() = std::move(s);
}

}  // namespace engine
