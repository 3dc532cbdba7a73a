/*
 * Holds the changing state of one skeleton and works out where its bones end up. A frame normally
 * runs setToSetupPose, then apply, then updateWorldTransforms: the first two write local bone
 * values, slots, constraint mixes and draw order, and the last turns them into world matrices and
 * runs the constraints. Bone values exist in three layers: local as animated, applied as used for
 * the matrix, and the world matrix itself. The skin decides which attachments are found and,
 * through updateActive, which bones and constraints take part.
 */
#include "engine/render/spine/SkeletonPose.h"

#include <algorithm>
#include <cmath>

namespace engine::spine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.f;
constexpr float kRadToDeg = 180.f / kPi;

float cosDeg(float d) { return std::cos(d * kDegToRad); }
float sinDeg(float d) { return std::sin(d * kDegToRad); }

// Index of the last key at or before `time`; -1 before the first key.
int keyBefore(const std::vector<Keyframe>& keys, float time) {
    // The binary search needs the keys sorted by time. With keys at 0, 1 and 1, time 1 gives index
    // 2, so the last of several equal keys counts.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// Cubic Bezier at parameter s, with p0 and p3 as end points and p1 and p2 as control points.
float cubic(float p0, float p1, float p2, float p3, float s) {
    const float u = 1 - s;
    return u * u * u * p0 + 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s * p3;
}

// Channel `ch` between key k0 (value v0) and k1 (value v1) at `time`.
float between(const Keyframe& k0, const Keyframe& k1, size_t ch, float v0, float v1, float time) {
    if (k0.curve == CurveType::kStepped) return v0;
    const float span = k1.time - k0.time;
    // Two keys at one time leave no span to divide by, so the later value is taken.
    if (span <= 0) return v1;
    // Each channel owns four bezier numbers, so channel 1 needs at least eight. A key with too few
    // falls back to a straight line.
    if (k0.curve == CurveType::kLinear || k0.bezier.size() < ch * 4 + 4) {
        return v0 + (v1 - v0) * (time - k0.time) / span;
    }
    // c[0] and c[2] are the control points' times, c[1] and c[3] their values. The loop searches
    // for the parameter at which the time curve reaches `time`; the value curve is then read at
    // that parameter.
    const float* c = &k0.bezier[ch * 4];
    // The curve's time is monotonic in its parameter for curves the editor writes: bisect.
    float lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        const float mid = (lo + hi) * 0.5f;
        if (cubic(k0.time, c[0], c[2], k1.time, mid) < time) lo = mid;
        else hi = mid;
    }
    return cubic(v0, c[1], c[3], v1, (lo + hi) * 0.5f);
}

// Progress 0..1 of a deform key towards the next.
float deformProgress(const Keyframe& k0, const Keyframe& k1, float time) {
    // Running the curve from 0 to 1 yields one factor that apply uses for the whole list of deform
    // numbers.
    return between(k0, k1, 0, 0, 1, time);
}

// Turns the key's start frame and the time since the key into a frame number. Hold keeps the key's
// frame; the other modes step one frame per delay and then stop, wrap or bounce within count.
int sequenceIndex(const Keyframe& k, float time, int count) {
    int index = k.index;
    const auto mode = static_cast<SequenceMode>(k.mode);
    if (mode == SequenceMode::kHold || count <= 0) return index;
    // The small addend keeps a time that lands on a frame change from rounding down to the frame
    // before. The cap keeps the cast to int in range. With delay 0.1, 0.35 after the key adds 3
    // frames.
    if (k.delay > 0) index += static_cast<int>(std::min((time - k.time) / k.delay + 0.0001f, 1e6f));
    // Length of one trip there and back without repeating the end frames: four frames give 6,
    // played as 0, 1, 2, 3, 2, 1.
    const int bounce = count * 2 - 2;
    switch (mode) {
        case SequenceMode::kOnce: return std::min(count - 1, index);
        case SequenceMode::kLoop: return index % count;
        case SequenceMode::kPingpong:
            // A single frame makes bounce 0, and a modulo by zero must not happen. For four
            // frames, index 5 comes back as 6 - 5 = 1.
            index = bounce == 0 ? 0 : index % bounce;
            return index >= count ? bounce - index : index;
        case SequenceMode::kOnceReverse: return std::max(count - 1 - index, 0);
        case SequenceMode::kLoopReverse: return count - 1 - index % count;
        case SequenceMode::kPingpongReverse:
            // Adding count - 1 starts the trip at the last frame: with four frames, indices 0, 1,
            // 2, 3 give 3, 2, 1, 0.
            index = bounce == 0 ? 0 : (index + count - 1) % bounce;
            return index >= count ? bounce - index : index;
        case SequenceMode::kHold: break;
    }
    return index;
}

}  // namespace

