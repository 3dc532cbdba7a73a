#include "engine/render/spine/SkeletonData.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "engine/Log.h"

namespace engine::spine {

namespace {

using rapidjson::Value;

float num(const Value& obj, const char* key, float fallback) {
    if (!obj.IsObject()) return fallback;
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsNumber()) return fallback;
    return it->value.GetFloat();
}

std::string str(const Value& obj, const char* key, const std::string& fallback = {}) {
    if (!obj.IsObject()) return fallback;
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsString()) return fallback;
    return it->value.GetString();
}

// "rrggbbaa" (or "rrggbb") into 0..1 floats; untouched when malformed.
void parseColor(const std::string& hex, float* out) {
    if (hex.size() != 8 && hex.size() != 6) return;
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        char pair[3] = {hex[i * 2], hex[i * 2 + 1], 0};
        char* end = nullptr;
        long v = std::strtol(pair, &end, 16);
        if (end != pair + 2) return;
        out[i] = static_cast<float>(v) / 255.f;
    }
}

void readCurve(const Value& key, Curve& curve) {
    auto it = key.FindMember("curve");
    if (it == key.MemberEnd()) return;
    const Value& c = it->value;
    if (c.IsString()) {
        if (std::string(c.GetString()) == "stepped") curve.type = CurveType::kStepped;
    } else if (c.IsNumber()) {  // one number, the other three beside it
        curve.type = CurveType::kBezier;
        curve.c1 = c.GetFloat();
        curve.c2 = num(key, "c2", 0);
        curve.c3 = num(key, "c3", 1);
        curve.c4 = num(key, "c4", 1);
    } else if (c.IsArray() && c.Size() >= 4 && c[0].IsNumber() && c[1].IsNumber() && c[2].IsNumber() &&
               c[3].IsNumber()) {
        curve.type = CurveType::kBezier;
        curve.c1 = c[0].GetFloat();
        curve.c2 = c[1].GetFloat();
        curve.c3 = c[2].GetFloat();
        curve.c4 = c[3].GetFloat();
    }
}

bool readKeys(const Value& array, TimelineKind kind, float scale, Timeline& out) {
    if (!array.IsArray()) return false;
    for (const Value& k : array.GetArray()) {
        if (!k.IsObject()) continue;
        Keyframe key;
        key.time = num(k, "time", 0);
        switch (kind) {
            case TimelineKind::kRotate:
                key.value[0] = num(k, "angle", num(k, "value", 0));
                break;
            case TimelineKind::kTranslate:
                key.value[0] = num(k, "x", 0) * scale;
                key.value[1] = num(k, "y", 0) * scale;
                break;
            case TimelineKind::kScale:
                key.value[0] = num(k, "x", 1);
                key.value[1] = num(k, "y", 1);
                break;
            case TimelineKind::kColor:
                key.value[0] = key.value[1] = key.value[2] = key.value[3] = 1;
                parseColor(str(k, "color", "ffffffff"), key.value);
                break;
            case TimelineKind::kAttachment: {
                auto it = k.FindMember("name");
                key.hasName = it != k.MemberEnd() && it->value.IsString();
                if (key.hasName) key.name = it->value.GetString();
                break;
            }
        }
        readCurve(k, key.curve);
        out.keys.push_back(std::move(key));
    }
    std::stable_sort(out.keys.begin(), out.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return !out.keys.empty();
}

void readAttachment(const Value& v, const std::string& name, float scale, RegionAttachment& a) {
    a.name = name;
    a.path = str(v, "path", str(v, "name", name));
    a.x = num(v, "x", 0) * scale;
    a.y = num(v, "y", 0) * scale;
    a.rotation = num(v, "rotation", 0);
    a.scaleX = num(v, "scaleX", 1);
    a.scaleY = num(v, "scaleY", 1);
    a.width = num(v, "width", 0) * scale;
    a.height = num(v, "height", 0) * scale;
    parseColor(str(v, "color", "ffffffff"), a.color);
}

}  // namespace

