// Timeline tracks: parsing and the value each track shows at a frame.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "engine/ui/TimelineData.h"

namespace engine {
namespace {

// The JSON document dies on return while the tests go on reading targets and image names, so the
// parsed timeline has to own its data. Callers that pass no warnings vector send a null pointer
// through to parse.
std::shared_ptr<TimelineData> parseTimeline(const char* json, std::vector<std::string>* warnings = nullptr) {
    rapidjson::Document d;
    d.Parse(json);
    EXPECT_FALSE(d.HasParseError());
    return TimelineData::parse(d, warnings);
}

TEST(TimelineData, InterpolatesHoldsAndClampsAtTheEnds) {
    auto tl = parseTimeline(R"({"tracks": [
        {"target": "bg/pic", "property": "position",
         "keys": [{"frame": 10, "value": [0, 100]}, {"frame": 20, "value": [50, 0], "tween": false},
                  {"frame": 30, "value": [90, 90]}]}]})");
    // This has to be an ASSERT, since the next line takes a reference to the first element.
    ASSERT_EQ(tl->tracks.size(), 1u);
    const auto& t = tl->tracks[0];
    EXPECT_EQ(t.target, (std::vector<std::string>{"bg", "pic"}));
    EXPECT_EQ(tl->duration, 30);  // the last key when no duration is given

    struct Case {
        int frame;
        float x, y;
    } cases[] = {
        {0, 0, 100},   // before the first key: its value
        {10, 0, 100},
        {15, 25, 50},  // halfway
        {19, 45, 10},
        {20, 50, 0},
        {29, 50, 0},   // tween false: held until the next key
        {30, 90, 90},
        {500, 90, 90},
    };
    // Between keys the value is linear: frame 15 is 5/10 of the way from frame 10 to 20, giving x
    // 25 and y 50, and frame 19 is 9/10, giving 45 and 10. The tween flag belongs to the key that
    // opens a segment, so the false on frame 20 freezes 20 to 29 and not the stretch before it.
    for (const auto& c : cases) {
        TimelineSample s = sampleTrack(t, c.frame);
        EXPECT_FLOAT_EQ(s.value[0], c.x) << "frame " << c.frame;
        EXPECT_FLOAT_EQ(s.value[1], c.y) << "frame " << c.frame;
    }
}

TEST(TimelineData, ImagesAndVisibilityStepAndKeysAreSorted) {
    // The image keys are listed as 5, 0, 100, so the samples below come out right only if parsing
    // sorts them by frame.
    auto tl = parseTimeline(R"({"duration": 100, "speed": 0.5, "tracks": [
        {"target": "pic", "property": "image",
         "keys": [{"frame": 5, "value": "b.png"}, {"frame": 0, "value": "a.png"}, {"frame": 100, "value": "dim.png"}]},
        {"target": "pic", "property": "visible",
         "keys": [{"frame": 0, "value": true}, {"frame": 50, "value": false}]},
        {"target": "pic", "property": "scale", "keys": [{"frame": 0, "value": 1}, {"frame": 10, "value": [2, 3]}]}]})");
    ASSERT_EQ(tl->tracks.size(), 3u);
    EXPECT_EQ(tl->duration, 100);
    EXPECT_FLOAT_EQ(tl->speed, 0.5f);
    const auto& image = tl->tracks[0];
    EXPECT_EQ(*sampleTrack(image, 0).image, "a.png");
    // An image can't be blended, so the earlier key holds right up to the frame before the next
    // one.
    EXPECT_EQ(*sampleTrack(image, 4).image, "a.png");
    EXPECT_EQ(*sampleTrack(image, 5).image, "b.png");
    EXPECT_EQ(*sampleTrack(image, 99).image, "b.png");
    EXPECT_EQ(*sampleTrack(image, 100).image, "dim.png");
    EXPECT_TRUE(sampleTrack(tl->tracks[1], 49).flag);
    EXPECT_FALSE(sampleTrack(tl->tracks[1], 50).flag);
    // A single number for scale sets both axes, so frame 0 is (1, 1). Halfway to (2, 3) is (1.5,
    // 2).
    TimelineSample s = sampleTrack(tl->tracks[2], 5);
    EXPECT_FLOAT_EQ(s.value[0], 1.5f);
    EXPECT_FLOAT_EQ(s.value[1], 2.0f);
}

TEST(TimelineData, BadTracksAndKeysAreSkippedWithAWarning) {
    std::vector<std::string> warnings;
    // There are four mistakes here, one for each expected warning: an animation without a range,
    // an unknown property, a text value for opacity and a track without a target.
    auto tl = parseTimeline(R"({"animations": [{"name": "stage1", "start": 0, "end": 40}, {"name": "x"}],
        "tracks": [
        {"target": "a", "property": "wobble", "keys": [{"frame": 0, "value": 1}]},
        {"target": "b", "property": "opacity", "keys": [{"frame": 0, "value": "x"}, {"frame": 4, "value": 0}]},
        {"property": "opacity", "keys": []}]})",
                            &warnings);
    ASSERT_EQ(tl->tracks.size(), 1u);
    // Track "b" loses only its bad key and survives with the one at frame 4.
    EXPECT_EQ(tl->tracks[0].keys.size(), 1u);
    EXPECT_EQ(warnings.size(), 4u);
    ASSERT_NE(tl->findAnimation("stage1"), nullptr);
    EXPECT_EQ(tl->findAnimation("stage1")->end, 40);
    EXPECT_EQ(tl->findAnimation("x"), nullptr);
}

}  // namespace
}  // namespace engine
