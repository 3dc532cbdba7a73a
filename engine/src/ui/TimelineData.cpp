/*
 * Turns a JSON timeline into sorted keyframe tracks and reads their values at a given frame.
 * TimelineData::parse goes through tracks, keys and named animations, skips malformed entries with
 * a warning where the caller wants them, and fills in the duration from the last key. Each
 * property type decides what value shape its keys must have. sampleTrack relies on what parse
 * ensures: a stored track has at least one key, and its keys are in frame order.
 */
#include "engine/ui/TimelineData.h"

#include <algorithm>

namespace engine {
namespace {

bool parseProperty(const std::string& name, TimelineProperty* out) {
    static const std::pair<const char*, TimelineProperty> table[] = {
        {"position", TimelineProperty::Position}, {"scale", TimelineProperty::Scale},
        {"rotation", TimelineProperty::Rotation}, {"opacity", TimelineProperty::Opacity},
        {"color", TimelineProperty::Color},       {"visible", TimelineProperty::Visible},
        {"image", TimelineProperty::Image},
    };
    for (const auto& [text, prop] : table)
        if (name == text) {
            *out = prop;
            return true;
        }
    return false;
}

bool readNumbers(const rapidjson::Value& v, float* out, int count) {
    // The count must match exactly: two numbers for a colour are refused, not padded.
    if (!v.IsArray() || static_cast<int>(v.Size()) != count) return false;
    for (int i = 0; i < count; ++i) {
        if (!v[static_cast<rapidjson::SizeType>(i)].IsNumber()) return false;
        // A later bad element can leave earlier ones already written; the caller throws the whole
        // key away on false.
        out[i] = v[static_cast<rapidjson::SizeType>(i)].GetFloat();
    }
    return true;
}

bool readKeyValue(TimelineProperty prop, const rapidjson::Value& v, TimelineKey* key) {
    switch (prop) {
    case TimelineProperty::Position: return readNumbers(v, key->value, 2);
    case TimelineProperty::Scale:
        // A single number scales both axes alike: 1.5 is read as 1.5, 1.5.
        if (v.IsNumber()) {
            key->value[0] = key->value[1] = v.GetFloat();
            return true;
        }
        return readNumbers(v, key->value, 2);
    case TimelineProperty::Rotation:
    case TimelineProperty::Opacity:
        if (!v.IsNumber()) return false;
        key->value[0] = v.GetFloat();
        return true;
    case TimelineProperty::Color: return readNumbers(v, key->value, 3);
    case TimelineProperty::Visible:
        if (!v.IsBool()) return false;
        key->flag = v.GetBool();
        return true;
    case TimelineProperty::Image:
        if (!v.IsString()) return false;
        key->image = v.GetString();
        return true;
    }
    return false;
}

// Empty parts are dropped, so "a//b/" gives "a" and "b", and an empty path gives no parts at all.
// A node whose name contains a slash cannot be addressed.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

}  // namespace

// Flags and image names have no values in between, so they switch at their key.
bool isInterpolated(TimelineProperty property) {
    return property != TimelineProperty::Visible && property != TimelineProperty::Image;
}

const TimelineAnimation* TimelineData::findAnimation(const std::string& name) const {
    // With duplicate names the first animation in the list wins.
    for (const auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

// The result is never null: input that is not an object yields a timeline without tracks. The
// warnings pointer may be null, and then messages are dropped.
std::shared_ptr<TimelineData> TimelineData::parse(const rapidjson::Value& tl,
                                                  std::vector<std::string>* warnings) {
    auto data = std::make_shared<TimelineData>();
    auto warn = [&](std::string text) {
        if (warnings) warnings->push_back(std::move(text));
    };
    if (!tl.IsObject()) {
        warn("timeline is not an object");
        return data;
    }
    // Starting at zero keeps the derived duration from going negative when all keys have negative
    // frames.
    int lastKey = 0;
    if (auto it = tl.FindMember("tracks"); it != tl.MemberEnd() && it->value.IsArray()) {
        for (const auto& t : it->value.GetArray()) {
            if (!t.IsObject() || !t.HasMember("target") || !t["target"].IsString() ||
                !t.HasMember("property") || !t["property"].IsString() || !t.HasMember("keys") ||
                !t["keys"].IsArray()) {
                warn("timeline track without target, property or keys skipped");
                continue;
            }
            TimelineTrack track;
            track.target = splitPath(t["target"].GetString());
            if (!parseProperty(t["property"].GetString(), &track.property)) {
                warn(std::string("unknown timeline property [") + t["property"].GetString() + "]");
                continue;
            }
            for (const auto& k : t["keys"].GetArray()) {
                TimelineKey key;
                if (!k.IsObject() || !k.HasMember("frame") || !k["frame"].IsInt() ||
                    !k.HasMember("value") || !readKeyValue(track.property, k["value"], &key)) {
                    warn("timeline key of [" + std::string(t["target"].GetString()) + "] skipped");
                    continue;
                }
                key.frame = k["frame"].GetInt();
                if (auto tw = k.FindMember("tween"); tw != k.MemberEnd() && tw->value.IsBool())
                    key.tween = tw->value.GetBool();
                // Overrides a "tween" given in the data, since stepping properties must not be
                // blended.
                if (!isInterpolated(track.property)) key.tween = false;
                track.keys.push_back(std::move(key));
            }
            // A track with no usable key is left out because sampleTrack reads keys[i] without
            // checking for an empty list.
            if (track.keys.empty() || track.target.empty()) continue;
            // The sort is stable so that keys on the same frame keep their written order; sampling
            // then takes the last of them.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
            lastKey = std::max(lastKey, track.keys.back().frame);
            data->tracks.push_back(std::move(track));
        }
    }
    data->duration = lastKey;
    // An integer duration replaces the derived one even when it is shorter than the last key.
    // Other types are ignored, and a negative value becomes 0.
    if (auto it = tl.FindMember("duration"); it != tl.MemberEnd() && it->value.IsInt())
        data->duration = std::max(0, it->value.GetInt());
    // A speed of zero or less is ignored, leaving the default, so a parsed timeline cannot run
    // backwards or stand still.
    if (auto it = tl.FindMember("speed"); it != tl.MemberEnd() && it->value.IsNumber() &&
                                          it->value.GetFloat() > 0)
        data->speed = it->value.GetFloat();
    if (auto it = tl.FindMember("animations"); it != tl.MemberEnd() && it->value.IsArray()) {
        for (const auto& a : it->value.GetArray()) {
            if (!a.IsObject() || !a.HasMember("name") || !a["name"].IsString() ||
                !a.HasMember("start") || !a["start"].IsInt() || !a.HasMember("end") ||
                !a["end"].IsInt()) {
                warn("timeline animation without name, start or end skipped");
                continue;
            }
            // The range is stored unchecked; gotoFrameAndPlay clamps it when the animation is
            // played.
            data->animations.push_back({a["name"].GetString(), a["start"].GetInt(), a["end"].GetInt()});
        }
    }
    return data;
}

// Needs a track with at least one key. Before the first key and after the last, the nearest key's
// value is held.
TimelineSample sampleTrack(const TimelineTrack& track, int frame) {
    TimelineSample s;
    const auto& keys = track.keys;
    // last key at or before the frame (the first key before any)
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].frame <= frame) ++i;
    const TimelineKey& k = keys[i];
    std::copy(std::begin(k.value), std::end(k.value), s.value);
    s.flag = k.flag;
    // Points into the track instead of copying the string, so the sample must not outlive the
    // track.
    s.image = &k.image;
    if (k.tween && frame > k.frame && i + 1 < keys.size()) {
        const TimelineKey& next = keys[i + 1];
        // The next key lies after the frame, and the frame after k, so the divisor is positive.
        // With 0 at frame 10 and 100 at frame 20, frame 15 gives t = 0.5 and the value 50.
        float t = static_cast<float>(frame - k.frame) / static_cast<float>(next.frame - k.frame);
        for (int c = 0; c < 3; ++c) s.value[c] = k.value[c] + (next.value[c] - k.value[c]) * t;
    }
    return s;
}

}  // namespace engine
