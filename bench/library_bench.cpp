#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "library/panel/user_games_tree_panel_controller.h"
#include "scene/scroll_view.h"
#include "support/library_driver.h"

namespace vintaro::test {
namespace {

constexpr int kGames = 1000;

void FillLibrary() {
    // Not in the order of their names, so that the listing has to sort them.
    for (int i = 0; i < kGames; ++i)
        PutInLibrary(fmt::format("Vintaro/Game {}", i * 617 % kGames), ChainGame(i).ToJson());
}

/// From the call until the first picture is drawn. Reading it back makes the renderer do the work it has queued.
void Open(benchmark::State& state) {
    LibraryDriver ui;
    FillLibrary();
    for (auto _ : state) {
        ui.Open();
        benchmark::DoNotOptimize(ui.Picture());
        ui.panel.ClosePanel();
    }
}
BENCHMARK(Open)->Name("Library/open")->Unit(benchmark::kMillisecond);

/// One drawn frame in which the list moves by three wheel notches.
void Scroll(benchmark::State& state) {
    LibraryDriver ui;
    FillLibrary();
    ui.Open();
    ScrollView& list = ui.Get<ScrollView>("TreeList");
    for (auto _ : state) {
        const float next = list.Offset().y + 3 * list.Sensitivity();
        list.SetOffset({0, next < list.Overflow().y ? next : 0});
        ui.Step();
        benchmark::DoNotOptimize(ui.Picture());
    }
}
BENCHMARK(Scroll)->Name("Library/scroll")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vintaro::test
