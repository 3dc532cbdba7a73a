/*
 * Formats printf-style messages and hands them to one process-wide sink, or to stderr when no sink
 * is set. Both log calls build the string first and then pass through emit, which holds the sink
 * mutex. LogCapture swaps in a sink that records messages and puts the earlier one back when
 * destroyed, so nested captures must end in reverse order.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Function-local statics are built on first use, so logging works even from another file's static
// initialiser.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    // Measuring consumes a va_list, so the first pass uses a copy and the second the original.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return fmt;
    std::string out(static_cast<size_t>(n), '\0');
    // The extra byte is the string's own terminator slot: "%d" with 42 gives n = 2 and writes 3
    // bytes.
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    // one line per message
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

void emit(const char* tag, const std::string& message) {
    // The lock stays held during the sink call, so a sink must not log or replace the sink itself.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(tag, message);
    } else if (*tag) {
        std::fprintf(stderr, "%s: %s\n", tag, message.c_str());
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string message = format(fmt, args);
    va_end(args);
    emit("", message);
}

void logTag(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string message = format(fmt, args);
    va_end(args);
    emit(tag ? tag : "", message);
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = std::move(sink);
}

struct LogCapture::State {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> lines;
    LogSink previous;
};

LogCapture::LogCapture() : _state(new State) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    _state->previous = currentSink();
    State* state = _state;
    currentSink() = [state](const std::string& tag, const std::string& message) {
        std::lock_guard<std::mutex> l(state->mutex);
        state->lines.emplace_back(tag, message);
    };
}

LogCapture::~LogCapture() {
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        // Taking the sink mutex waits for a running emit, so nothing uses the state once it is
        // deleted.
        currentSink() = std::move(_state->previous);
    }
    delete _state;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> l(_state->mutex);
    std::vector<std::string> out;
    for (const auto& [tag, message] : _state->lines) out.push_back(message);
    return out;
}

std::vector<std::string> LogCapture::taggedLines() const {
    std::lock_guard<std::mutex> l(_state->mutex);
    std::vector<std::string> out;
    for (const auto& [tag, message] : _state->lines)
        out.push_back(tag.empty() ? message : tag + ": " + message);
    return out;
}

// Searches message text only; tags are not looked at.
bool LogCapture::contains(std::string_view text) const {
    std::lock_guard<std::mutex> l(_state->mutex);
    for (const auto& line : _state->lines)
        if (line.second.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> l(_state->mutex);
    _state->lines.clear();
}

}  // namespace engine
