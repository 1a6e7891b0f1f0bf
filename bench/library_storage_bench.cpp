// Storing and loading a nearly full library, disk writes included. The aim is 100 ms each way.
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "settings/user_conf.h"
#include "support/test_platform.h"

namespace vintaro::test {
namespace {

constexpr int kGameCount = 9000;
constexpr int kGamesPerFolder = 100;

/// A mid-level puzzle with its solution, as the library saves it.
constexpr std::string_view kSavedGame =
    R"({"schema":"vintaro.game","version":1,"game":{"t":[[4, 6, 18], [7, 3, 41]],)"
    R"("s":[[4, 2, 3], [4, 3, 4], [5, 2, 1], [6, 1, 7], [2, 5, 2]],"r":"10","n":"Z","tm":0,"gl":"hex","gv":14},)"
    R"("solution":[[4, 4, 7], [4, 5, 11], [5, 4, 9], [6, 4, 16], [6, 3, 25], [5, 3, 8], [3, 4, 5], [7, 2, 33]],)"
    R"("game_id":"3f7a9c1e5b2d48f0a6c4e8b1d3f5a7c9"})";

void FillLibrary() {
    for (int i = 0; i < kGameCount; ++i) {
        const std::string path = fmt::format("Vintaro/Folder {}/Puzzle {}", i / kGamesPerFolder, i);
        UserConf::Instance().MyUserGames.Save(path, std::string(kSavedGame));
    }
}

void SaveLibrary(benchmark::State& state) {
    const TestRuntime runtime;
    FillLibrary();
    UserConf& conf = UserConf::Instance();
    for (auto _ : state) {
        // Unchanged preferences would not be written again.
        ++conf.MyUserGames.Root.ChangedAt;
        if (conf.SaveUserGames() != SaveUserGamesResult::Saved) state.SkipWithError("The library was not saved");
    }
}

void LoadLibrary(benchmark::State& state) {
    TestRuntime runtime;
    FillLibrary();
    UserConf::Instance().SaveUserGames();
    for (auto _ : state) {
        // A restart, so that reading the preferences from the disk counts too.
        runtime.Restart();
        if (UserConf::Instance().LoadUserGames().Root.Children.empty()) state.SkipWithError("Nothing was loaded");
    }
}

BENCHMARK(SaveLibrary)->Name("Library/save")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoadLibrary)->Name("Library/load")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vintaro::test
