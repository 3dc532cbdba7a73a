#pragma once
// The posed state of one skeleton: bone locals from the setup pose plus animation timelines,
// world transforms in skeleton space, and the slot colours and attachments to draw.

#include <string>
#include <vector>

#include "engine/render/spine/SkeletonData.h"
#include "engine/render/spine/TextureAtlas.h"

namespace engine::spine {

struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World transform in skeleton space: (a b; c d) and translation.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
};

struct SlotPose {
    float color[4] = {1, 1, 1, 1};
    std::string attachment;
};

class SkeletonPose {
public:
    explicit SkeletonPose(const SkeletonData& data);

    void setToSetupPose();
    // Applies every timeline of `animation` at `time` seconds over the current locals.
    void apply(const Animation& animation, float time);
    void updateWorldTransforms();

    // Corners of the slot's region attachment in skeleton space, in the order bottom-left,
    // bottom-right, top-left, top-right (x, y pairs). Null when the slot shows nothing.
    const RegionAttachment* slotQuad(int slot, const AtlasRegion& region, float out[8]) const;

    const SkeletonData& data() const { return data_; }
    std::vector<BonePose> bones;
    std::vector<SlotPose> slots;

private:
    const SkeletonData& data_;
};

}  // namespace engine::spine
