// Skeleton JSON and texture atlases. The first byte chooses; a skeleton that reads is posed
// through every animation at a few times, as a playing skeleton would be.
#include "FuzzSupport.h"
#include "engine/render/spine/SkeletonData.h"
#include "engine/render/spine/SkeletonPose.h"
#include "engine/render/spine/TextureAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::environment();
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        engine::spine::TextureAtlas atlas;
        atlas.parse(text);
        return 0;
    }
    engine::spine::SkeletonData skeleton;
    if (!skeleton.parse(text)) return 0;
    engine::spine::SkeletonPose pose(skeleton);
    const engine::spine::AtlasRegion region{};
    for (const auto& [name, animation] : skeleton.animations) {
        for (float t : {0.f, animation.duration * 0.5f, animation.duration, animation.duration + 1.f}) {
            pose.setToSetupPose();
            pose.apply(animation, t);
            pose.updateWorldTransforms();
            float quad[8];
            for (int slot = 0; slot < static_cast<int>(skeleton.slots.size()); ++slot)
                pose.slotQuad(slot, region, quad);
        }
    }
    return 0;
}
