#pragma once
#include "Options.h"

namespace desktop {
// The window mode: the game in a resizable window until it is closed. Returns the exit code.
int runWindow(const Options& options);
// After the game has ended (its view with it): closes the window system's connection.
void closeWindowSystem();
}  // namespace desktop
