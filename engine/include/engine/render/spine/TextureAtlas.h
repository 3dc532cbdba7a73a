#pragma once
// The text atlas that goes with a skeleton: pages (one image each) and named regions on them.
// Both the older "xy / size / orig / offset" and the newer "bounds / offsets" spellings are read.
// A region with "rotate: true" (or 90) is stored turned a quarter clockwise on its page.

#include <string>
#include <vector>

namespace engine::spine {

struct AtlasPage {
    std::string file;  // relative to the atlas file
    int width = 0, height = 0;  // 0 when the atlas does not say; the image's size is used then
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0;           // top-left on the page, y downward
    int width = 0, height = 0;  // unrotated size of the packed pixels
    int originalWidth = 0, originalHeight = 0;
    int offsetX = 0, offsetY = 0;  // packed pixels' corner inside the original, from bottom-left
    bool rotate = false;
};

class TextureAtlas {
public:
    bool parse(const std::string& text);
    const AtlasRegion* findRegion(const std::string& name) const;

    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
};

}  // namespace engine::spine
