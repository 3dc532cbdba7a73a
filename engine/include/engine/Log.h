#pragma once
// The debug log: plain messages, one line each, no levels. Tests capture it with LogCapture.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The same, under a tag (a phone's log keeps tags apart; the desktop prints "tag: message").
void logTag(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Receives every line (tag is empty for plain log()); none installed prints to stderr.
using LogSink = std::function<void(const std::string& tag, const std::string& message)>;
void setLogSink(LogSink sink);

// Collects log lines while it lives (any thread); restores the previous sink afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // Tagged lines as "tag: message".
    std::vector<std::string> taggedLines() const;
    bool contains(std::string_view text) const;
    void clear();

private:
    struct State;
    State* _state;
};

}  // namespace engine
