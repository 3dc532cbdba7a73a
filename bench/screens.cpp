// Every screen and dialog of the game, played by a script and drawn by the headless view with
// each frame finished (see tour/ScreenTour.h). Per screen: draw calls, texture binds, overdraw
// (pixels filled in screens) and the median and worst frame; over the whole run, the worst
// frame after loading and the engine's 300-sprite reference frame of the same run, which each
// screen's median is compared with. Goals: at most 12 draw calls and 2.5 screens of fill per
// frame, a median within 2 x the reference, no loading frame over 50 ms and none after it
// over 33 ms on the main thread.
//
// POLYBLOCK_TOUR_SHOTS=DIR writes a screenshot of every screen there; POLYBLOCK_TOUR_FRAMES=FILE
// every frame's figures as tab-separated lines;
// POLYBLOCK_TOUR_SIZE=WxH another frame size than 720x1280; POLYBLOCK_TOUR_KEEP=1 keeps the
// data directories and logs of the launches.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "tour/ScreenTour.h"

namespace {

struct Summary {
    int frames = 0;
    int maxDrawCalls = 0;
    int maxTextureBinds = 0;
    double maxFill = 0;
    double medianMs = 0;
    double worstMs = 0;
    double worstMainMs = 0;
};

struct Run {
    std::map<std::string, Summary> screens;
    double referenceMs = -1;
    double worstMainAfterLoading = 0;
    double worstLoading = 0;
    std::string error;
};

const Run& run() {
    static const Run result = [] {
        Run r;
        char pattern[] = "/tmp/polyblock-tour-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) {
            r.error = "no temporary directory";
            return r;
        }
        tour::TourOptions options;
        options.assetsDir = POLYBLOCK_ASSETS_DIR_FOR_TOUR;
        options.workDir = made;
        if (const char* shots = std::getenv("POLYBLOCK_TOUR_SHOTS")) options.screenshotDir = shots;
        if (const char* size = std::getenv("POLYBLOCK_TOUR_SIZE")) std::sscanf(size, "%dx%d", &options.width, &options.height);
        r.referenceMs = tour::spriteReferenceMs(std::string(made) + "/reference");
        const std::vector<tour::FrameRecord> frames = tour::runTour(options, &r.error);
        if (const char* path = std::getenv("POLYBLOCK_TOUR_FRAMES")) {
            if (FILE* f = std::fopen(path, "w")) {
                std::fprintf(f, "screen\tfinished_ms\tmain_ms\tdraw_calls\ttexture_binds\toverdraw\n");
                for (const auto& fr : frames)
                    std::fprintf(f, "%s\t%.3f\t%.3f\t%d\t%d\t%.3f\n", fr.screen.c_str(), fr.finishedMs, fr.mainMs,
                                 fr.drawCalls, fr.textureBinds, fr.fill);
                std::fclose(f);
            }
        }
        std::map<std::string, std::vector<double>> times;
        for (const auto& f : frames) {
            Summary& s = r.screens[f.screen];
            ++s.frames;
            s.maxDrawCalls = std::max(s.maxDrawCalls, f.drawCalls);
            s.maxTextureBinds = std::max(s.maxTextureBinds, f.textureBinds);
            s.maxFill = std::max(s.maxFill, f.fill);
            s.worstMs = std::max(s.worstMs, f.finishedMs);
            s.worstMainMs = std::max(s.worstMainMs, f.mainMs);
            times[f.screen].push_back(f.finishedMs);
            if (f.screen == "loading") r.worstLoading = std::max(r.worstLoading, f.finishedMs);
            else r.worstMainAfterLoading = std::max(r.worstMainAfterLoading, f.mainMs);
        }
        for (auto& [name, t] : times) {
            std::sort(t.begin(), t.end());
            r.screens[name].medianMs = t[t.size() / 2];
        }
        if (r.error.empty() && !std::getenv("POLYBLOCK_TOUR_KEEP")) std::filesystem::remove_all(made);
        return r;
    }();
    return result;
}

void BM_Screen(benchmark::State& state, const std::string& name) {
    const Run& r = run();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    auto it = r.screens.find(name);
    if (it == r.screens.end()) {
        state.SkipWithError("the tour never reached this screen");
        return;
    }
    const Summary& s = it->second;
    for (auto _ : state) state.SetIterationTime(s.medianMs / 1000.0);
    state.counters["frames"] = s.frames;
    state.counters["draw_calls"] = s.maxDrawCalls;
    state.counters["texture_binds"] = s.maxTextureBinds;
    state.counters["overdraw"] = s.maxFill;
    state.counters["median_ms"] = s.medianMs;
    state.counters["worst_ms"] = s.worstMs;
    state.counters["worst_main_ms"] = s.worstMainMs;
    if (r.referenceMs > 0) state.counters["x_reference"] = s.medianMs / r.referenceMs;
}

void BM_WholeRun(benchmark::State& state) {
    const Run& r = run();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    for (auto _ : state) state.SetIterationTime(r.referenceMs / 1000.0);
    state.counters["reference_300_sprites_ms"] = r.referenceMs;
    state.counters["worst_loading_ms"] = r.worstLoading;
    state.counters["worst_main_after_loading_ms"] = r.worstMainAfterLoading;
}

const bool registered = [] {
    for (const std::string& name : tour::screenNames())
        benchmark::RegisterBenchmark(("BM_Screen/" + name).c_str(), BM_Screen, name)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WholeRun", BM_WholeRun)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