// Writes one float per channel of the key to `out`, which must have room for them. Before the
// first key it returns false and leaves `out` alone; from the last key on it holds that key's
// values.
bool sampleTimeline(const Timeline& t, float time, float* out) {
    const int i = keyBefore(t.keys, time);
    if (i < 0) return false;
    const Keyframe& k0 = t.keys[static_cast<size_t>(i)];
    if (static_cast<size_t>(i) + 1 >= t.keys.size()) {
        std::copy(k0.values.begin(), k0.values.end(), out);
        return true;
    }
    const Keyframe& k1 = t.keys[static_cast<size_t>(i) + 1];
    // Neighbouring keys must have the same number of values, as k1 is read by k0's channel count.
    for (size_t ch = 0; ch < k0.values.size(); ++ch) out[ch] = between(k0, k1, ch, k0.values[ch], k1.values[ch], time);
    return true;
}

// The order matters: updateActive reads skin_ and sets the flags that updateWorldTransforms obeys,
// and the setup pose supplies the values it computes from. The arrays run parallel to the data's,
// so one index serves both.
SkeletonPose::SkeletonPose(const SkeletonData& data) : data_(data) {
    bones.resize(data.bones.size());
    slots.resize(data.slots.size());
    ik.resize(data.ik.size());
    transforms.resize(data.transforms.size());
    skin_ = nullptr;
    updateActive();
    setToSetupPose();
    updateWorldTransforms();
}

// The current skin is asked first, so its attachment hides one of the same name in the skeleton
// data. An empty name means no attachment.
const Attachment* SkeletonPose::findAttachment(int slot, const std::string& name) const {
    if (name.empty()) return nullptr;
    if (skin_) {
        if (const Attachment* a = skin_->find(slot, name)) return a;
    }
    return data_.attachment(slot, name);
}

// Shows the named attachment in a slot; a name that is empty or not found clears the slot.
void SkeletonPose::setAttachment(int slot, const std::string& name) {
    SlotPose& s = slots[static_cast<size_t>(slot)];
    if (s.attachment && s.attachmentName == name) return;  // already shown: no lookup each frame
    const Attachment* a = findAttachment(slot, name);
    // Deform and sequence frame belong to the attachment shown before and would distort the new
    // one, so a real change drops them.
    if (a != s.attachment) {
        s.deform.clear();
        s.sequenceIndex = -1;
    }
    s.attachmentName = a ? name : std::string();
    s.attachment = a;
}

