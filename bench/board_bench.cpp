// The speed of the rules engine and the level generator.
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/log.h"
#include "base/random.h"
#include "board/generator/game_source.h"
#include "support/board_table.h"

namespace vintaro {
namespace {

constexpr int kFilledCells = 40;

/// Enters zeros, the one value that agrees with every line of a dense board, and gives the last cell filled.
CellIndex FillBoard(test::BoardTable& table) {
    const auto isOpen = [](const HexaScript& cell) { return cell.Text().empty() && !cell.IsReadOnly(); };
    CellIndex last;
    for (auto filled = table.logic.CurrentGame().s.size(); filled < kFilledCells; ++filled) {
        last = std::ranges::find_if(table.field.Cells(), isOpen)->Index();
        table.Enter(last, "0");
    }
    return last;
}

void Move(benchmark::State& state) {
    test::BoardTable table(R"({"t":[[9,9,1]],"s":[[0,0,0],[0,1,0],[1,0,0],[1,1,0]]})");
    const CellIndex last = FillBoard(table);
    if (std::ranges::count_if(table.field.Cells(), &HexaScript::IsGrounded) != kFilledCells) {
        state.SkipWithError("The board is not filled");
    }
    for (auto _ : state) {
        table.Enter(last, "0");
        table.history.Init();
        table.sounds.clear();
    }
}
BENCHMARK(Move)->Unit(benchmark::kMicrosecond);

/// Level-10 puzzles take very different times, so the median and the 99th percentile are reported beside the mean.
void Generate(benchmark::State& state, GameLogicKind kind) {
    const Log::Sink log = Log::Redirect([](Log::Level, std::string_view) {});
    Random random(1);
    std::vector<double> milliseconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(GameSource::CreateGameByLevel({.kind = kind, .level = 10}, random));
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(milliseconds);
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
    Log::Redirect(log);
}
BENCHMARK_CAPTURE(Generate, hex, GameLogicKind::Hex)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Generate, tet, GameLogicKind::Tet)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Generate, ring, GameLogicKind::Ring)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vintaro
