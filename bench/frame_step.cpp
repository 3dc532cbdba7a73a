// One frame step (queue, timers, actions, a visit through the null renderer, the release pool)
// with 10,000 nodes, each running a sequence of actions. Target: at most 1 ms median.
#include <benchmark/benchmark.h>

#include "support/Harness.h"

using namespace engine;

static void BM_FrameStep10kNodesWithSequences(benchmark::State& state) {
    testsupport::Harness h;
    Scene* scene = h.runScene();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i % 720), static_cast<float>(i / 720));
        scene->addChild(n);
        // for ever, so every measured frame steps a live sequence
        n->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.3f, Vec2(10, 0)), EaseSineOut::create(ScaleTo::create(0.2f, 1.2f)),
            FadeTo::create(0.2f, 128), DelayTime::create(0.1f), MoveBy::create(0.3f, Vec2(-10, 0)),
            ScaleTo::create(0.2f, 1.0f), FadeTo::create(0.2f, 255))));
    }
    h.step();
    for (auto _ : state) h.step();
    state.counters["nodes"] = count;
}
BENCHMARK(BM_FrameStep10kNodesWithSequences)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
