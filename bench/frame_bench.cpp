// The cost of one frame of the play screen: before drawing, and drawn in software at 540 x 960.
#include <benchmark/benchmark.h>

#include "scene/scene.h"
#include "support/game_driver.h"

namespace vintaro {
namespace {

test::GameOptions HighestLevel() {
    return {.settings = [](GameSettings& settings) { settings.CurrentGameLevel = GameSettings::MaxGameLevel; }};
}

void PlayAllButTheLastMove(test::GameDriver& game) {
    CellList moves = game.Logic().CurrentGame().sol.value();
    moves.pop_back();
    game.EnterCells(moves);
}

void Update(benchmark::State& state) {
    test::GameDriver game = test::GameDriver::Generated(GameLogicKind::Tet, HighestLevel());
    PlayAllButTheLastMove(game);
    for (auto _ : state) game.Step();
}
BENCHMARK(Update)->Name("Frame/update")->Unit(benchmark::kMillisecond);

void Draw(benchmark::State& state) {
    test::GameDriver game = test::GameDriver::Generated(GameLogicKind::Tet, HighestLevel());
    PlayAllButTheLastMove(game);
    for (auto _ : state) {
        Scene::Get().RequestRedraw();
        Scene::Get().RunFrame();
    }
}
BENCHMARK(Draw)->Name("Frame/draw")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vintaro
