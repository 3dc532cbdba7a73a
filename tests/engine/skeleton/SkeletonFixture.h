#pragma once
// Small skeletons written inline for the pose tests: a file is read, posed at a time, and its
// bones' world transforms compared with values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/spine/SkeletonData.h"
#include "engine/render/spine/SkeletonPose.h"

namespace skeletontest {

using namespace engine::spine;

// A file of the given version around `body` (the members after "skeleton").
inline std::string file(const std::string& body, const std::string& version = "4.2.00") {
    return R"({"skeleton": {"spine": ")" + version + R"("}, )" + body + "}";
}

inline void load(SkeletonData& d, const std::string& json) { ASSERT_TRUE(d.parse(json, 1.f, "test.json")); }

// The pose of `animation` at `time` (the setup pose for an empty name).
inline void poseAt(SkeletonPose& pose, const std::string& animation, float time) {
    pose.setToSetupPose();
    if (!animation.empty()) {
        const Animation* a = pose.data().findAnimation(animation);
        ASSERT_NE(a, nullptr) << animation;
        pose.apply(*a, time);
    }
    pose.updateWorldTransforms();
}

// World rotation of a bone's x axis, in degrees.
inline float worldRotation(const BonePose& b) { return std::atan2(b.c, b.a) * 180.f / 3.14159265f; }

inline void expectMatrix(const BonePose& b, float a, float bb, float c, float d, float x, float y, float tol = 1e-4f) {
    EXPECT_NEAR(b.a, a, tol);
    EXPECT_NEAR(b.b, bb, tol);
    EXPECT_NEAR(b.c, c, tol);
    EXPECT_NEAR(b.d, d, tol);
    EXPECT_NEAR(b.worldX, x, tol);
    EXPECT_NEAR(b.worldY, y, tol);
}

}  // namespace skeletontest
