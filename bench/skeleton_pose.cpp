// Posing the praise skeleton as a playing node does each frame: setup pose, the animation at a
// time, world transforms; and the draw list (triangles, clipping) built from the pose.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/render/spine/SkeletonData.h"
#include "engine/render/spine/SkeletonGeometry.h"
#include "engine/render/spine/SkeletonPose.h"
#include "engine/render/spine/TextureAtlas.h"

namespace {

// A file that cannot be opened gives an empty string.
std::string readAsset(const std::string& rel) {
    std::ifstream f(std::string(POLYBLOCK_ASSETS_DIR) + "/" + rel);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct Praise {
    engine::spine::SkeletonData data;
    engine::spine::TextureAtlas atlas;
    Praise() {
        data.parse(readAsset("spine/good/good_e.json"), 1.f, "good_e.json");
        atlas.parse(readAsset("spine/good/good_e.atlas"));
    }
};

// Parsed on the first call, before the timed loop, and then shared by both benchmarks.
const Praise& praise() {
    static Praise p;
    return p;
}

void BM_PosePraise(benchmark::State& state) {
    const Praise& p = praise();
    engine::spine::SkeletonPose pose(p.data);
    const engine::spine::Animation& animation = *p.data.findAnimation("amazing");
    float t = 0;
    for (auto _ : state) {
        // The order matters: the animation is laid over the setup pose, and world transforms come
        // last because they are computed from the bones it has moved.
        pose.setToSetupPose();
        pose.apply(animation, t);
        pose.updateWorldTransforms();
        benchmark::DoNotOptimize(pose.bones.back().a);
        // Steps a sixtieth of a second and starts over once past 1.4 s, so about 85 different
        // poses are timed in turn.
        t = t > 1.4f ? 0 : t + 1 / 60.f;
    }
}
BENCHMARK(BM_PosePraise);

void BM_DrawListPraise(benchmark::State& state) {
    const Praise& p = praise();
    engine::spine::SkeletonPose pose(p.data);
    // The pose is fixed at 0.5 s before the loop, so only building the list is timed.
    pose.apply(*p.data.findAnimation("amazing"), 0.5f);
    pose.updateWorldTransforms();
    for (auto _ : state) benchmark::DoNotOptimize(engine::spine::buildDrawList(pose, p.atlas).size());
}
BENCHMARK(BM_DrawListPraise);

}  // namespace
