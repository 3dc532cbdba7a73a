#pragma once
// The headless input script (--input FILE), one event a line:
//   FRAME down|move|up X Y     a finger, in design points (y upward, visible origin at 0,0)
//   FRAME key back             the back key
//   FRAME background|foreground  the application leaving and coming back
// Events run at the start of their frame (frame 0 is the first). Empty lines and lines
// starting with '#' are skipped.

#include <string>
#include <vector>

namespace desktop {

struct InputEvent {
    enum class Kind { Down, Move, Up, KeyBack, Background, Foreground };
    int frame = 0;
    Kind kind = Kind::Down;
    float x = 0, y = 0;
};

// Events in file order, stably sorted by frame. false with a message naming the line on error.
bool parseInputScript(const std::string& text, std::vector<InputEvent>* out, std::string* error);
bool loadInputScript(const std::string& path, std::vector<InputEvent>* out, std::string* error);

}  // namespace desktop
