#pragma once
// The headless input script (--input FILE), one event a line:
//   FRAME down|move|up X Y     a finger, in design points (y upward, visible origin at 0,0)
//   FRAME key back             the back key
//   FRAME background|foreground  the application leaving and coming back
//   FRAME video watched|closed   the rewarded video on show ends so; a script with such lines
//                                decides every video's outcome (none ends by itself)
// and, once each, what the run needs to start as the recorded one did (the window's --record
// writes them; the command line's --seed, --clock and --frames win over them):
//   seed N    clock UNIX_SECONDS    frames N
// Events run at the start of their frame (frame 0 is the first). Empty lines and lines
// starting with '#' are skipped.

#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct InputEvent {
    enum class Kind { Down, Move, Up, KeyBack, Background, Foreground, VideoWatched, VideoClosed };
    int frame = 0;
    Kind kind = Kind::Down;
    float x = 0, y = 0;
};

struct InputScript {
    std::optional<unsigned> seed;
    std::optional<double> clock;
    std::optional<int> frames;
    std::vector<InputEvent> events;  // stably sorted by frame
    bool decidesVideos() const;
};

// false with a message naming the line on error.
bool parseInputScript(const std::string& text, InputScript* out, std::string* error);
bool loadInputScript(const std::string& path, InputScript* out, std::string* error);
// The events alone.
bool parseInputScript(const std::string& text, std::vector<InputEvent>* out, std::string* error);
bool loadInputScript(const std::string& path, std::vector<InputEvent>* out, std::string* error);

// The event's line, newline included; parsing it gives the same event back.
std::string formatInputEvent(const InputEvent& event);

}  // namespace desktop
