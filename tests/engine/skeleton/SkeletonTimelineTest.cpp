// Bone timelines and world transforms in both layouts: curves (4.x absolute controls, 3.8
// normalised), raw and short-way rotation, split timelines, shear and inherit modes.
#include "SkeletonFixture.h"

using namespace skeletontest;

namespace {

TEST(SkeletonTimelines, CurvesAndRotationInBothLayouts) {
    // 4.x: bezier controls are (time, value) pairs; rotation interpolates the raw values.
    const std::string v4 = file(R"(
      "bones": [{"name": "root"}],
      "animations": {
        "ease": {"bones": {"root": {"rotate": [
          {"time": 0, "value": 0, "curve": [0.25, 0, 0.75, 90]}, {"time": 1, "value": 90}]}}},
        "easeIn": {"bones": {"root": {"rotate": [
          {"time": 0, "value": 0, "curve": [0.5, 0, 1, 90]}, {"time": 1, "value": 90}]}}},
        "turn": {"bones": {"root": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 360}]}}},
        "step": {"bones": {"root": {"rotate": [{"time": 0, "value": 10, "curve": "stepped"}, {"time": 1, "value": 90}]}}}
      })");
    // 3.8: the curve is normalised and rotation takes the short way round.
    const std::string v38 = file(R"(
      "bones": [{"name": "root"}],
      "animations": {
        "ease": {"bones": {"root": {"rotate": [
          {"time": 0, "angle": 0, "curve": 0.25, "c2": 0, "c3": 0.75, "c4": 1}, {"time": 1, "angle": 90}]}}},
        "turn": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 360}]}}},
        "wrap": {"bones": {"root": {"rotate": [{"time": 0, "angle": 170}, {"time": 2, "angle": -170}]}}}
      })", "3.8.99");
    struct Case {
        const std::string* json;
        const char* animation;
        float time, rotation;
    } cases[] = {
        {&v4, "ease", 0.5f, 45},      // symmetric ease: half way at half time
        {&v4, "ease", 0.25f, 16.412f},  // x(s) = 0.25 at s = 0.2725; y(s) = 90 (3 (1 - s) s^2 + s^3)
        {&v4, "turn", 0.25f, 90},     // 0 -> 360 turns a full circle
        {&v4, "turn", 0.5f, 180},
        {&v4, "step", 0.99f, 10},
        {&v4, "step", 1.0f, 90},
        {&v38, "ease", 0.5f, 45},
        {&v38, "turn", 0.25f, 0},     // the short way from 0 to 360 is no turn
        {&v38, "wrap", 1.0f, 180},    // 170 -> -170 passes through 180
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " at " + std::to_string(c.time));
        SkeletonData d;
        load(d, *c.json);
        SkeletonPose pose(d);
        poseAt(pose, c.animation, c.time);
        const float r = std::fmod(pose.bones[0].rotation + 720.f, 360.f);
        const float want = std::fmod(c.rotation + 720.f, 360.f);
        EXPECT_NEAR(std::min(std::fabs(r - want), 360 - std::fabs(r - want)), 0, 0.05f) << pose.bones[0].rotation;
    }
    // The ease-in's half-time value lies below the linear 45.
    SkeletonData d;
    load(d, v4);
    SkeletonPose pose(d);
    poseAt(pose, "easeIn", 0.5f);
    EXPECT_LT(pose.bones[0].rotation, 40);
}

