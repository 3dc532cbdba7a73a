// Speed of the deal's generation policy and of the game-over test, on boards two-thirds full.
// Goals: a policy deal within 5 us, the game-over test within 1 us, the rotation search within 2 us.
#include <benchmark/benchmark.h>

#include <random>

#include "unit/puzzle/ReferenceGameOver.h"
#include "unit/puzzle/ReferencePolicy.h"
#include "unit/puzzle/ShapeFixture.h"
#include "unit/puzzle/ShippedShapes.h"
#include "puzzle/GameOverRules.h"
#include "puzzle/GenerationPolicy.h"
#include "puzzle/Round.h"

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
    const PlacementTable table(puzzle::testing::fixtureShapes(), 10);
    const auto boards = twoThirdsFullBoards();
    size_t i = 0;
    for (auto _ : state) {
        States s;
        statesFromBoard(s, boards[i++ % boards.size()]);
        auto deal = dealPolicyShapes(s, table, true);
        benchmark::DoNotOptimize(deal);
    }
}
BENCHMARK(BM_PolicyDeal)->Repetitions(5)->ReportAggregatesOnly(true);

// The shipped catalogue.
void BM_PolicyDealShippedShapes(benchmark::State& state) {
    const PlacementTable table(puzzle::testing::shippedShapes(), 10);
    const auto boards = twoThirdsFullBoards();
    size_t i = 0;
    for (auto _ : state) {
        States s;
        statesFromBoard(s, boards[i++ % boards.size()]);
        auto deal = dealPolicyShapes(s, table, true);
        benchmark::DoNotOptimize(deal);
    }
}
BENCHMARK(BM_PolicyDealShippedShapes)->Repetitions(5)->ReportAggregatesOnly(true);

// The round's deal as the scene asks it (the policy chosen by the remote values).
void BM_RoundPolicyDeal(benchmark::State& state) {
    const PlacementTable table(puzzle::testing::fixtureShapes(), 10);
    RoundInputs in;
    in.remote.getBool = [](const std::string& k) { return k == "use_mode_policy"; };
    in.remote.getInt = [](const std::string& k) { return k == "use_policy_time" ? 1000000000 : 100000; };
    std::vector<Round> rounds;
    for (const BoardIds& b : twoThirdsFullBoards()) {
        rounds.emplace_back(table, in);
        rounds.back().data().ids = b.id;
    }
    size_t i = 0;
    for (auto _ : state) {
        auto deal = rounds[i++ % rounds.size()].deal();
        benchmark::DoNotOptimize(deal);
    }
    if (!rounds[0].deal().usePolicy) state.SkipWithError("the remote values did not choose the policy");
}
BENCHMARK(BM_RoundPolicyDeal)->Repetitions(5)->ReportAggregatesOnly(true);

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

// A round on the board, its tray as given: what the main scene asks now.
Round roundOn(const PlacementTable& table, const BoardIds& board, const std::array<TraySlot, 3>& tray) {
    Round round(table, {});
    round.data().ids = board.id;
    for (int i = 0; i < 3; ++i)
        if (tray[i].hasPiece) round.putPiece(i, Piece{tray[i].shapeIndex, 1, 0});
    return round;
}

constexpr std::array<TraySlot, 3> kUsualTray = {TraySlot{true, 10, 0}, TraySlot{true, 15, 0}, TraySlot{true, 7, 0}};
constexpr std::array<TraySlot, 3> kStuckTray = {TraySlot{true, 10, 0}, TraySlot{true, 38, 0}, TraySlot{true, 7, 0}};

BoardIds checkerboard() {
    BoardIds b;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) b.at(r, c) = (r + c) % 2 == 0 ? 1 : 0;
    return b;
}

u128 freeCells(const BoardIds& b) {
    u128 w = 0;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            if (isFreeForPlacement(b.at(r, c))) w |= Bits<10>::cell(r, c);
    return w;
}

