/*
 * Turns input script text into a list of events ordered by frame, and turns single events back
 * into script lines. The InputScript overload of parseInputScript() does the work: it reads line
 * by line, keeps the seed, clock and frame count apart from the events, and stops at the first bad
 * line. The load functions read a file and pass its text on, and the vector overloads drop
 * everything but the events. Results are built in a local script, so a failed parse leaves *out
 * untouched.
 */
#include "InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace desktop {
namespace {

// stoll throws when there are no digits or the value overflows, and the catch turns both into
// false. It also stops quietly at a stray character, so comparing used with the length is what
// refuses "12x".
bool parseWhole(const std::string& text, long long min, long long max, long long* out) {
    try {
        size_t used = 0;
        long long v = std::stoll(text, &used);
        if (used != text.size() || v < min || v > max) return false;
        *out = v;
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

// A single video line anywhere in the script is enough, whatever its frame.
bool InputScript::decidesVideos() const {
    return std::any_of(events.begin(), events.end(), [](const InputEvent& e) {
        return e.kind == InputEvent::Kind::VideoWatched || e.kind == InputEvent::Kind::VideoClosed;
    });
}

bool parseInputScript(const std::string& text, InputScript* out, std::string* error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        // Files are opened in binary and getline splits at the newline alone, so a CRLF line keeps
        // its \r. Dropping it keeps it out of error messages, which quote the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string first;
        // Reading a word skips leading blanks, so an indented # line is skipped too, as is a line
        // of spaces.
        if (!(words >> first) || first[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            *error = "input line " + std::to_string(lineNo) + ": " + why + ": " + line;
            return false;
        };
        std::string extra;
        if (first == "seed" || first == "clock" || first == "frames") {
            std::string value;
            long long v = 0;
            if (!(words >> value) || (words >> extra)) return fail(first + " needs one whole number");
            if (first == "seed") {
                // The test is whether the optional is set, not its value, so "seed 0" counts and a
                // second seed line is refused even if it repeats the first. Clock and frames work
                // alike.
                if (script.seed || !parseWhole(value, 0, 4294967295LL, &v)) return fail("bad or second seed");
                script.seed = static_cast<unsigned>(v);
            } else if (first == "clock") {
                if (script.clock || !parseWhole(value, 0, 253402300799LL, &v)) return fail("bad or second clock");
                script.clock = static_cast<double>(v);
            } else {
                if (script.frames || !parseWhole(value, 0, 10000000, &v)) return fail("bad or second frame count");
                script.frames = static_cast<int>(v);
            }
            continue;
        }
        InputEvent ev;
        long long f = 0;
        // Any first word that is not one of the three settings must be a frame number, so a
        // misspelt "sed 5" is reported as a bad frame number.
        if (!parseWhole(first, 0, 100000000, &f)) return fail("bad frame number");
        ev.frame = static_cast<int>(f);
        std::string verb;
        if (!(words >> verb)) return fail("missing event");
        if (verb == "down" || verb == "move" || verb == "up") {
            ev.kind = verb == "down" ? InputEvent::Kind::Down
                    : verb == "move" ? InputEvent::Kind::Move
                                     : InputEvent::Kind::Up;
            std::string xs, ys;
            if (!(words >> xs >> ys)) return fail("a touch needs X and Y");
            // stof throws on text without a number or out of float range, and like stoll it
            // accepts a valid beginning, so used is checked for each coordinate.
            try {
                size_t used = 0;
                ev.x = std::stof(xs, &used);
                if (used != xs.size()) return fail("bad X");
                ev.y = std::stof(ys, &used);
                if (used != ys.size()) return fail("bad Y");
            } catch (...) {
                return fail("bad coordinates");
            }
            // stof also accepts "nan" and "inf", which have no place on the screen.
            if (!std::isfinite(ev.x) || !std::isfinite(ev.y)) return fail("bad coordinates");
        } else if (verb == "key") {
            std::string key;
            if (!(words >> key) || key != "back") return fail("only \"key back\" is known");
            ev.kind = InputEvent::Kind::KeyBack;
        } else if (verb == "background") {
            ev.kind = InputEvent::Kind::Background;
        } else if (verb == "foreground") {
            ev.kind = InputEvent::Kind::Foreground;
        } else if (verb == "video") {
            std::string outcome;
            if (!(words >> outcome) || (outcome != "watched" && outcome != "closed"))
                return fail("a video ends \"watched\" or \"closed\"");
            ev.kind = outcome == "watched" ? InputEvent::Kind::VideoWatched : InputEvent::Kind::VideoClosed;
        } else {
            return fail("unknown event");
        }
        // Nothing may follow an event, not even a # remark: "5 key back # quit" is an error.
        if (words >> extra) return fail("unexpected text after the event");
        script.events.push_back(ev);
    }
    // The sort must be stable: a "down" and an "up" on the same frame have to keep their written
    // order. Lines for frames 20, 10, 10 come out as the two 10s in file order, then 20.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    *out = std::move(script);
    return true;
}

bool loadInputScript(const std::string& path, InputScript* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseInputScript(text.str(), out, error);
}

// The settings are still checked here although they are dropped, so a bad seed line fails this
// overload too.
bool parseInputScript(const std::string& text, std::vector<InputEvent>* out, std::string* error) {
    InputScript script;
    if (!parseInputScript(text, &script, error)) return false;
    *out = std::move(script.events);
    return true;
}

bool loadInputScript(const std::string& path, std::vector<InputEvent>* out, std::string* error) {
    InputScript script;
    if (!loadInputScript(path, &script, error)) return false;
    *out = std::move(script.events);
    return true;
}

// The words written here must match those parseInputScript() accepts; change them together. Touch
// coordinates follow the verb, as in "12 down 100.5 200", and the other kinds carry only the
// frame.
std::string formatInputEvent(const InputEvent& ev) {
    char text[96];
    switch (ev.kind) {
    case InputEvent::Kind::Down:
    case InputEvent::Kind::Move:
    case InputEvent::Kind::Up: {
        const char* verb = ev.kind == InputEvent::Kind::Down ? "down" : ev.kind == InputEvent::Kind::Move ? "move" : "up";
        // nine significant digits bring a float back exactly
        std::snprintf(text, sizeof text, "%d %s %.9g %.9g\n", ev.frame, verb, ev.x, ev.y);
        break;
    }
    case InputEvent::Kind::KeyBack: std::snprintf(text, sizeof text, "%d key back\n", ev.frame); break;
    case InputEvent::Kind::Background: std::snprintf(text, sizeof text, "%d background\n", ev.frame); break;
    case InputEvent::Kind::Foreground: std::snprintf(text, sizeof text, "%d foreground\n", ev.frame); break;
    case InputEvent::Kind::VideoWatched: std::snprintf(text, sizeof text, "%d video watched\n", ev.frame); break;
    case InputEvent::Kind::VideoClosed: std::snprintf(text, sizeof text, "%d video closed\n", ev.frame); break;
    }
    return text;
}

}  // namespace desktop
