// Speed of the deal's generation policy and of the game-over test, on boards two-thirds full.
#include <benchmark/benchmark.h>

#include <random>

#include "unit/puzzle/ReferencePolicy.h"
#include "unit/puzzle/ShapeFixture.h"
#include "unit/puzzle/ShippedShapes.h"
#include "puzzle/GameOverRules.h"
#include "puzzle/GenerationPolicy.h"

namespace {

using namespace puzzle;

// 64 boards with 67 of 100 cells taken at random.
std::vector<BoardIds> twoThirdsFullBoards() {
    std::mt19937 rng(7);
    std::vector<BoardIds> boards(64);
    for (BoardIds& b : boards) {
        std::vector<int> cells(100);
        for (int i = 0; i < 100; ++i) cells[i] = i;
        std::shuffle(cells.begin(), cells.end(), rng);
        for (int i = 0; i < 67; ++i) b.id[cells[i]] = 1 + static_cast<int>(rng() % 6);
    }
    return boards;
}

void BM_PolicyDeal(benchmark::State& state) {
    const ShapeCatalogue shapes = puzzle::testing::fixtureShapes();
    const auto boards = twoThirdsFullBoards();
    size_t i = 0;
    for (auto _ : state) {
        States s;
        statesFromBoard(s, boards[i++ % boards.size()]);
        auto deal = dealPolicyShapes(s, shapes, true, 10, 10);
        benchmark::DoNotOptimize(deal);
    }
}
BENCHMARK(BM_PolicyDeal)->Repetitions(5)->ReportAggregatesOnly(true);

// The shipped catalogue.
void BM_PolicyDealShippedShapes(benchmark::State& state) {
    const ShapeCatalogue shapes = puzzle::testing::shippedShapes();
    const auto boards = twoThirdsFullBoards();
    size_t i = 0;
    for (auto _ : state) {
        States s;
        statesFromBoard(s, boards[i++ % boards.size()]);
        auto deal = dealPolicyShapes(s, shapes, true, 10, 10);
        benchmark::DoNotOptimize(deal);
    }
}
BENCHMARK(BM_PolicyDealShippedShapes)->Repetitions(5)->ReportAggregatesOnly(true);

// The same deal tried cell by cell, for comparison.
void BM_PolicyDealPlain(benchmark::State& state) {
    const ShapeCatalogue shapes = puzzle::testing::fixtureShapes();
    const auto boards = twoThirdsFullBoards();
    size_t i = 0;
    for (auto _ : state) {
        States s;
        statesFromBoard(s, boards[i++ % boards.size()]);
        auto deal = puzzle::testing::refDeal(s, shapes, true, 10, 10);
        benchmark::DoNotOptimize(deal);
    }
}
BENCHMARK(BM_PolicyDealPlain)->Repetitions(5)->ReportAggregatesOnly(true);

// A tray of a square, a corner and a bar: the usual case, fits found early.
void BM_CheckGameOver(benchmark::State& state) {
    const ShapeCatalogue shapes = puzzle::testing::fixtureShapes();
    auto boards = twoThirdsFullBoards();
    size_t i = 0;
    for (auto _ : state) {
        BoardIds& b = boards[i++ % boards.size()];
        std::array<TraySlot, 3> tray = {TraySlot{true, 10, 0}, TraySlot{true, 15, 0}, TraySlot{true, 7, 0}};
        auto r = checkGameOver(b, tray, shapes, 0, 4);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CheckGameOver)->Repetitions(5)->ReportAggregatesOnly(true);

// The slowest case: nothing fits and spin props are held, so every slot tries all four angles.
void BM_CheckGameOverRotationSearch(benchmark::State& state) {
    const ShapeCatalogue shapes = puzzle::testing::fixtureShapes();
    BoardIds b;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) b.at(r, c) = (r + c) % 2 == 0 ? 1 : 0;  // a checkerboard
    for (auto _ : state) {
        std::array<TraySlot, 3> tray = {TraySlot{true, 10, 0}, TraySlot{true, 38, 0}, TraySlot{true, 7, 0}};
        auto r = checkGameOver(b, tray, shapes, 3, 4);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CheckGameOverRotationSearch)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