TEST(SkeletonTimelines, SplitTimelinesAndShear) {
    SkeletonData d;
    load(d, file(R"(
      "bones": [{"name": "root"}, {"name": "b", "parent": "root", "x": 1, "scaleY": 2, "shearY": 30}],
      "slots": [{"name": "s", "bone": "b", "color": "ff0000ff"}],
      "animations": {"split": {
        "bones": {"b": {
          "translatex": [{"time": 0, "value": 0}, {"time": 1, "value": 10}],
          "translatey": [{"time": 0, "value": 4}],
          "scalex": [{"time": 0, "value": 1}, {"time": 1, "value": 3}],
          "shearx": [{"time": 0, "value": 0}, {"time": 1, "value": 20}]}},
        "slots": {"s": {
          "rgb": [{"time": 0, "color": "000000"}, {"time": 1, "color": "ffffff"}],
          "alpha": [{"time": 0, "value": 1}, {"time": 1, "value": 0}],
          "rgba2": [{"time": 2, "light": "ffffffff", "dark": "ff0000"}]}}
      }})"));
    SkeletonPose pose(d);
    poseAt(pose, "", 0);
    // Shear Y 30: the y axis leans to 120 degrees, scaled by 2.
    expectMatrix(pose.bones[1], 1, 2 * std::cos(120 * 3.14159265f / 180), 0, 2 * std::sin(120 * 3.14159265f / 180), 1, 0);
    poseAt(pose, "split", 0.5f);
    const BonePose& b = pose.bones[1];
    EXPECT_NEAR(b.x, 6, 1e-4);  // setup 1 + 5
    EXPECT_NEAR(b.y, 4, 1e-4);
    EXPECT_NEAR(b.scaleX, 2, 1e-4);
    EXPECT_NEAR(b.scaleY, 2, 1e-4);  // untouched by scalex
    EXPECT_NEAR(b.shearX, 10, 1e-4);
    // x axis at shear 10, scaled 2.
    EXPECT_NEAR(b.a, 2 * std::cos(10 * 3.14159265f / 180), 1e-4);
    EXPECT_NEAR(b.c, 2 * std::sin(10 * 3.14159265f / 180), 1e-4);
    EXPECT_NEAR(pose.slots[0].color[0], 0.5f, 1e-3);
    EXPECT_NEAR(pose.slots[0].color[3], 0.5f, 1e-3);
    poseAt(pose, "split", 2);
    EXPECT_NEAR(pose.slots[0].dark[0], 1, 1e-4);
    EXPECT_NEAR(pose.slots[0].color[1], 1, 1e-4);
}

TEST(SkeletonTimelines, InheritModes) {
    // Each case: a parent (rotation, scaleX, scaleY) and its child at (10, 0) with the mode.
    struct Case {
        const char* inherit;
        float rotation, sx, sy;
        float a, b, c, d, x, y;
    } cases[] = {
        // Parent turned 90 and scaled 2: (0 -2; 2 0); the child sits at (0, 20) in every mode.
        {"normal", 90, 2, 2, 0, -2, 2, 0, 0, 20},
        {"onlyTranslation", 90, 2, 2, 1, 0, 0, 1, 0, 20},
        {"noRotationOrReflection", 90, 2, 2, 2, 0, 0, 2, 0, 20},  // keeps the scale
        {"noScale", 90, 2, 2, 0, -1, 1, 0, 0, 20},                 // keeps the turn
        {"noScaleOrReflection", 90, 2, 2, 0, -1, 1, 0, 0, 20},
        // Parent mirrored in x: noScale keeps the mirror, noScaleOrReflection turns it into 180.
        {"normal", 0, -1, 1, -1, 0, 0, 1, -10, 0},
        {"noScale", 0, -1, 1, -1, 0, 0, 1, -10, 0},
        {"noScaleOrReflection", 0, -1, 1, -1, 0, 0, -1, -10, 0},
        {"noRotationOrReflection", 0, -1, 1, 1, 0, 0, 1, -10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inherit) + " under sx " + std::to_string(c.sx));
        for (const char* key : {"inherit", "transform"}) {  // 4.2 spelling, then 3.8-4.1
            SkeletonData d;
            char bones[400];
            std::snprintf(bones, sizeof bones,
                          R"("bones": [{"name": "p", "rotation": %g, "scaleX": %g, "scaleY": %g},
                                       {"name": "c", "parent": "p", "x": 10, "%s": "%s"}])",
                          c.rotation, c.sx, c.sy, key, c.inherit);
            load(d, file(bones, key[0] == 'i' ? "4.2.00" : "3.8.99"));
            SkeletonPose pose(d);
            poseAt(pose, "", 0);
            expectMatrix(pose.bones[1], c.a, c.b, c.c, c.d, c.x, c.y);
        }
    }
}

TEST(SkeletonTimelines, InheritTimelineSwitchesTheMode) {
    SkeletonData d;
    load(d, file(R"(
      "bones": [{"name": "p", "rotation": 90, "scaleX": 2, "scaleY": 2}, {"name": "c", "parent": "p", "x": 10}],
      "animations": {"loose": {"bones": {"c": {"inherit": [{"time": 0.5, "inherit": "onlyTranslation"}]}}}})"));
    SkeletonPose pose(d);
    poseAt(pose, "loose", 0.25f);
    expectMatrix(pose.bones[1], 0, -2, 2, 0, 0, 20);
    poseAt(pose, "loose", 0.5f);
    expectMatrix(pose.bones[1], 1, 0, 0, 1, 0, 20);
    poseAt(pose, "", 0);
    expectMatrix(pose.bones[1], 0, -2, 2, 0, 0, 20);  // the setup pose restores the mode
}

}  // namespace
