// Flat icon shapes (white on the glossy buttons), drawn at a centre and size.
#pragma once

#include <string>

#include "ctx.h"

namespace art {

Sdf iconShape(const std::string& kind, float cx, float cy, float s);
// Icon with a soft drop shadow.
void drawIcon(Image& img, const std::string& kind, float cx, float cy, float s, Color col);

}  // namespace art