float Curve::apply(float t) const {
    if (type == CurveType::kStepped) return 0;
    if (type == CurveType::kLinear) return t;
    // Cubic Bezier from (0,0) to (1,1) with controls (c1,c2) and (c3,c4): find the parameter whose
    // x is t (x is monotonic in it for valid curves), then return its y.
    auto bez = [](float p1, float p2, float s) {
        const float u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    float lo = 0, hi = 1, s = t;
    for (int i = 0; i < 30; ++i) {
        s = (lo + hi) * 0.5f;
        if (bez(c1, c3, s) < t) lo = s; else hi = s;
    }
    return bez(c2, c4, s);
}

bool SkeletonData::parse(const std::string& json, float scale) {
    bones.clear();
    slots.clear();
    animations.clear();
    attachments.clear();
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        log("skeleton: not a JSON object");
        return false;
    }
    auto bonesIt = doc.FindMember("bones");
    if (bonesIt == doc.MemberEnd() || !bonesIt->value.IsArray()) {
        log("skeleton: no bones");
        return false;
    }
    for (const Value& b : bonesIt->value.GetArray()) {
        BoneData bone;
        bone.name = str(b, "name");
        const std::string parent = str(b, "parent");
        if (!parent.empty()) {
            bone.parent = findBone(parent);
            if (bone.parent < 0) {  // parents come first in a valid file
                log("skeleton: bone %s has unknown parent %s", bone.name.c_str(), parent.c_str());
                return false;
            }
        }
        bone.x = num(b, "x", 0) * scale;
        bone.y = num(b, "y", 0) * scale;
        bone.rotation = num(b, "rotation", 0);
        bone.scaleX = num(b, "scaleX", 1);
        bone.scaleY = num(b, "scaleY", 1);
        bone.length = num(b, "length", 0) * scale;
        bones.push_back(std::move(bone));
    }
    if (bones.empty()) {
        log("skeleton: no bones");
        return false;
    }
    auto slotsIt = doc.FindMember("slots");
    if (slotsIt != doc.MemberEnd() && slotsIt->value.IsArray()) {
        for (const Value& s : slotsIt->value.GetArray()) {
            SlotData slot;
            slot.name = str(s, "name");
            slot.bone = findBone(str(s, "bone"));
            if (slot.bone < 0) {
                log("skeleton: slot %s has unknown bone", slot.name.c_str());
                return false;
            }
            slot.attachment = str(s, "attachment");
            parseColor(str(s, "color", "ffffffff"), slot.color);
            const std::string blend = str(s, "blend", "normal");
            if (blend == "additive") slot.blend = SlotBlend::kAdditive;
            if (blend == "multiply") slot.blend = SlotBlend::kMultiply;
            if (blend == "screen") slot.blend = SlotBlend::kScreen;
            slots.push_back(std::move(slot));
        }
    }

    // Skins: an array of {name, attachments} (newer files) or an object of skin name -> slots.
    auto readSkinSlots = [&](const Value& skinSlots) {
        if (!skinSlots.IsObject()) return;
        for (auto& slotEntry : skinSlots.GetObject()) {
            const int slot = findSlot(slotEntry.name.GetString());
            if (slot < 0 || !slotEntry.value.IsObject()) continue;
            for (auto& att : slotEntry.value.GetObject()) {
                const std::string type = str(att.value, "type", "region");
                if (type != "region") continue;
                RegionAttachment a;
                readAttachment(att.value, att.name.GetString(), scale, a);
                attachments[{slot, a.name}] = std::move(a);
            }
        }
    };
    auto skinsIt = doc.FindMember("skins");
    if (skinsIt != doc.MemberEnd()) {
        const Value& skins = skinsIt->value;
        if (skins.IsArray()) {
            for (const Value& skin : skins.GetArray()) {
                if (str(skin, "name") != "default") continue;
                auto a = skin.FindMember("attachments");
                if (a != skin.MemberEnd()) readSkinSlots(a->value);
            }
        } else if (skins.IsObject()) {
            auto d = skins.FindMember("default");
            if (d != skins.MemberEnd()) readSkinSlots(d->value);
        }
    }

    auto animsIt = doc.FindMember("animations");
    if (animsIt != doc.MemberEnd() && animsIt->value.IsObject()) {
        for (auto& animEntry : animsIt->value.GetObject()) {
            Animation anim;
            anim.name = animEntry.name.GetString();
            const Value& a = animEntry.value;
            if (!a.IsObject()) continue;
            auto boneTimelines = a.FindMember("bones");
            if (boneTimelines != a.MemberEnd() && boneTimelines->value.IsObject()) {
                for (auto& bt : boneTimelines->value.GetObject()) {
                    const int bone = findBone(bt.name.GetString());
                    if (bone < 0 || !bt.value.IsObject()) continue;
                    for (auto& kind : bt.value.GetObject()) {
                        const std::string k = kind.name.GetString();
                        Timeline t;
                        t.target = bone;
                        if (k == "rotate") t.kind = TimelineKind::kRotate;
                        else if (k == "translate") t.kind = TimelineKind::kTranslate;
                        else if (k == "scale") t.kind = TimelineKind::kScale;
                        else continue;
                        if (readKeys(kind.value, t.kind, t.kind == TimelineKind::kTranslate ? scale : 1.f, t)) {
                            anim.timelines.push_back(std::move(t));
                        }
                    }
                }
            }
            auto slotTimelines = a.FindMember("slots");
            if (slotTimelines != a.MemberEnd() && slotTimelines->value.IsObject()) {
                for (auto& st : slotTimelines->value.GetObject()) {
                    const int slot = findSlot(st.name.GetString());
                    if (slot < 0 || !st.value.IsObject()) continue;
                    for (auto& kind : st.value.GetObject()) {
                        const std::string k = kind.name.GetString();
                        Timeline t;
                        t.target = slot;
                        if (k == "color" || k == "rgba") t.kind = TimelineKind::kColor;
                        else if (k == "attachment") t.kind = TimelineKind::kAttachment;
                        else continue;
                        if (readKeys(kind.value, t.kind, 1.f, t)) anim.timelines.push_back(std::move(t));
                    }
                }
            }
            for (const Timeline& t : anim.timelines) anim.duration = std::max(anim.duration, t.keys.back().time);
            animations[anim.name] = std::move(anim);
        }
    }
    return true;
}

int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

const RegionAttachment* SkeletonData::attachment(int slot, const std::string& name) const {
    auto it = attachments.find({slot, name});
    return it == attachments.end() ? nullptr : &it->second;
}

}  // namespace engine::spine
