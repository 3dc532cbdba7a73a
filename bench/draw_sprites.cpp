// One 720 x 1280 frame of 300 sprites from one sprite sheet, drawn headless (EGL surfaceless,
// Mesa's software rasteriser) and finished. Goals: at most 4 draw calls, at most 16 ms median.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/render/GLViewHeadless.h"
#include "engine/render/SpriteFrameCache.h"
#include "tour/SpriteReference.h"

using namespace engine;

namespace {

void BM_DrawSpritesFrame(benchmark::State& state) {
    char pattern[] = "/tmp/polyblock-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    Director* director = Director::getInstance();
    director->reset();
    GLViewHeadless* view = GLViewHeadless::install(720, 1280);
    if (!view) {
        state.SkipWithError("no headless GL context");
        return;
    }
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_HEIGHT);
    if (!tour::loadReferenceSheet(dir)) {
        state.SkipWithError("sheet not loaded");
        return;
    }
    director->runWithScene(tour::createReferenceScene());
    director->drawFrame(1.f / 60);  // textures uploaded outside the timing
    glFinish();
    for (auto _ : state) {
        director->drawFrame(1.f / 60);
        glFinish();  // the software rasteriser works until here
    }
    state.counters["draw_calls"] = director->getRenderer().drawCallCount();
    state.counters["sprites"] = 300;
    director->reset();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_DrawSpritesFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