// A tray of a square, a corner and a bar: the usual case, fits found early. The board as ids,
// as the scene asks it today (the ids are turned into bits on each call).
void BM_CheckGameOver(benchmark::State& state) {
    const PlacementTable table(puzzle::testing::fixtureShapes(), 10);
    auto boards = twoThirdsFullBoards();
    size_t i = 0;
    for (auto _ : state) {
        BoardIds& b = boards[i++ % boards.size()];
        std::array<TraySlot, 3> tray = kUsualTray;
        auto r = checkGameOver(b, tray, table, 0, 4);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CheckGameOver)->Repetitions(5)->ReportAggregatesOnly(true);

// The same on a board kept as bits (the round model's form).
void BM_CheckGameOverBits(benchmark::State& state) {
    const PlacementTable table(puzzle::testing::fixtureShapes(), 10);
    std::vector<u128> boards;
    for (const BoardIds& b : twoThirdsFullBoards()) boards.push_back(freeCells(b));
    size_t i = 0;
    for (auto _ : state) {
        std::array<TraySlot, 3> tray = kUsualTray;
        auto r = testGameOver<10>(boards[i++ % boards.size()], tray, table.ten(), 0, 4);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CheckGameOverBits)->Repetitions(5)->ReportAggregatesOnly(true);

// The same as the scene asks it now: the round's test on its own board.
void BM_RoundCheckGameOver(benchmark::State& state) {
    const PlacementTable table(puzzle::testing::fixtureShapes(), 10);
    std::vector<Round> rounds;
    for (const BoardIds& b : twoThirdsFullBoards()) rounds.push_back(roundOn(table, b, kUsualTray));
    size_t i = 0;
    for (auto _ : state) {
        auto r = rounds[i++ % rounds.size()].checkGameOver();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RoundCheckGameOver)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CheckGameOverPlain(benchmark::State& state) {
    const ShapeCatalogue shapes = puzzle::testing::fixtureShapes();
    auto boards = twoThirdsFullBoards();
    size_t i = 0;
    for (auto _ : state) {
        BoardIds& b = boards[i++ % boards.size()];
        std::array<TraySlot, 3> tray = kUsualTray;
        auto r = puzzle::testing::refCheckGameOver(b, tray, shapes, 0, 4);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CheckGameOverPlain)->Repetitions(5)->ReportAggregatesOnly(true);

// The slowest case: nothing fits and spin props are held, so every slot tries all four angles.
void BM_CheckGameOverRotationSearch(benchmark::State& state) {
    const PlacementTable table(puzzle::testing::fixtureShapes(), 10);
    BoardIds b = checkerboard();
    for (auto _ : state) {
        std::array<TraySlot, 3> tray = kStuckTray;
        auto r = checkGameOver(b, tray, table, 3, 4);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CheckGameOverRotationSearch)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RoundCheckGameOverRotationSearch(benchmark::State& state) {
    const PlacementTable table(puzzle::testing::fixtureShapes(), 10);
    Round round = roundOn(table, checkerboard(), kStuckTray);
    round.data().spinCount = 3;
    for (auto _ : state) {
        auto r = round.checkGameOver();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RoundCheckGameOverRotationSearch)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CheckGameOverRotationSearchBits(benchmark::State& state) {
    const PlacementTable table(puzzle::testing::fixtureShapes(), 10);
    const u128 free = freeCells(checkerboard());
    for (auto _ : state) {
        std::array<TraySlot, 3> tray = kStuckTray;
        auto r = testGameOver<10>(free, tray, table.ten(), 3, 4);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CheckGameOverRotationSearchBits)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CheckGameOverRotationSearchPlain(benchmark::State& state) {
    const ShapeCatalogue shapes = puzzle::testing::fixtureShapes();
    BoardIds b = checkerboard();
    for (auto _ : state) {
        std::array<TraySlot, 3> tray = kStuckTray;
        auto r = puzzle::testing::refCheckGameOver(b, tray, shapes, 3, 4);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CheckGameOverRotationSearchPlain)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
