#pragma once
// The X server can drop the program's connection at any moment: the window destroyed from
// outside (xkill), the server gone. Xlib then calls its IO error handler, and ends the
// process when the handler returns; the connection is dead, so any later X call fails too.
// The program's last steps therefore run inside that handler, with no X call, and the
// process ends there.

#include <functional>

namespace desktop {

// On SDL's X11 video driver: when the connection is lost, logs it, runs `lastSteps` (which
// must make no X call) and ends the process with the code it returns. Calling it again
// replaces the steps. Does nothing on other video drivers.
void onXConnectionLoss(std::function<int()> lastSteps);

}  // namespace desktop
