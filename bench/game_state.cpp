// Building the game state: the three data files (shapes of both modes, the 400 splice levels)
// and both save files.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "state/uiData.h"
#include "state/uiRms.h"

static void BM_ConstructGameState(benchmark::State& state) {
    char tmpl[] = "/tmp/polyblock-bench-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    engine::LogCapture quiet;
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(POLYBLOCK_ASSETS_DIR);
    engine::FileUtils::getInstance()->setWritablePath(dir + "/");
    engine::UserDefault::destroyInstance();
    // a player with both save files on disk
    uiData::restoreDefaults();
    uiData::getInstance();
    uiData::gridData_[4][4] = 3;
    uiData::highScore = 5000;
    uiRms::writeRMS();
    uiRms::saveData();
    for (auto _ : state) {
        uiData::destroyInstance();
        uiData::restoreDefaults();
        uiData* d = uiData::getInstance();
        benchmark::DoNotOptimize(d->spliceLevels.data());
        if (d->spliceLevels.size() != 400 || uiData::highScore != 5000) {
            state.SkipWithError("game state did not load");
            break;
        }
    }
    uiData::destroyInstance();
    engine::UserDefault::destroyInstance();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ConstructGameState)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
