/*
 * Turns an animation's length or a finished pose into one line of JSON text, without a line break
 * at its end. Both functions write straight into a string buffer through a rapidjson writer, so
 * keys appear in the order of the calls and each Start needs its matching End. Floats pass through
 * rounded first, which keeps noise out of the text and makes lines easy to compare.
 */
#include "PoseReport.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

#include "engine/render/spine/SkeletonGeometry.h"

namespace skeletontool {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Six decimals: finer differences are float noise, not pose.
double rounded(float v) {
    const double r = std::round(static_cast<double>(v) * 1e6) / 1e6;
    // A tiny negative such as -0.0000001 rounds to -0.0, which would print with a minus sign. It
    // equals 0, so this returns plain 0.0.
    return r == 0 ? 0.0 : r;
}

std::string durationLine(const engine::spine::Animation& animation) {
    rapidjson::StringBuffer out;
    Writer w(out);
    w.StartObject();
    w.Key("animation");
    w.String(animation.name.c_str());
    w.Key("duration");
    w.Double(rounded(animation.duration));
    w.EndObject();
    return out.GetString();
}

std::string poseLine(const std::string& animation, float time, const engine::spine::SkeletonPose& pose,
                     const engine::spine::TextureAtlas& atlas) {
    const engine::spine::SkeletonData& data = pose.data();
    rapidjson::StringBuffer out;
    Writer w(out);
    w.SetMaxDecimalPlaces(6);
    w.StartObject();
    w.Key("animation");
    w.String(animation.c_str());
    w.Key("time");
    w.Double(rounded(time));
    w.Key("bones");
    w.StartArray();
    // Bones in the pose and in its data share their index: the numbers come from one, the name
    // from the other. The slots below work the same way.
    for (size_t i = 0; i < pose.bones.size(); ++i) {
        const engine::spine::BonePose& b = pose.bones[i];
        w.StartObject();
        w.Key("name");
        w.String(data.bones[i].name.c_str());
        const std::pair<const char*, float> fields[] = {{"a", b.a}, {"b", b.b},      {"c", b.c},
                                                        {"d", b.d}, {"x", b.worldX}, {"y", b.worldY}};
        for (const auto& [key, value] : fields) {
            w.Key(key);
            w.Double(rounded(value));
        }
        w.EndObject();
    }
    w.EndArray();
    w.Key("slots");
    w.StartArray();
    for (size_t i = 0; i < pose.slots.size(); ++i) {
        w.StartObject();
        w.Key("name");
        w.String(data.slots[i].name.c_str());
        w.Key("attachment");
        // The key is written either way, with null for a slot that has no attachment.
        if (pose.slots[i].attachment)
            w.String(pose.slots[i].attachmentName.c_str());
        else
            w.Null();
        w.Key("drawn");
        w.Bool(engine::spine::slotDrawn(pose, atlas, static_cast<int>(i)));
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return out.GetString();
}

}  // namespace skeletontool
