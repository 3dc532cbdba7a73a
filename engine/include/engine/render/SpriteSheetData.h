#pragma once
// The frames of a sprite sheet in the XML property-list format that sheet packers export
// (formats 0 to 3): each frame's rectangle on the texture, whether it is stored turned a
// quarter clockwise, its trim offset and its original size; and the texture file's name.

#include <string>
#include <vector>

#include "engine/render/PropertyList.h"

namespace engine {

struct SpriteFrameData {
    std::string name;
    float x = 0, y = 0, width = 0, height = 0;  // on the texture, pixels, y downward; unrotated size
    bool rotated = false;
    float offsetX = 0, offsetY = 0;  // centre of the trimmed pixels from the original's centre, y up
    float originalWidth = 0, originalHeight = 0;
};

struct SpriteSheetData {
    std::vector<SpriteFrameData> frames;
    std::string textureFileName;  // as the file names it (relative to the sheet), may be empty

    // False (with a log line) when the value has no "frames" dictionary.
    bool parse(const PlistValue& root);
};

}  // namespace engine
