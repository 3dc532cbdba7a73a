#pragma once
// A scripted run of the real game through every screen and dialog, drawn by the headless view
// with each frame finished: loading, home, the tutorial, the main puzzle (a clear, then a drag
// over its particles), pause, revive, result, rate, two splice levels and the success dialog.
// Each launch of the game runs in a child process of its own, from save files written first,
// so that the run is the same every time. The screen benchmark times it; the picture test
// compares its screenshots.

#include <string>
#include <vector>

namespace tour {

// One drawn frame, under the screen the script was on.
struct FrameRecord {
    std::string screen;
    double finishedMs = 0;  // the frame and its rasterising (glFinish)
    double mainMs = 0;      // CPU time of the main thread in the frame
    int drawCalls = 0;
    int textureBinds = 0;
    double fill = 0;  // pixels filled, in screens
};

struct TourOptions {
    int width = 720;
    int height = 1280;
    std::string assetsDir;      // the game's assets
    std::string workDir;        // save files and data directories go here
    std::string screenshotDir;  // when set, one PNG per screen: "<screen>.png"
};

// The screens in the order the run shows them.
const std::vector<std::string>& screenNames();

// Every frame of the run in order; empty with `error` set when a launch failed.
std::vector<FrameRecord> runTour(const TourOptions& options, std::string* error);

// The engine's reference case in the same run: 300 sprites of one sheet, 720 x 1280. Median
// finished frame in ms (negative when no GL context could be had).
double spriteReferenceMs(const std::string& workDir, int frames = 60);

}  // namespace tour
