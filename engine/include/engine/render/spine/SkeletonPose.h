#pragma once
// The posed state of one skeleton: bone locals from the setup pose plus animation timelines,
// constraints (IK, transform) applied in the file's order, world transforms in skeleton space,
// the skin, and the slot colours, attachments, deforms and draw order to draw.

#include <string>
#include <vector>

#include "engine/render/spine/SkeletonData.h"

namespace engine::spine {

struct BonePose {
    // Local values: the setup pose with the animation applied.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    // Applied values: the locals as constraints left them; the world transform is made of these.
    float ax = 0, ay = 0, arotation = 0, ascaleX = 1, ascaleY = 1, ashearX = 0, ashearY = 0;
    // World transform in skeleton space: (a b; c d) and translation.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    Inherit inherit = Inherit::kNormal;  // the setup's, unless an inherit timeline changes it
    bool active = true;  // skin-only bones are inactive while the skin lacks them
};

struct SlotPose {
    float color[4] = {1, 1, 1, 1};
    float dark[3] = {0, 0, 0};
    std::string attachmentName;
    const Attachment* attachment = nullptr;  // from the skin, else the default skin
    std::vector<float> deform;               // empty: the attachment's own vertices
    int sequenceIndex = -1;                  // -1: the sequence's setup index
};

struct IkPose {
    float mix = 1, softness = 0;
    int bendDirection = 1;
    bool compress = false, stretch = false;
    bool active = true;
};

struct TransformPose {
    float mix[6] = {1, 1, 1, 1, 1, 1};
    bool active = true;
};

class SkeletonPose {
public:
    explicit SkeletonPose(const SkeletonData& data);

    // Changes the skin ("" for none): attachments shown from the old skin are replaced by the
    // new skin's of the same name; with no skin before, the setup attachments are shown.
    // False (nothing changes) for an unknown skin.
    bool setSkin(const std::string& name);
    const Skin* skin() const { return skin_; }

    void setToSetupPose();
    // Applies every timeline of `animation` at `time` seconds over the current locals (wrapped
    // into the animation when looping).
    void apply(const Animation& animation, float time, bool loop = false);
    // World transforms of every active bone, constraints in their order.
    void updateWorldTransforms();

    // The slot's attachment by name from the skin, else the default skin; null when absent.
    const Attachment* findAttachment(int slot, const std::string& name) const;
    void setAttachment(int slot, const std::string& name);
    // The world transform of bone `i` from its applied values.
    void updateBone(int i);
    // The applied values that give bone `i` its current world transform.
    void appliedFromWorld(int i);

    const SkeletonData& data() const { return data_; }
    std::vector<BonePose> bones;
    std::vector<SlotPose> slots;
    std::vector<IkPose> ik;
    std::vector<TransformPose> transforms;
    std::vector<int> drawOrder;  // slot indices, back to front

private:
    void updateActive();
    const SkeletonData& data_;
    const Skin* skin_ = nullptr;
};

// Constraints, applied to a pose whose bones up to the constraint are current.
void applyIk(SkeletonPose& pose, const IkData& data, const IkPose& state);
void applyTransform(SkeletonPose& pose, const TransformData& data, const TransformPose& state);

// Value of a timeline's channels at `time`: false before its first key.
bool sampleTimeline(const Timeline& timeline, float time, float* out);

}  // namespace engine::spine
