#include "engine/render/spine/SkeletonPose.h"

#include <cmath>

namespace engine::spine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Index of the last key at or before `time`; -1 before the first key.
int keyBefore(const std::vector<Keyframe>& keys, float time) {
    int lo = 0, hi = static_cast<int>(keys.size()) - 1, found = -1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (keys[mid].time <= time) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found;
}

// Interpolated value of component `n` values between key i and the next one.
void sample(const std::vector<Keyframe>& keys, int i, float time, int n, float* out, bool angle) {
    const Keyframe& k0 = keys[i];
    if (i + 1 >= static_cast<int>(keys.size())) {
        for (int j = 0; j < n; ++j) out[j] = k0.value[j];
        return;
    }
    const Keyframe& k1 = keys[i + 1];
    const float span = k1.time - k0.time;
    float p = span > 0 ? (time - k0.time) / span : 1.f;
    p = k0.curve.apply(p < 0 ? 0 : (p > 1 ? 1 : p));
    for (int j = 0; j < n; ++j) {
        float delta = k1.value[j] - k0.value[j];
        if (angle) delta -= 360.f * std::round(delta / 360.f);  // the short way round
        out[j] = k0.value[j] + delta * p;
    }
}

}  // namespace

SkeletonPose::SkeletonPose(const SkeletonData& data) : data_(data) {
    bones.resize(data.bones.size());
    slots.resize(data.slots.size());
    setToSetupPose();
    updateWorldTransforms();
}

void SkeletonPose::setToSetupPose() {
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneData& b = data_.bones[i];
        bones[i].x = b.x;
        bones[i].y = b.y;
        bones[i].rotation = b.rotation;
        bones[i].scaleX = b.scaleX;
        bones[i].scaleY = b.scaleY;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        const SlotData& s = data_.slots[i];
        for (int c = 0; c < 4; ++c) slots[i].color[c] = s.color[c];
        slots[i].attachment = s.attachment;
    }
}

void SkeletonPose::apply(const Animation& animation, float time) {
    for (const Timeline& t : animation.timelines) {
        const int i = keyBefore(t.keys, time);
        if (i < 0) continue;  // before the first key the setup pose stands
        float v[4] = {0, 0, 0, 0};
        switch (t.kind) {
            case TimelineKind::kRotate: {
                sample(t.keys, i, time, 1, v, true);
                BonePose& b = bones[t.target];
                b.rotation = data_.bones[t.target].rotation + v[0];
                break;
            }
            case TimelineKind::kTranslate: {
                sample(t.keys, i, time, 2, v, false);
                BonePose& b = bones[t.target];
                b.x = data_.bones[t.target].x + v[0];
                b.y = data_.bones[t.target].y + v[1];
                break;
            }
            case TimelineKind::kScale: {
                sample(t.keys, i, time, 2, v, false);
                BonePose& b = bones[t.target];
                b.scaleX = data_.bones[t.target].scaleX * v[0];
                b.scaleY = data_.bones[t.target].scaleY * v[1];
                break;
            }
            case TimelineKind::kColor: {
                sample(t.keys, i, time, 4, v, false);
                for (int c = 0; c < 4; ++c) slots[t.target].color[c] = v[c];
                break;
            }
            case TimelineKind::kAttachment:
                slots[t.target].attachment = t.keys[i].hasName ? t.keys[i].name : std::string();
                break;
        }
    }
}

void SkeletonPose::updateWorldTransforms() {
    for (size_t i = 0; i < bones.size(); ++i) {
        BonePose& b = bones[i];
        const float r = b.rotation * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        const float la = cs * b.scaleX, lb = -sn * b.scaleY, lc = sn * b.scaleX, ld = cs * b.scaleY;
        const int parent = data_.bones[i].parent;
        if (parent < 0) {
            b.a = la, b.b = lb, b.c = lc, b.d = ld;
            b.worldX = b.x;
            b.worldY = b.y;
            continue;
        }
        const BonePose& p = bones[parent];
        b.a = p.a * la + p.b * lc;
        b.b = p.a * lb + p.b * ld;
        b.c = p.c * la + p.d * lc;
        b.d = p.c * lb + p.d * ld;
        b.worldX = p.a * b.x + p.b * b.y + p.worldX;
        b.worldY = p.c * b.x + p.d * b.y + p.worldY;
    }
}

const RegionAttachment* SkeletonPose::slotQuad(int slot, const AtlasRegion& region, float out[8]) const {
    const SlotPose& s = slots[slot];
    if (s.attachment.empty()) return nullptr;
    const RegionAttachment* a = data_.attachment(slot, s.attachment);
    if (!a || region.originalWidth <= 0 || region.originalHeight <= 0) return nullptr;
    // The attachment box covers the original (untrimmed) image; the packed pixels sit inside it.
    const float rsx = a->width / region.originalWidth * a->scaleX;
    const float rsy = a->height / region.originalHeight * a->scaleY;
    const float x0 = -a->width / 2 * a->scaleX + region.offsetX * rsx;
    const float y0 = -a->height / 2 * a->scaleY + region.offsetY * rsy;
    const float x1 = x0 + region.width * rsx;
    const float y1 = y0 + region.height * rsy;
    const float r = a->rotation * kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    const float local[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
    const BonePose& b = bones[data_.slots[slot].bone];
    for (int i = 0; i < 4; ++i) {
        const float lx = local[i * 2], ly = local[i * 2 + 1];
        const float ax = a->x + cs * lx - sn * ly;
        const float ay = a->y + sn * lx + cs * ly;
        out[i * 2] = b.a * ax + b.b * ay + b.worldX;
        out[i * 2 + 1] = b.c * ax + b.d * ay + b.worldY;
    }
    return a;
}

}  // namespace engine::spine
