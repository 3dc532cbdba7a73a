// Skeleton JSON and texture atlases. The first byte chooses; a skeleton that reads is posed
// through every animation at a few times, as a playing skeleton would be.
#include "FuzzSupport.h"
#include "engine/render/spine/SkeletonData.h"
#include "engine/render/spine/SkeletonGeometry.h"
#include "engine/render/spine/SkeletonPose.h"
#include "engine/render/spine/TextureAtlas.h"

namespace {

void readAtlas(const std::string& text) {
    engine::spine::TextureAtlas atlas;
    atlas.parse(text);
}

void readSkeleton(const std::string& text) {
    engine::spine::SkeletonData skeleton;
    if (!skeleton.parse(text)) return;
    engine::spine::SkeletonPose pose(skeleton);
    // Every attachment name the skins use is a region of the atlas, so everything is built.
    engine::spine::TextureAtlas atlas;
    atlas.pages.push_back({"page.png", 16, 16});
    for (const auto& skin : skeleton.skins)
        for (const auto& [key, attachment] : skin->attachments) {
            engine::spine::AtlasRegion region;
            region.name = attachment->path;
            region.width = region.height = region.originalWidth = region.originalHeight = 8;
            atlas.regions.push_back(region);
        }
    if (!skeleton.skins.empty()) pose.setSkin(skeleton.skins.back()->name);
    for (const auto& [name, animation] : skeleton.animations) {
        for (float t : {0.f, animation.duration * 0.5f, animation.duration, animation.duration + 1.f}) {
            pose.setToSetupPose();
            pose.apply(animation, t);
            pose.updateWorldTransforms();
            engine::spine::buildDrawList(pose, atlas);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzsupport::readWithChosen(data, size, {readAtlas, readSkeleton});
}