// Switches the skin; an empty name takes it off. An unknown name returns false and changes
// nothing.
bool SkeletonPose::setSkin(const std::string& name) {
    const Skin* next = nullptr;
    if (!name.empty()) {
        next = data_.findSkin(name);
        if (!next) return false;
    }
    if (next == skin_) return true;
    const Skin* old = skin_;
    skin_ = next;
    for (size_t i = 0; i < slots.size(); ++i) {
        const int slot = static_cast<int>(i);
        if (old) {
            // What the old skin showed is swapped for the new skin's attachment of that name.
            const std::string shown = slots[i].attachmentName;
            // Just the slots that show something from the old skin are looked up again. An
            // attachment that came from elsewhere stays.
            if (!shown.empty() && old->find(slot, shown) == slots[i].attachment) {
                slots[i].attachment = nullptr;  // look the name up again, in the new skin
                setAttachment(slot, shown);
            }
        } else {
            // Coming from no skin, the slots go back to their setup attachment, now looked up
            // through the new skin. Clearing the pointer gets past setAttachment's early return
            // and makes it reset the deform of whatever it finds.
            slots[i].attachment = nullptr;
            setAttachment(slot, data_.slots[i].attachment);
        }
    }
    // Needs the new skin_ in place. A bone switched on here has no current world matrix until
    // updateWorldTransforms runs.
    updateActive();
    return true;
}

// Sets the active flags in three steps that build on each other: bones by their own rule, then
// their parents, then the constraints, which read the finished bone flags.
void SkeletonPose::updateActive() {
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneData& b = data_.bones[i];
        bool on = !b.skinRequired;
        if (!on && skin_) on = std::find(skin_->bones.begin(), skin_->bones.end(), static_cast<int>(i)) != skin_->bones.end();
        bones[i].active = on;
    }
    // A bone the skin lists brings its parents.
    for (int i = static_cast<int>(bones.size()) - 1; i >= 0; --i) {
        if (!bones[static_cast<size_t>(i)].active) continue;
        // Climbs to the root, where the parent is negative. If the skin lists bone 5, whose parent
        // is 3 and whose grandparent is 0, all three become active.
        for (int p = data_.bones[static_cast<size_t>(i)].parent; p >= 0; p = data_.bones[static_cast<size_t>(p)].parent)
            bones[static_cast<size_t>(p)].active = true;
    }
    // A constraint applies when the skin lists it (if it must) and all its bones are active.
    auto applies = [&](const auto& c, const std::vector<int> Skin::*list, size_t i) {
        bool on = !c.skinRequired ||
                  (skin_ && std::find((skin_->*list).begin(), (skin_->*list).end(), static_cast<int>(i)) != (skin_->*list).end());
        on = on && bones[static_cast<size_t>(c.target)].active;
        for (int b : c.bones) on = on && bones[static_cast<size_t>(b)].active;
        return on;
    };
    for (size_t i = 0; i < ik.size(); ++i) ik[i].active = applies(data_.ik[i], &Skin::ik, i);
    for (size_t i = 0; i < transforms.size(); ++i) transforms[i].active = applies(data_.transforms[i], &Skin::transforms, i);
}

// Puts local bone values, slots, constraint settings and draw order back to the data's defaults.
// World matrices stay as they were until updateWorldTransforms.
void SkeletonPose::setToSetupPose() {
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneData& b = data_.bones[i];
        BonePose& p = bones[i];
        p.x = b.x, p.y = b.y, p.rotation = b.rotation, p.scaleX = b.scaleX, p.scaleY = b.scaleY;
        p.shearX = b.shearX, p.shearY = b.shearY;
        p.inherit = b.inherit;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        const SlotData& s = data_.slots[i];
        std::copy(s.color, s.color + 4, slots[i].color);
        std::copy(s.dark, s.dark + 3, slots[i].dark);
        setAttachment(static_cast<int>(i), s.attachment);
        // Cleared here as well, because setAttachment returns early, deform untouched, when the
        // setup attachment is already showing.
        slots[i].deform.clear();
        slots[i].sequenceIndex = -1;
    }
    for (size_t i = 0; i < ik.size(); ++i) {
        const IkData& c = data_.ik[i];
        ik[i].mix = c.mix, ik[i].softness = c.softness, ik[i].bendDirection = c.bendDirection;
        ik[i].compress = c.compress, ik[i].stretch = c.stretch;
    }
    for (size_t i = 0; i < transforms.size(); ++i) std::copy(data_.transforms[i].mix, data_.transforms[i].mix + 6, transforms[i].mix);
    drawOrder.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) drawOrder[i] = static_cast<int>(i);
}

