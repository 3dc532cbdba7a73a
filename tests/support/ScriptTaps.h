#pragma once
// Taps for the program's input scripts, aimed at widgets of the shipped layouts as they lie
// on the 720 x 1280 screen.

#include <string>

#include "engine/engine.h"

namespace testsupport {

// The middle of a layout's widget ("Sprite_8/Pause_Home"), in design points, with the layout
// laid out to `screen` (the visible design size); a test failure and (0, 0) when the layout or
// the widget is missing.
engine::Vec2 layoutCentre(const std::string& layout, const std::string& path,
                          const engine::Size& screen = engine::Size(720, 1280));

// A script's down at `frame` and up at the next, both at `p`.
std::string scriptTap(int frame, engine::Vec2 p);

// The home screen's Play at frame 125, when the loading screen has given way to it.
std::string scriptTapPlay();

}  // namespace testsupport
