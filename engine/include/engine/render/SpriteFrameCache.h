#pragma once
// Sprite frames by name, filled from sprite sheets (XML property lists from sheet packers).

#include <map>
#include <set>
#include <string>

#include "engine/RefPtr.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Adds every frame of the sheet but those of pictures packed already (below). The texture
    // is the one the sheet names (next to the sheet), else the sheet's name with ".png". False
    // (with a log line) when either is unusable; a sheet already added is not read again.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // A picture packed onto a shared sheet: a sheet added later that has a frame of the same
    // name (the same picture) keeps this one, which batches with the rest of its screen.
    void addPackedSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame of a picture packed by that name; nullptr for any other.
    SpriteFrame* getPackedSpriteFrame(const std::string& name) const;
    // nullptr when no sheet added so far has the frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();

private:
    bool addFromSheet(const std::string& plist, const std::string* textureFile);
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::set<std::string>> framesBySheet_;
    std::set<std::string> packed_;
};

}  // namespace engine
