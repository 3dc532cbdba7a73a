#pragma once
// The setup pose and animations of a skeleton, read from the JSON export of the Spine editor.
// The subset kept: bones (translate / rotate / scale), slots with region attachments of the
// default skin, and animation timelines for bone rotate / translate / scale and slot colour /
// attachment. Meshes, IK, events and draw-order keys are skipped.

#include <map>
#include <string>
#include <vector>

namespace engine::spine {

struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float length = 0;
};

enum class SlotBlend { kNormal, kAdditive, kMultiply, kScreen };

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // empty: nothing shown in the setup pose
    float color[4] = {1, 1, 1, 1};
    SlotBlend blend = SlotBlend::kNormal;
};

struct RegionAttachment {
    std::string name;
    std::string path;  // the atlas region; the name when the file gives none
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    float color[4] = {1, 1, 1, 1};
};

enum class CurveType { kLinear, kStepped, kBezier };

struct Curve {
    CurveType type = CurveType::kLinear;
    float c1 = 0, c2 = 0, c3 = 1, c4 = 1;
    // Progress 0..1 between two keys mapped through the curve.
    float apply(float t) const;
};

struct Keyframe {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
    std::string name;  // attachment keys
    bool hasName = false;
    Curve curve;  // from this key to the next
};

enum class TimelineKind { kRotate, kTranslate, kScale, kColor, kAttachment };

struct Timeline {
    TimelineKind kind = TimelineKind::kRotate;
    int target = 0;  // bone or slot index
    std::vector<Keyframe> keys;  // in time order
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
};

class SkeletonData {
public:
    // False (with a log line) when the text is not a skeleton this runtime understands.
    bool parse(const std::string& json, float scale = 1.f);

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
    // Attachment of the default skin for a slot; null when absent.
    const RegionAttachment* attachment(int slot, const std::string& name) const;

    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::map<std::string, Animation> animations;
    std::map<std::pair<int, std::string>, RegionAttachment> attachments;  // (slot, name)
};

}  // namespace engine::spine