// Writes the animation's values at `time` over the current pose. Bone values are computed from the
// setup data, so applying twice does not add up. A timeline that has not reached its first key
// writes nothing, so without a prior setToSetupPose the last frame's value would remain. Timelines
// run in list order: a slot's attachment timeline has to come before its deform and sequence
// timelines for them to act on the newly shown attachment.
void SkeletonPose::apply(const Animation& animation, float time, bool loop) {
    // With duration 2, time 5 plays as 1. A duration of zero would make fmod return NaN, hence the
    // test.
    if (loop && animation.duration > 0) time = std::fmod(time, animation.duration);
    // Shared buffer for sampleTimeline, so a key may carry at most eight values. The longest use
    // below is seven, for light color with alpha plus dark color.
    float v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (const Timeline& t : animation.timelines) {
        const size_t target = static_cast<size_t>(t.target);
        const int i = keyBefore(t.keys, time);
        if (i < 0) continue;  // before the first key the setup pose stands
        const Keyframe& key = t.keys[static_cast<size_t>(i)];
        switch (t.kind) {
            case TimelineKind::kRotate:
            case TimelineKind::kTranslate:
            case TimelineKind::kTranslateX:
            case TimelineKind::kTranslateY:
            case TimelineKind::kScale:
            case TimelineKind::kScaleX:
            case TimelineKind::kScaleY:
            case TimelineKind::kShear:
            case TimelineKind::kShearX:
            case TimelineKind::kShearY: {
                sampleTimeline(t, time, v);
                BonePose& b = bones[target];
                const BoneData& s = data_.bones[target];
                switch (t.kind) {
                    // Rotation, position and shear keys are added to the setup value, while scale
                    // keys multiply it: a setup scale of 2 with key value 0.5 gives 1.
                    case TimelineKind::kRotate: b.rotation = s.rotation + v[0]; break;
                    case TimelineKind::kTranslate: b.x = s.x + v[0], b.y = s.y + v[1]; break;
                    case TimelineKind::kTranslateX: b.x = s.x + v[0]; break;
                    case TimelineKind::kTranslateY: b.y = s.y + v[0]; break;
                    case TimelineKind::kScale: b.scaleX = s.scaleX * v[0], b.scaleY = s.scaleY * v[1]; break;
                    case TimelineKind::kScaleX: b.scaleX = s.scaleX * v[0]; break;
                    case TimelineKind::kScaleY: b.scaleY = s.scaleY * v[0]; break;
                    case TimelineKind::kShear: b.shearX = s.shearX + v[0], b.shearY = s.shearY + v[1]; break;
                    case TimelineKind::kShearX: b.shearX = s.shearX + v[0]; break;
                    default: b.shearY = s.shearY + v[0]; break;
                }
                break;
            }
            case TimelineKind::kInherit:
                bones[target].inherit = static_cast<Inherit>(key.mode);
                break;
            case TimelineKind::kAttachment: {
                static const std::string kNone;
                // A key without a name hides the attachment, since an empty name finds nothing.
                setAttachment(t.target, key.hasName ? key.name : kNone);
                break;
            }
            case TimelineKind::kRgba:
            case TimelineKind::kRgb:
            case TimelineKind::kAlpha:
            case TimelineKind::kRgba2:
            case TimelineKind::kRgb2: {
                sampleTimeline(t, time, v);
                SlotPose& s = slots[target];
                if (t.kind == TimelineKind::kAlpha) {
                    s.color[3] = v[0];
                } else {
                    // The light color comes first with 4 or 3 values and the dark color follows,
                    // so its three values start at v[4] or v[3].
                    const size_t n = t.kind == TimelineKind::kRgba || t.kind == TimelineKind::kRgba2 ? 4 : 3;
                    std::copy(v, v + n, s.color);
                    if (t.kind == TimelineKind::kRgba2 || t.kind == TimelineKind::kRgb2) std::copy(v + n, v + n + 3, s.dark);
                }
                break;
            }
            case TimelineKind::kIk: {
                sampleTimeline(t, time, v);
                IkPose& p = ik[target];
                p.mix = v[0], p.softness = v[1];
                // These cannot be blended; they switch when the key is reached, while mix and
                // softness glide.
                p.bendDirection = key.bendDirection, p.compress = key.compress, p.stretch = key.stretch;
                break;
            }
            case TimelineKind::kTransform:
                sampleTimeline(t, time, v);
                std::copy(v, v + 6, transforms[target].mix);
                break;
            case TimelineKind::kDeform: {
                SlotPose& s = slots[target];
                // The timeline applies only while the slot shows an attachment that takes its
                // timelines from the one named here. Otherwise the deform would land on vertices
                // it was not made for.
                if (!s.attachment || s.attachment->timelineSource != t.attachment) break;
                if (static_cast<size_t>(i) + 1 >= t.keys.size()) {
                    s.deform = key.deform;
                    break;
                }
                const Keyframe& next = t.keys[static_cast<size_t>(i) + 1];
                const float p = deformProgress(key, next, time);
                s.deform.resize(key.deform.size());
                // Both keys must hold equally many numbers, as next is read by the length of key.
                for (size_t k = 0; k < key.deform.size(); ++k) s.deform[k] = key.deform[k] + (next.deform[k] - key.deform[k]) * p;
                break;
            }
            case TimelineKind::kSequence: {
                SlotPose& s = slots[target];
                if (!s.attachment || s.attachment->timelineSource != t.attachment) break;
                s.sequenceIndex = sequenceIndex(key, time, s.attachment->sequence.count);
                break;
            }
            case TimelineKind::kDrawOrder:
                // An order of another length is ignored, so drawOrder keeps one entry per slot.
                if (key.drawOrder.size() == slots.size()) drawOrder = key.drawOrder;
                break;
        }
    }
}

