// The server program where it cannot start: its exit code tells the game why, and its data is left as it was.
#include <functional>

#include <gtest/gtest.h>
#include <poll.h>

#include "base/files.h"
#include "base/server_start_failure.h"
#include "support/program_output.h"
#include "support/temp_dir.h"

namespace vintaro::test {
namespace {

constexpr std::string_view kNotADatabase = "This is not a database.";

/// Runs the server on the data folder, through `/bin/sh -c PREFIX`, and gives its exit code.
int ExitCodeOfServerOn(const std::string& dataFolder, std::string_view prefix = "") {
    ChildProcess program({"/bin/sh", "-c", fmt::format(R"({} exec "$@" 2>/dev/null)", prefix), "sh",
                          JoinPath(ProgramFolder(), "vintaro-server"), "--port", "0", "--data-dir", dataFolder});
    while (program.ReadLine(kPatienceMs)) {
    }
    constexpr int kStepMs = 5;
    while (!program.ExitCode()) poll(nullptr, 0, kStepMs);
    return *program.ExitCode();
}

TEST(StartFailure, IsToldByTheExitCode) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> prepare;
        std::string_view prefix;
        ServerStartFailure failure;
    };
    const Case cases[] = {
        {"a file for a folder", [](const TempDir& data) { WriteFileAtomically(data.PathOf("server"), ""); }, "",
         ServerStartFailure::FolderNotWritable},
        {"a damaged database",
         [](const TempDir& data) { WriteFileAtomically(data.PathOf("server/server.db"), std::string(kNotADatabase)); },
         "", ServerStartFailure::DatabaseDamaged},
        // A limit of the file size acts as a full disk does.
        {"a full disk", [](const TempDir&) {}, "trap '' XFSZ; ulimit -f 0;", ServerStartFailure::DiskFull},
    };
    for (const Case& current : cases) {
        const TempDir data;
        current.prepare(data);
        EXPECT_EQ(ExitCodeOfServerOn(data.PathOf("server"), current.prefix), ExitCodeOf(current.failure))
            << current.what;
    }
}

TEST(StartFailure, LeavesADamagedDatabaseAsItWas) {
    const TempDir data;
    WriteFileAtomically(data.PathOf("server.db"), std::string(kNotADatabase));
    ExitCodeOfServerOn(data.Path());
    EXPECT_EQ(ReadFile(data.PathOf("server.db")), kNotADatabase);
}

TEST(StartFailure, ASecondServerOnTheSameDataRefuses) {
    const TempDir data;
    ChildProcess first({JoinPath(ProgramFolder(), "vintaro-server"), "--port", "0", "--data-dir", data.Path()});
    ASSERT_TRUE(first.ReadLine(kPatienceMs).value_or("").starts_with("listening on "));
    EXPECT_EQ(ExitCodeOfServerOn(data.Path()), ExitCodeOf(ServerStartFailure::FolderInUse));
    EXPECT_FALSE(first.ExitCode());
}

}  // namespace
}  // namespace vintaro::test
