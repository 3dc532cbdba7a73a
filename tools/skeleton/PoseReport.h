#pragma once
// One JSON line per pose or animation, as polyblock-skeleton prints them.
#include <string>

#include "engine/render/spine/SkeletonPose.h"
#include "engine/render/spine/TextureAtlas.h"

namespace skeletontool {

// {"animation": NAME, "duration": SECONDS}
std::string durationLine(const engine::spine::Animation& animation);
// {"animation", "time", "bones": [{"name","a","b","c","d","x","y"}...], "slots": [{"name",
// "attachment","drawn"}...]}: bones in the file's order, slots in the file's order.
std::string poseLine(const std::string& animation, float time, const engine::spine::SkeletonPose& pose,
                     const engine::spine::TextureAtlas& atlas);

}  // namespace skeletontool