// Builds a bone's world matrix from its applied values and its parent's matrix, so the parent has
// to be computed first. The columns (a, c) and (b, d) are the bone's x and y axes in the world.
void SkeletonPose::updateBone(int index) {
    BonePose& b = bones[static_cast<size_t>(index)];
    const BoneData& data = data_.bones[static_cast<size_t>(index)];
    // Angles of the two axes. Rotation 30 without shear gives 30 and 120; shear turns one axis
    // without the other.
    const float rx = b.arotation + b.ashearX, ry = b.arotation + 90 + b.ashearY;
    const int parent = data.parent;
    if (parent < 0) {
        b.a = cosDeg(rx) * b.ascaleX, b.b = cosDeg(ry) * b.ascaleY;
        b.c = sinDeg(rx) * b.ascaleX, b.d = sinDeg(ry) * b.ascaleY;
        b.worldX = b.ax, b.worldY = b.ay;
        return;
    }
    const BonePose& p = bones[static_cast<size_t>(parent)];
    float pa = p.a, pb = p.b, pc = p.c, pd = p.d;
    // The position follows the parent's full matrix in each inherit mode; the modes below differ
    // just in the axes.
    b.worldX = pa * b.ax + pb * b.ay + p.worldX;
    b.worldY = pc * b.ax + pd * b.ay + p.worldY;
    switch (b.inherit) {
        case Inherit::kNormal: {
            const float la = cosDeg(rx) * b.ascaleX, lb = cosDeg(ry) * b.ascaleY;
            const float lc = sinDeg(rx) * b.ascaleX, ld = sinDeg(ry) * b.ascaleY;
            b.a = pa * la + pb * lc, b.b = pa * lb + pb * ld;
            b.c = pc * la + pd * lc, b.d = pc * lb + pd * ld;
            return;
        }
        case Inherit::kOnlyTranslation:
            b.a = cosDeg(rx) * b.ascaleX, b.b = cosDeg(ry) * b.ascaleY;
            b.c = sinDeg(rx) * b.ascaleX, b.d = sinDeg(ry) * b.ascaleY;
            return;
        case Inherit::kNoRotationOrReflection: {
            // The parent's scale and shear without its rotation or reflection.
            float s = pa * pa + pc * pc, prx;
            if (s > 0.0001f) {
                // Replaces the parent's y axis by one at right angles to its x axis, with the
                // length that keeps the area. The absolute value removes a reflection.
                s = std::fabs(pa * pd - pb * pc) / s;
                pb = pc * s;
                pd = pa * s;
                prx = std::atan2(pc, pa) * kRadToDeg;
            } else {
                // The parent's x axis has no length and so no direction; the angle is taken from
                // its y axis instead.
                pa = 0, pc = 0;
                prx = 90 - std::atan2(pd, pb) * kRadToDeg;
            }
            // Takes the parent's angle off before the parent's matrix puts it back. For a parent
            // turned by 90 and a bone at 30, rxr is -60, and the resulting x axis points at 30
            // again.
            const float rxr = b.arotation + b.ashearX - prx, ryr = b.arotation + b.ashearY - prx + 90;
            const float la = cosDeg(rxr) * b.ascaleX, lb = cosDeg(ryr) * b.ascaleY;
            const float lc = sinDeg(rxr) * b.ascaleX, ld = sinDeg(ryr) * b.ascaleY;
            b.a = pa * la - pb * lc, b.b = pa * lb - pb * ld;
            b.c = pc * la + pd * lc, b.d = pc * lb + pd * ld;
            return;
        }
        case Inherit::kNoScale:
        case Inherit::kNoScaleOrReflection: {
            // The parent's rotation applied to the bone's direction, normalised to unit length.
            const float cs = cosDeg(b.arotation), sn = sinDeg(b.arotation);
            float za = pa * cs + pb * sn, zc = pc * cs + pd * sn;
            float s = std::sqrt(za * za + zc * zc);
            // A direction of almost no length is left as it is, since dividing by it would blow
            // up.
            if (s > 0.00001f) s = 1 / s;
            za *= s, zc *= s;
            s = std::sqrt(za * za + zc * zc);
            // kNoScale keeps the parent's mirroring by flipping the y axis; kNoScaleOrReflection
            // leaves it out.
            if (b.inherit == Inherit::kNoScale && pa * pd - pb * pc < 0) s = -s;
            const float r = kPi / 2 + std::atan2(zc, za);
            const float zb = std::cos(r) * s, zd = std::sin(r) * s;
            // The rotation is already in za and zc, so just shear and scale go in here.
            const float la = cosDeg(b.ashearX) * b.ascaleX, lb = cosDeg(90 + b.ashearY) * b.ascaleY;
            const float lc = sinDeg(b.ashearX) * b.ascaleX, ld = sinDeg(90 + b.ashearY) * b.ascaleY;
            b.a = za * la + zb * lc, b.b = za * lb + zb * ld;
            b.c = zc * la + zd * lc, b.d = zc * lb + zd * ld;
            return;
        }
    }
}

