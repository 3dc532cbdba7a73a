#pragma once
// The server's log: one line per event, to stderr with a UTC time unless a sink is set (the
// desktop program routes it into its own log). Nothing secret is ever passed here.

#include <functional>
#include <string>

namespace pbserver {

void serverLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// nullptr restores stderr.
void setServerLogSink(std::function<void(const std::string& line)> sink);

}  // namespace pbserver
