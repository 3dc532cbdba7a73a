// Building layout instances as the loading screen does: the pooled cell layout with its
// timeline stopped at a look, and a whole screen laid out to the visible size.
#include <benchmark/benchmark.h>

#include "engine/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutTimeline.h"
#include "support/Harness.h"

namespace {

void prepare() {
    engine::FileUtils::getInstance()->addSearchPath("res", false);
    for (const char* s : {"class_enginegame.plist", "class_extend_1.plist", "Class_Rate.plist"})
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(s);
}

// One pooled cell: the node, its timeline run on it and stopped at look 3.
void BM_CellInstance(benchmark::State& state) {
    testsupport::Harness h;
    prepare();
    engine::LayoutLoader::createNode("Node_Pic_Block.csb");  // parsed once, as in the game
    for (auto _ : state) {
        engine::Node* cell = engine::LayoutLoader::createNode("Node_Pic_Block.csb");
        engine::LayoutTimeline* t = engine::LayoutLoader::createTimeline("Node_Pic_Block.csb");
        cell->runAction(t);
        t->gotoFrameAndPause(15);
        benchmark::DoNotOptimize(cell);
        cell->stopAllActions();
        h.step();  // drains the release pool
    }
}
BENCHMARK(BM_CellInstance)->Unit(benchmark::kMicrosecond);

// The main scene's layout, built and laid out for a tall screen.
void BM_MainScreen(benchmark::State& state) {
    testsupport::Harness h;
    prepare();
    engine::LayoutLoader::createNode("Scene_Main.csb");
    for (auto _ : state) {
        engine::Node* root = engine::LayoutLoader::createNode("Scene_Main.csb");
        engine::LayoutLoader::layoutToSize(root, engine::Size(720, 1560));
        benchmark::DoNotOptimize(root);
        h.step();
    }
}
BENCHMARK(BM_MainScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
