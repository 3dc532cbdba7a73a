/*
 * Turns the command line into an Options value and works out the fallback data folder.
 * parseOptions walks the arguments once, left to right, filling a local copy that reaches the
 * caller only when the whole line is good. Numbers go through one range-checked parser, and the
 * first bad argument ends the walk with a message.
 */
#include "Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace desktop {
namespace {

// Both bounds are inclusive, and *out is written only on success. "12x" leaves `end` at the 'x'
// and is refused; a number too big for long long is refused through errno. strtoll skips leading
// spaces and takes a sign, so " +5" passes as 5.
bool parseLong(const std::string& text, long long min, long long max, long long* out) {
    if (text.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno || *end != '\0' || v < min || v > max) return false;
    *out = v;
    return true;
}

}  // namespace

const char* usageText() {
    return "usage: polyblock [--headless] [--assets DIR] [--data-dir DIR] [--seed N]\n"
           "                 [--clock UNIX_SECONDS] [--host FILE] [--input FILE] [--frames N]\n"
           "                 [--screenshot OUT.png] [--state OUT.json] [--record OUT.txt]\n"
           "Without --headless the game opens in a window; --record writes its input as a script\n"
           "that --headless --input replays.\n";
}

bool parseOptions(const std::vector<std::string>& args, Options* out, std::string* error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` past the value so that the loop does not read it as an option. The text itself
        // is not looked at: "--assets --headless" makes "--headless" the folder.
        auto value = [&](std::string* v) {
            if (i + 1 >= args.size()) {
                *error = a + " needs a value";
                return false;
            }
            *v = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--assets") {
            if (!value(&o.assetsDir)) return false;
        } else if (a == "--data-dir") {
            if (!value(&o.dataDir)) return false;
        } else if (a == "--host") {
            if (!value(&o.hostFile)) return false;
        } else if (a == "--input") {
            if (!value(&o.inputFile)) return false;
        } else if (a == "--screenshot") {
            if (!value(&o.screenshot)) return false;
        } else if (a == "--state") {
            if (!value(&o.state)) return false;
        } else if (a == "--record") {
            if (!value(&o.record)) return false;
        } else if (a == "--seed") {
            if (!value(&v)) return false;
            // The upper bound is the largest 32-bit unsigned value, so the cast below loses
            // nothing.
            if (!parseLong(v, 0, 4294967295LL, &n)) {
                *error = "--seed needs a whole number from 0 to 4294967295";
                return false;
            }
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--clock") {
            if (!value(&v)) return false;
            if (!parseLong(v, 0, 253402300799LL, &n)) {
                *error = "--clock needs Unix seconds (a whole number, 0 or more)";
                return false;
            }
            o.clock = static_cast<double>(n);
        } else if (a == "--frames") {
            if (!value(&v)) return false;
            if (!parseLong(v, 0, 10000000, &n)) {
                *error = "--frames needs a whole number from 0 to 10000000";
                return false;
            }
            o.frames = static_cast<int>(n);
            o.framesGiven = true;
        } else {
            *error = "unknown option " + a;
            return false;
        }
    }
    *out = std::move(o);
    return true;
}

std::string defaultDataDir() {
    // A relative XDG_DATA_HOME is passed over and HOME is tried next. The last resort is relative
    // to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/polyblock";
    if (const char* home = std::getenv("HOME"); home && home[0]) return std::string(home) + "/.local/share/polyblock";
    return "polyblock-data";
}

}  // namespace desktop
