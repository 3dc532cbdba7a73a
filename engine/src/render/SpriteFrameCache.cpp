/*
 * Keeps sprite frames under their names and fills itself from sheet files. Both ways of adding a
 * sheet end in addFromSheet, which parses the plist, gets its texture and then enters the frames.
 * Three containers work together: frames_ maps names to frames, framesBySheet_ records which names
 * a sheet brought, and packed_ marks names that a sheet may not replace. A sheet is known by the
 * plist string as given, so adding, asking and removing must use the same spelling.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/render/PropertyList.h"
#include "engine/render/SpriteSheetData.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Keeps the final slash so that a file name can be appended: "ui/hero.plist" gives "ui/", and a
// bare "hero.plist" gives "".
std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    // A dot before the last slash belongs to a folder: "ui/hero.plist" becomes "ui/hero.png", but
    // "v1.2/hero" becomes "v1.2/hero.png".
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addFromSheet(plist, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return addFromSheet(plist, &textureFile);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return framesBySheet_.count(plist) > 0;
}

bool SpriteFrameCache::addFromSheet(const std::string& plist, const std::string* textureFile) {
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPlist = files->fullPathForFilename(plist);
    if (fullPlist.empty()) {
        log("sprite sheet not found: %s", plist.c_str());
        return false;
    }
    SpriteSheetData sheet;
    if (!sheet.parse(PlistReader::parse(files->getStringFromFile(fullPlist)))) {
        log("sprite sheet unreadable: %s", plist.c_str());
        return false;
    }
    Texture2D* texture = nullptr;
    // A texture named by the caller has no fallback; otherwise the sheet's own name is tried
    // first, then the plist's path with .png.
    if (textureFile) {
        texture = TextureCache::getInstance()->addImage(*textureFile);
    } else {
        // The name in the sheet is relative to the sheet itself.
        if (!sheet.textureFileName.empty()) {
            texture = TextureCache::getInstance()->addImage(directoryOf(fullPlist) + sheet.textureFileName);
        }
        if (!texture) texture = TextureCache::getInstance()->addImage(withPngExtension(fullPlist));
    }
    if (!texture) {
        log("sprite sheet has no usable texture: %s", plist.c_str());
        return false;
    }
    // Made only once the texture is there, so a failed load can be tried again. From here the
    // sheet counts as loaded, even if no frame is accepted.
    std::set<std::string>& names = framesBySheet_[plist];
    for (const SpriteFrameData& d : sheet.frames) {
        // The name is not recorded for this sheet either, so removing the sheet leaves the packed
        // frame in place.
        if (packed_.count(d.name)) continue;
        // A frame may not reach outside its texture.
        const float w = d.rotated ? d.height : d.width, h = d.rotated ? d.width : d.height;
        if (d.x < 0 || d.y < 0 || d.x + w > texture->getPixelsWide() + 0.5f ||
            d.y + h > texture->getPixelsHigh() + 0.5f) {
            log("sprite sheet %s: frame %s lies outside its texture, skipped", plist.c_str(), d.name.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(d.x, d.y, d.width, d.height),
                                                            d.rotated, Vec2(d.offsetX, d.offsetY),
                                                            Size(d.originalWidth, d.originalHeight));
        frame->setName(d.name);
        texture->findOpaqueArea(static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(w), static_cast<int>(h));
        frames_[d.name] = frame;
        names.insert(d.name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frames_[name] = frame;
    // Without the packed mark, a sheet loaded later may replace this frame.
    packed_.erase(name);
}

void SpriteFrameCache::addPackedSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frames_[name] = frame;
    packed_.insert(name);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::getPackedSpriteFrame(const std::string& name) const {
    return packed_.count(name) ? getSpriteFrameByName(name) : nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
    packed_.erase(name);
}

// Forgetting the sheet's entry as well lets the same plist be loaded again.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesBySheet_.find(plist);
    if (it == framesBySheet_.end()) return;
    for (const std::string& name : it->second) frames_.erase(name);
    framesBySheet_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    framesBySheet_.clear();
    packed_.clear();
}

}  // namespace engine