// Goes the other way from updateBone: derives applied values from a world matrix that was set
// directly. A root bone with a = 0, b = -2, c = 3, d = 0 yields scale 3 by 2, rotation 90 and no
// shear. The parent's world matrix must be current.
void SkeletonPose::appliedFromWorld(int index) {
    BonePose& b = bones[static_cast<size_t>(index)];
    const BoneData& data = data_.bones[static_cast<size_t>(index)];
    float ra = b.a, rb = b.b, rc = b.c, rd = b.d;
    if (data.parent < 0) {
        b.ax = b.worldX, b.ay = b.worldY;
    } else {
        const BonePose& p = bones[static_cast<size_t>(data.parent)];
        const float det = p.a * p.d - p.b * p.c;
        // A flattened parent has no inverse; 0 stands in for it, so the results become 0 instead
        // of infinite.
        const float pid = std::fabs(det) > 1e-12f ? 1 / det : 0;
        const float ia = p.d * pid, ib = p.b * pid, ic = p.c * pid, id = p.a * pid;
        const float dx = b.worldX - p.worldX, dy = b.worldY - p.worldY;
        b.ax = dx * ia - dy * ib;
        b.ay = dy * id - dx * ic;
        // A bone that takes just its position from the parent has no parent axes in its matrix, so
        // nothing needs undoing there.
        if (b.inherit != Inherit::kOnlyTranslation) {
            ra = ia * b.a - ib * b.c, rb = ia * b.b - ib * b.d;
            rc = id * b.c - ic * b.a, rd = id * b.d - ic * b.b;
        }
    }
    // Many rotation and shear pairs give the same axes. Fixing x shear at 0 lets the x axis alone
    // set the rotation, and the skew goes into y shear.
    b.ashearX = 0;
    b.ascaleX = std::sqrt(ra * ra + rc * rc);
    if (b.ascaleX > 0.0001f) {
        const float det = ra * rd - rb * rc;
        b.ascaleY = det / b.ascaleX;
        b.ashearY = -std::atan2(ra * rb + rc * rd, det) * kRadToDeg;
        b.arotation = std::atan2(rc, ra) * kRadToDeg;
    } else {
        b.ascaleX = 0;
        b.ascaleY = std::sqrt(rb * rb + rd * rd);
        b.ashearY = 0;
        b.arotation = 90 - std::atan2(rd, rb) * kRadToDeg;
    }
}

