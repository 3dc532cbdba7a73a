// IK (one and two bones, bend direction, stretch, compress, softness, mix) and transform
// constraints, and the order they apply in.
#include "SkeletonFixture.h"

using namespace skeletontest;

namespace {

// The world position of a bone's tip (its length along its x axis).
void tip(const SkeletonPose& pose, int bone, float& x, float& y) {
    const BonePose& b = pose.bones[static_cast<size_t>(bone)];
    const float length = pose.data().bones[static_cast<size_t>(bone)].length;
    x = b.worldX + b.a * length;
    y = b.worldY + b.c * length;
}

TEST(SkeletonConstraints, OneBoneIk) {
    struct Case {
        const char* ik;
        float targetX, targetY;
        float rotation, scaleX;
    } cases[] = {
        {R"("mix": 1)", 0, 10, 90, 1},
        {R"("mix": 0.5)", 0, 10, 45, 1},
        {R"("mix": 1)", 0, -10, -90, 1},
        {R"("stretch": true)", 0, 20, 90, 2},      // reaches 20 with a bone of 10
        {R"("stretch": true)", 0, 5, 90, 1},       // stretch never shrinks
        {R"("compress": true)", 0, 5, 90, 0.5f},
        {R"("compress": true, "stretch": true, "mix": 0.5)", 30, 0, 0, 2},  // half of x3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ik);
        char body[600];
        std::snprintf(body, sizeof body, R"(
          "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 10},
                    {"name": "target", "parent": "root", "x": %g, "y": %g}],
          "ik": [{"name": "aim", "bones": ["arm"], "target": "target", %s}])",
                      c.targetX, c.targetY, c.ik);
        SkeletonData d;
        load(d, file(body));
        SkeletonPose pose(d);
        poseAt(pose, "", 0);
        EXPECT_NEAR(worldRotation(pose.bones[1]), c.rotation, 1e-3);
        EXPECT_NEAR(pose.bones[1].ascaleX, c.scaleX, 1e-4);
        EXPECT_NEAR(pose.bones[1].rotation, 0, 1e-6) << "the local value stays as animated";
    }
}

TEST(SkeletonConstraints, TwoBoneIk) {
    // Upper arm 10 at the origin, forearm 10 at its end; the target where the test puts it.
    struct Case {
        const char* ik;
        float targetX, targetY;
        float upper, lower;  // world rotations
        float tipX, tipY;
    } cases[] = {
        // Reach sqrt(200) from 10 + 10: the elbow is square (law of cosines: cos = 0).
        {R"("bendPositive": true)", 10, 10, 0, 90, 10, 10},
        {R"("bendPositive": false)", 10, 10, 90, 0, 10, 10},
        // Out of reach: the chain points straight at the target.
        {R"("bendPositive": true)", 0, 30, 90, 90, 0, 20},
        // Softness 4 at full reach: the target is eased in to 19 (d = 20 - 4 + 4 (1 - p^2)... = 19).
        {R"("softness": 4)", 20, 0, 0, 0, 0, 0},
        // Stretch: the upper arm takes the extra length (30 / 20).
        {R"("stretch": true)", 30, 0, 0, 0, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ik) + " to " + std::to_string(c.targetX) + "," + std::to_string(c.targetY));
        char body[700];
        std::snprintf(body, sizeof body, R"(
          "bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 10},
                    {"name": "lower", "parent": "upper", "x": 10, "length": 10},
                    {"name": "target", "parent": "root", "x": %g, "y": %g}],
          "ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "target", %s}])",
                      c.targetX, c.targetY, c.ik);
        SkeletonData d;
        load(d, file(body));
        SkeletonPose pose(d);
        poseAt(pose, "", 0);
        float x, y;
        tip(pose, 2, x, y);
        if (std::string(c.ik).find("softness") != std::string::npos) {
            EXPECT_NEAR(std::hypot(x, y), 19, 1e-3) << "the tip stops short of full reach";
            continue;
        }
        EXPECT_NEAR(worldRotation(pose.bones[1]), c.upper, 1e-3);
        EXPECT_NEAR(worldRotation(pose.bones[2]), c.lower, 1e-3);
        EXPECT_NEAR(x, c.tipX, 1e-3);
        EXPECT_NEAR(y, c.tipY, 1e-3);
    }
}

TEST(SkeletonConstraints, IkTimelineChangesMixAndBend) {
    SkeletonData d;
    load(d, file(R"(
      "bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 10},
                {"name": "lower", "parent": "upper", "x": 10, "length": 10},
                {"name": "target", "parent": "root", "x": 10, "y": 10}],
      "ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "target"}],
      "animations": {"flip": {"ik": {"reach": [{"time": 0, "mix": 1, "bendPositive": false},
                                              {"time": 1, "mix": 0}]}}})"));
    SkeletonPose pose(d);
    poseAt(pose, "flip", 0);
    EXPECT_NEAR(worldRotation(pose.bones[1]), 90, 1e-3);
    poseAt(pose, "flip", 1);
    EXPECT_NEAR(worldRotation(pose.bones[1]), 0, 1e-3) << "mix 0 leaves the bones as posed";
    EXPECT_NEAR(worldRotation(pose.bones[2]), 0, 1e-3);
}

TEST(SkeletonConstraints, TransformConstraintsAndOrder) {
    // "follow" copies the target's world rotation and position (offset 10 degrees); the IK after
    // it (order 1) aims "arm" at where "follow" put "tracker".
    SkeletonData d;
    load(d, file(R"(
      "bones": [{"name": "root"}, {"name": "leader", "parent": "root", "x": 5, "y": 5, "rotation": 30},
                {"name": "follower", "parent": "root"},
                {"name": "tracker", "parent": "root", "x": 100},
                {"name": "arm", "parent": "root", "length": 10},
                {"name": "local", "parent": "root", "rotation": 5}],
      "ik": [{"name": "aim", "order": 2, "bones": ["arm"], "target": "tracker"}],
      "transform": [
        {"name": "follow", "order": 0, "bones": ["follower"], "target": "leader", "rotation": 10},
        {"name": "move", "order": 1, "bones": ["tracker"], "target": "leader", "mixRotate": 0, "x": 0, "y": 10},
        {"name": "copy", "order": 3, "bones": ["local"], "target": "leader", "local": true,
         "mixRotate": 0.5, "mixX": 0, "mixScaleX": 0, "mixShearY": 0}]
      )"));
    SkeletonPose pose(d);
    poseAt(pose, "", 0);
    EXPECT_NEAR(worldRotation(pose.bones[2]), 40, 1e-3);
    EXPECT_NEAR(pose.bones[2].worldX, 5, 1e-4);
    EXPECT_NEAR(pose.bones[2].worldY, 5, 1e-4);
    // (0, 10) in the leader's frame (turned 30) from (5, 5): (5 - 5, 5 + 8.660).
    EXPECT_NEAR(pose.bones[3].worldX, 0, 1e-3);
    EXPECT_NEAR(pose.bones[3].worldY, 5 + 10 * std::cos(30 * 3.14159265f / 180), 1e-3);
    EXPECT_NEAR(worldRotation(pose.bones[4]), 90, 1e-3) << "IK aims at the moved tracker";
    EXPECT_NEAR(pose.bones[5].arotation, 17.5f, 1e-3) << "local: half way from 5 to 30";
}

}  // namespace
