// The real program with the server that it starts for itself.
#include <csignal>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <poll.h>

#include "base/files.h"
#include "base/text.h"
#include "support/program_output.h"
#include "support/temp_dir.h"

namespace vintaro::test {
namespace {

/// Its first line of output is its process id; the rest is its log and the server's.
ChildProcess StartGame(const TempDir& data) {
    // The shell prints its own id and is then replaced by env, which is replaced by the game, so
    // the id stays valid for the game. Without exec, a signal to it would hit the shell. The dummy
    // drivers let it run without display or sound.
    return ChildProcess({"/bin/sh", "-c", R"(echo $$; exec env "$@" 2>&1)", "sh", "SDL_VIDEODRIVER=dummy",
                         "SDL_AUDIODRIVER=dummy", JoinPath(ProgramFolder(), "vintaro"), "--data-dir", data.Path()});
}

bool IsServerRunningFor(const TempDir& data) {
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        std::string commandLine;
        std::getline(std::ifstream(process.path() / "cmdline"), commandLine);
        // Matches the server's folder inside this test's own directory, so servers of other runs
        // do not count, nor does the game, whose argument lacks "/server". Entries that are not
        // processes, or have just ended, yield an empty line.
        if (Contains(commandLine, JoinPath(data.Path(), "server"))) return true;
    }
    return false;
}

TEST(BundledServer, EndsWithAGameThatIsKilled) {
    const TempDir data;
    ChildProcess game = StartGame(data);
    const int gameId = ParseInt(game.ReadLine(kPatienceMs).value()).value();
    ASSERT_TRUE(AwaitLogLine(game, "Server: data in"));
    ASSERT_TRUE(IsServerRunningFor(data));

    // SIGKILL cannot be caught, so the game has no chance to stop its server.
    kill(gameId, SIGKILL);
    constexpr int kStepMs = 20;
    for (int waited = 0; waited < kPatienceMs && IsServerRunningFor(data); waited += kStepMs) poll(nullptr, 0, kStepMs);
    EXPECT_FALSE(IsServerRunningFor(data));
}

TEST(BundledServer, ThatCannotStartSaysWhyAndLeavesTheGameOffline) {
    const TempDir data;
    // The text stands where the server expects its database, so opening it fails.
    WriteFileAtomically(JoinPath(data.Path(), "server/server.db"), "This is not a database.");
    ChildProcess game = StartGame(data);
    EXPECT_TRUE(AwaitLogLine(game, "cannot start: file is not a database"));
    EXPECT_TRUE(AwaitLogLine(game, "it did not come up"));
    EXPECT_TRUE(AwaitLogLine(game, "Startup:"));
}

}  // namespace
}  // namespace vintaro::test
