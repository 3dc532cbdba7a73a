#pragma once
// The X server can drop the program's connection at any moment (xkill, the server gone), and
// another client can destroy the window (xdotool windowclose). Xlib then calls its IO or
// protocol error handler, and by default ends the process. The program's last steps
// therefore run inside that handler, with no X call, and the process ends there.

#include <functional>

namespace desktop {

// On SDL's X11 video driver: when the connection or the game's window is lost, logs it, runs
// `lastSteps` (which must make no X call) and ends the process with the code it returns.
// Calling it again replaces the steps. Does nothing on other video drivers. Call it once the
// window exists.
void onXConnectionLoss(std::function<int()> lastSteps);

}  // namespace desktop
