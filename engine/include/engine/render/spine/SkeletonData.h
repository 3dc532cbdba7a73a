#pragma once
// The setup pose, skins, constraints, events and animations of a skeleton, read from the JSON
// export of the Spine editor: the 3.8 layout and the 4.0-4.2 layout (split timelines, absolute
// bezier curves, raw rotation values). Older files are read as 3.8 with a log line. Whatever
// the runtime does not apply (path and physics constraints, tint black as such) is named in one
// log line per file and feature.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::spine {

// How a bone takes its parent's world transform.
enum class Inherit { kNormal, kOnlyTranslation, kNoRotationOrReflection, kNoScale, kNoScaleOrReflection };

struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    float length = 0;
    Inherit inherit = Inherit::kNormal;
    bool skinRequired = false;  // active only while the skin lists it
};

enum class SlotBlend { kNormal, kAdditive, kMultiply, kScreen };

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // empty: nothing shown in the setup pose
    float color[4] = {1, 1, 1, 1};
    bool hasDark = false;  // tint black; drawn as plain tint
    float dark[3] = {0, 0, 0};
    SlotBlend blend = SlotBlend::kNormal;
};

// A run of numbered images shown by one attachment ("path" + zero-padded number).
struct Sequence {
    int count = 0;  // 0: the attachment has no sequence
    int start = 1, digits = 0, setup = 0;
    std::string regionName(const std::string& path, int index) const;
};

enum class AttachmentType { kRegion, kMesh, kClipping, kBoundingBox, kPath, kPoint };

struct Attachment {
    AttachmentType type = AttachmentType::kRegion;
    std::string name;
    std::string path;  // the atlas region; the name when the file gives none
    float color[4] = {1, 1, 1, 1};
    // Region placement on its bone.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    // Vertex attachments (mesh, clipping, bounding box): unweighted, x y per vertex; weighted,
    // per vertex a count of bones, then (bone, x, y, weight) per bone in `bones` and `vertices`.
    bool weighted = false;
    int vertexCount = 0;
    std::vector<int> bones;       // weighted: count, bone indices, count, ...
    std::vector<float> vertices;  // unweighted: x y ...; weighted: x y weight per influence
    std::vector<float> uvs;       // mesh: 0..1 over the region's original image, v downward
    std::vector<unsigned short> triangles;
    int endSlot = -1;  // clipping: the last slot clipped
    Sequence sequence;
    // Deform and sequence keys of this attachment are those of `timelineSource` (a linked mesh
    // shares its parent's unless it says otherwise).
    const Attachment* timelineSource = this;
    std::string linkedParent, linkedSkin;  // while reading
    bool linkedTimelines = true;
};

struct Skin {
    std::string name;
    std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>> attachments;  // (slot, name)
    std::vector<int> bones, ik, transforms;
    const Attachment* find(int slot, const std::string& name) const;
};

struct IkData {
    std::string name;
    int order = 0;
    bool skinRequired = false;
    std::vector<int> bones;  // one or two (parent, child)
    int target = 0;
    float mix = 1, softness = 0;
    int bendDirection = 1;
    bool compress = false, stretch = false, uniform = false;
};

struct TransformData {
    std::string name;
    int order = 0;
    bool skinRequired = false;
    std::vector<int> bones;
    int target = 0;
    float offsetRotation = 0, offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
    // rotate, x, y, scaleX, scaleY, shearY
    float mix[6] = {1, 1, 1, 1, 1, 1};
    bool local = false, relative = false;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue, audio;
    float volume = 1, balance = 0;
};

struct Event {
    float time = 0;
    int data = 0;  // index into SkeletonData::events
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float volume = 1, balance = 0;
};

enum class CurveType { kLinear, kStepped, kBezier };

// One key of a timeline: its time, the values of its channels and the curve to the next key.
// Bezier controls are absolute (time, value) pairs, four numbers per channel, as 4.x writes
// them; 3.8's normalised curves are turned into the same form when read.
struct Keyframe {
    float time = 0;
    std::vector<float> values;
    CurveType curve = CurveType::kLinear;
    std::vector<float> bezier;
    // Attachment keys: the name (absent: nothing shown).
    std::string name;
    bool hasName = false;
    // Deform keys: offsets for every vertex component.
    std::vector<float> deform;
    // Draw order keys: slot index per draw position; empty: the setup order.
    std::vector<int> drawOrder;
    // IK keys.
    int bendDirection = 1;
    bool compress = false, stretch = false;
    // Sequence keys (mode: a SequenceMode) and inherit keys (mode: an Inherit).
    int mode = 0, index = 0;
    float delay = 0;
};

enum class TimelineKind {
    kRotate, kTranslate, kTranslateX, kTranslateY, kScale, kScaleX, kScaleY, kShear, kShearX, kShearY, kInherit,
    kAttachment, kRgba, kRgb, kAlpha, kRgba2, kRgb2,
    kIk, kTransform, kDeform, kSequence, kDrawOrder
};

enum class SequenceMode { kHold, kOnce, kLoop, kPingpong, kOnceReverse, kLoopReverse, kPingpongReverse };

struct Timeline {
    TimelineKind kind = TimelineKind::kRotate;
    int target = 0;  // bone, slot or constraint index
    const Attachment* attachment = nullptr;  // deform and sequence keys
    std::vector<Keyframe> keys;  // in time order
};

struct Animation {
    std::string name;
    float duration = 0;  // the last key of any timeline or event
    std::vector<Timeline> timelines;  // in the order they apply
    std::vector<Event> events;        // in time order
};

class SkeletonData {
public:
    // False (with a log line) when the text is not a skeleton this runtime understands.
    // `source` names the file in log lines.
    bool parse(const std::string& json, float scale = 1.f, const std::string& source = "skeleton");

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    int findEvent(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;
    const Skin* defaultSkin() const { return defaultSkin_; }
    const Animation* findAnimation(const std::string& name) const;
    // Attachment of the default skin for a slot; null when absent.
    const Attachment* attachment(int slot, const std::string& name) const;

    std::string version;       // "skeleton"."spine"
    bool layout4 = false;      // the 4.x layout (true for 4.0 and later)
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    std::vector<IkData> ik;
    std::vector<TransformData> transforms;
    std::vector<EventData> events;
    std::map<std::string, Animation> animations;
    std::vector<std::string> animationOrder;  // as the file lists them
    // The constraint update order: (kind 0 = IK, 1 = transform; index), by "order".
    std::vector<std::pair<int, int>> constraintOrder;

private:
    const Skin* defaultSkin_ = nullptr;  // looked up once, after reading
};

}  // namespace engine::spine
