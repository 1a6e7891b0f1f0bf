// The real program under Xvfb, with its own server and the software renderer: how soon it draws, and what it costs
// while a game is on the board, the music is off and nothing happens.
#include <filesystem>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "base/files.h"
#include "process_figures.h"
#include "support/game_driver.h"
#include "support/program_output.h"

namespace vintaro::test {
namespace {

constexpr int kSettleSeconds = 2;
constexpr int kIdleSeconds = 10;

void Program(benchmark::State& state) {
    GameDriver rehearsal =
        GameDriver::Playing({.settings = [](GameSettings& settings) { settings.BackgroundMusicVolumePercent = 0; }});
    rehearsal.Quit();
    rehearsal.server->Stop();
    const std::string data = rehearsal.platform.DataFolder();
    std::filesystem::copy(rehearsal.server->DataFolder(), JoinPath(data, "server"));

    ChildProcess xServer({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "540x960x24"});
    const std::string display = "DISPLAY=:" + xServer.ReadLine(kPatienceMs).value();
    const SystemClock clock;
    for ([[maybe_unused]] auto iteration : state) {
        const double start = clock.MonotonicSeconds();
        ChildProcess game({"/bin/sh", "-c", R"(echo $$; exec env "$@" 2>&1)", "sh", display,
                           JoinPath(ProgramFolder(), "vintaro"), "--size", "540x960", "--data-dir", data});
        const std::string pid = game.ReadLine(kPatienceMs).value();
        // This line is written in the second frame, so the first is on the screen.
        const bool hasDrawn = AwaitLogLine(game, "Startup: silent auth/prefs restore.");
        state.SetIterationTime(clock.MonotonicSeconds() - start);
        if (!hasDrawn || !AwaitLogLine(game, "<state:InGame")) {
            state.SkipWithError("The game did not start");
            return;
        }

        sleep(kSettleSeconds);
        const double before = CpuSeconds(pid);
        sleep(kIdleSeconds);
        state.counters["idle_percent"] = (CpuSeconds(pid) - before) / kIdleSeconds * 100;
        state.counters["resident_MiB"] = ResidentMiB(pid);
    }
}
BENCHMARK(Program)->Name("Program/first_frame")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vintaro::test
