#pragma once
// The timeline of a layout file as plain data (see engine/docs/layout-format.md), and the value
// a track shows at a frame. LayoutTimeline applies these values to nodes.

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace engine {

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Color, Visible, Image };

struct TimelineKey {
    int frame = 0;
    float value[3] = {0, 0, 0};  // position x,y / scale x,y / rotation / opacity / r,g,b
    bool flag = false;           // visible
    std::string image;           // image
    bool tween = true;
};

struct TimelineTrack {
    std::vector<std::string> target;  // name path
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKey> keys;    // sorted by frame, never empty
};

struct TimelineAnimation {
    std::string name;
    int start = 0;
    int end = 0;
};

// What a track shows at one frame.
struct TimelineSample {
    float value[3] = {0, 0, 0};
    bool flag = false;
    const std::string* image = nullptr;
};

struct TimelineData {
    int duration = 0;
    float speed = 1.0f;
    std::vector<TimelineAnimation> animations;
    std::vector<TimelineTrack> tracks;

    const TimelineAnimation* findAnimation(const std::string& name) const;

    // Reads the "timeline" object of a layout file. Malformed tracks or keys are skipped with a
    // line in `warnings`; the result is never null.
    static std::shared_ptr<TimelineData> parse(const rapidjson::Value& timeline,
                                               std::vector<std::string>* warnings = nullptr);
};

bool isInterpolated(TimelineProperty property);
TimelineSample sampleTrack(const TimelineTrack& track, int frame);

}  // namespace engine
