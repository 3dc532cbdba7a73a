#pragma once
// Command line of the polyblock program:
//   polyblock [--headless] [--assets DIR] [--data-dir DIR] [--seed N] [--clock UNIX_SECONDS]
//             [--host FILE] [--input FILE] [--frames N] [--screenshot OUT.png] [--state OUT.json]
//             [--record OUT.txt]

#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Options {
    bool headless = false;
    std::string assetsDir;  // empty: the built-in default
    std::string dataDir;    // empty: the user's data folder
    std::optional<unsigned> seed;
    std::optional<double> clock;
    std::string hostFile;
    std::string inputFile;
    int frames = 1;
    bool framesGiven = false;  // else an input script's frame count stands
    std::string screenshot;
    std::string state;
    std::string record;  // the window's input as a headless input script
    bool help = false;
};

// false with a message on a bad command line.
bool parseOptions(const std::vector<std::string>& args, Options* out, std::string* error);
const char* usageText();

// $XDG_DATA_HOME/polyblock, else $HOME/.local/share/polyblock, else ./polyblock-data.
std::string defaultDataDir();

}  // namespace desktop
