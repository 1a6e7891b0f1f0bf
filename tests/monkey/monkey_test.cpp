// Lets the monkey loose on the game. For a long hunt, or to replay a failure:
//
//     VINTARO_MONKEY_SEED=100 VINTARO_MONKEY_RUNS=20 VINTARO_MONKEY_INPUTS=2500 build/sanitize/monkey_tests
//
// Each of the three beginnings gets that many runs of that many inputs, with consecutive seeds. With
// VINTARO_MONKEY_CONTROLS=1 each run also lists the controls that it used.
#include "monkey/monkey.h"

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "base/text.h"

namespace vintaro::test {
namespace {

/// An input that takes longer is a hang, and the alarm signal ends the program.
constexpr unsigned kPatienceSeconds = 120;

int Setting(const char* variable, int fallback) {
    const char* text = std::getenv(variable);
    return text != nullptr ? ParseInt(text).value() : fallback;
}

void Report(const Monkey& monkey) {
    fmt::print("{} wins, {} kinds of control\n", monkey.Wins(), monkey.UsedControls().size());
    if (Setting("VINTARO_MONKEY_CONTROLS", 0) == 0) return;
    for (const auto& [path, uses] : monkey.UsedControls()) fmt::print("  {:5} {}\n", uses, path);
}

void Play(Beginning beginning, int seed, int inputs) {
    // Said beforehand, since a crash leaves no time for it.
    fmt::print("Seed {}, {} inputs: ", seed, inputs);
    std::fflush(stdout);

    Monkey monkey(static_cast<uint64_t>(seed) * 3 + static_cast<uint64_t>(beginning), beginning);
    int done = 0;
    try {
        for (; done < inputs; ++done) {
            alarm(kPatienceSeconds);
            monkey.Act();
        }
        monkey.WinANewGame();
    } catch (const std::exception& error) {
        ADD_FAILURE() << fmt::format("Seed {}, after {} inputs: {}\n{}", seed, done, error.what(),
                                     monkey.LatestInputs());
    }
    alarm(0);
    Report(monkey);
}

void PlayAllRuns(Beginning beginning) {
    const int firstSeed = Setting("VINTARO_MONKEY_SEED", 1);
    for (int run = 0; run < Setting("VINTARO_MONKEY_RUNS", 1); ++run) {
        Play(beginning, firstSeed + run, Setting("VINTARO_MONKEY_INPUTS", 1000));
    }
}

TEST(MonkeyPlay, FromTheFirstStart) {
    PlayAllRuns(Beginning::FirstStart);
}

TEST(MonkeyPlay, SignedOut) {
    PlayAllRuns(Beginning::SignedOut);
}

TEST(MonkeyPlay, SignedIn) {
    PlayAllRuns(Beginning::SignedIn);
}

}  // namespace
}  // namespace vintaro::test