// Computes the world matrices of the active bones, then runs the constraints in the data's order,
// each seeing the results of those before it. The single forward pass requires parents to have
// lower indices than their children.
void SkeletonPose::updateWorldTransforms() {
    for (size_t i = 0; i < bones.size(); ++i) {
        BonePose& b = bones[i];
        // Applied values start afresh from the local ones on each call, so changes made to them by
        // constraints do not pile up or leak into the animated pose.
        b.ax = b.x, b.ay = b.y, b.arotation = b.rotation, b.ascaleX = b.scaleX, b.ascaleY = b.scaleY;
        b.ashearX = b.shearX, b.ashearY = b.shearY;
        if (b.active) updateBone(static_cast<int>(i));
    }
    if (data_.constraintOrder.empty()) return;
    std::vector<char> moved(bones.size());
    for (const auto& [kind, index] : data_.constraintOrder) {
        const std::vector<int>* constrained = nullptr;
        if (kind == 0) {
            if (!ik[static_cast<size_t>(index)].active) continue;
            applyIk(*this, data_.ik[static_cast<size_t>(index)], ik[static_cast<size_t>(index)]);
            constrained = &data_.ik[static_cast<size_t>(index)].bones;
        } else {
            if (!transforms[static_cast<size_t>(index)].active) continue;
            applyTransform(*this, data_.transforms[static_cast<size_t>(index)], transforms[static_cast<size_t>(index)]);
            constrained = &data_.transforms[static_cast<size_t>(index)].bones;
        }
        // Bones below the constrained ones follow them; the constrained ones stay as set.
        std::fill(moved.begin(), moved.end(), 0);
        // 2 marks a constrained bone, 1 a bone that has to follow. In a chain 0, 1, 2, 3 with bone
        // 1 constrained, bones 2 and 3 are recomputed while 0 and 1 keep their matrices.
        for (int b : *constrained) moved[static_cast<size_t>(b)] = 2;
        for (size_t i = 0; i < bones.size(); ++i) {
            const int parent = data_.bones[i].parent;
            // A constrained bone is skipped even below a moved parent, since updateBone would
            // overwrite what the constraint set.
            if (moved[i] == 2 || parent < 0 || !moved[static_cast<size_t>(parent)]) continue;
            moved[i] = 1;
            if (bones[i].active) updateBone(static_cast<int>(i));
        }
    }
}

}  // namespace engine::spine
