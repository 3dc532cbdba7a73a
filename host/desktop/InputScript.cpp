#include "InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace desktop {

bool parseInputScript(const std::string& text, std::vector<InputEvent>* out, std::string* error) {
    std::vector<InputEvent> events;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            *error = "input line " + std::to_string(lineNo) + ": " + why + ": " + line;
            return false;
        };
        InputEvent ev;
        size_t used = 0;
        try {
            long f = std::stol(first, &used);
            if (used != first.size() || f < 0 || f > 100000000) return fail("bad frame number");
            ev.frame = static_cast<int>(f);
        } catch (...) {
            return fail("bad frame number");
        }
        std::string verb;
        if (!(words >> verb)) return fail("missing event");
        if (verb == "down" || verb == "move" || verb == "up") {
            ev.kind = verb == "down" ? InputEvent::Kind::Down
                    : verb == "move" ? InputEvent::Kind::Move
                                     : InputEvent::Kind::Up;
            std::string xs, ys;
            if (!(words >> xs >> ys)) return fail("a touch needs X and Y");
            try {
                ev.x = std::stof(xs, &used);
                if (used != xs.size()) return fail("bad X");
                ev.y = std::stof(ys, &used);
                if (used != ys.size()) return fail("bad Y");
            } catch (...) {
                return fail("bad coordinates");
            }
            if (!std::isfinite(ev.x) || !std::isfinite(ev.y)) return fail("bad coordinates");
        } else if (verb == "key") {
            std::string key;
            if (!(words >> key) || key != "back") return fail("only \"key back\" is known");
            ev.kind = InputEvent::Kind::KeyBack;
        } else if (verb == "background") {
            ev.kind = InputEvent::Kind::Background;
        } else if (verb == "foreground") {
            ev.kind = InputEvent::Kind::Foreground;
        } else {
            return fail("unknown event");
        }
        std::string extra;
        if (words >> extra) return fail("unexpected text after the event");
        events.push_back(ev);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    *out = std::move(events);
    return true;
}

bool loadInputScript(const std::string& path, std::vector<InputEvent>* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseInputScript(text.str(), out, error);
}

}  // namespace desktop
