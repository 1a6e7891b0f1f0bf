// The server program where it cannot start: its exit code tells the game why, and its data is left as it was.
#include <functional>

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/statvfs.h>

#include "base/files.h"
#include "base/server_start_failure.h"
#include "localserver/storage/database.h"
#include "localserver/storage/schema.h"
#include "support/program_output.h"
#include "support/temp_dir.h"
#include "support/test_server_damage.h"

namespace vintaro::test {
namespace {

constexpr std::string_view kNotADatabase = "This is not a database.";

/// Stands for the exit code of a server that started.
constexpr int kListened = -1;

/// Runs the server on the data folder, through `/bin/sh -c PREFIX`, and gives its exit code.
int ExitCodeOfServerOn(const std::string& dataFolder, std::string_view prefix = "",
                       const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> command = {"/bin/sh",
                                        "-c",
                                        fmt::format(R"({} exec "$@" 2>/dev/null)", prefix),
                                        "sh",
                                        JoinPath(ProgramFolder(), "vintaro-server"),
                                        "--port",
                                        "0",
                                        "--data-dir",
                                        dataFolder};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ChildProcess program(std::move(command));
    while (const std::optional<std::string> line = program.ReadLine(kPatienceMs)) {
        if (line->starts_with("listening on ")) return kListened;
    }
    constexpr int kStepMs = 5;
    for (int waited = 0; !program.ExitCode() && waited < kPatienceMs; waited += kStepMs) poll(nullptr, 0, kStepMs);
    return program.ExitCode().value_or(kListened);
}

/// A database of the server's own, with players in it, whose pages of players are then damaged.
/// A floor of free disk that no disk under `folder` can meet however other programs use it: past all that it holds.
std::string AboveTheWholeDisk(const std::string& folder) {
    struct statvfs disk{};
    EXPECT_EQ(statvfs(folder.c_str(), &disk), 0);
    return std::to_string(static_cast<std::uint64_t>(disk.f_blocks) * disk.f_frsize + (std::uint64_t{1} << 30));
}

void WriteDamagedDatabase(const std::string& file) {
    {
        localserver::Database database(file, localserver::Durability::Full);
        for (int player = 0; player < 100; ++player) {
            database.Insert("INSERT INTO players (name, last_activity_at) VALUES (?, 0)", {fmt::format("p{}", player)});
        }
    }
    DamageTables(file, {"players"});
}

/// A database of the server's own, as a later version of it would leave it.
void WriteNewerDatabase(const std::string& file) {
    localserver::Database database(file, localserver::Durability::Full);
    database.Run(fmt::format("PRAGMA user_version = {}", localserver::kSchemaVersion + 1).c_str());
}

TEST(StartFailure, IsToldByTheExitCode) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> prepare;
        std::string_view prefix;
        ServerStartFailure failure;
        std::vector<std::string> arguments;
    };
    const TempDir disk;
    const std::string aboveTheFreeDisk = AboveTheWholeDisk(disk.Path());
    const Case cases[] = {
        {"a file for a folder", [](const TempDir& data) { WriteFileAtomically(data.PathOf("server"), ""); }, "",
         ServerStartFailure::FolderNotWritable},
        {"a damaged database",
         [](const TempDir& data) { WriteFileAtomically(data.PathOf("server/server.db"), std::string(kNotADatabase)); },
         "", ServerStartFailure::DatabaseDamaged},
        // A limit of the file size acts as a full disk does.
        {"a full disk", [](const TempDir&) {}, "trap '' XFSZ; ulimit -f 0;", ServerStartFailure::DiskFull},
        // It could store nothing new, not even the player that a first start registers.
        {"less free disk than its floor",
         [](const TempDir&) {},
         "",
         ServerStartFailure::DiskFull,
         {"--min-free-disk", aboveTheFreeDisk}},
    };
    for (const Case& current : cases) {
        const TempDir data;
        current.prepare(data);
        EXPECT_EQ(ExitCodeOfServerOn(data.PathOf("server"), current.prefix, current.arguments),
                  ExitCodeOf(current.failure))
            << current.what;
    }
}

TEST(StartFailure, AServerThatHoldsADatabaseStartsBelowItsFloorToServeWhatItHolds) {
    const TempDir data;
    localserver::Database(data.PathOf("server.db"), localserver::Durability::Full);
    const std::string aboveTheFreeDisk = AboveTheWholeDisk(data.Path());
    EXPECT_EQ(ExitCodeOfServerOn(data.Path(), "", {"--min-free-disk", aboveTheFreeDisk}), kListened);
}

TEST(StartFailure, FindsADamagedDatabaseAndLeavesItAsItWas) {
    const std::pair<const char*, std::function<void(const std::string&)>> damages[] = {
        {"not a database", [](const std::string& file) { WriteFileAtomically(file, std::string(kNotADatabase)); }},
        {"damaged pages behind a whole header", WriteDamagedDatabase},
        {"another program's tables", WriteForeignDatabase},
        {"the tables of a newer server", WriteNewerDatabase},
        {"damaged pages with a change in the log that a killed server left",
         [](const std::string& file) {
             WriteDamagedDatabase(file);
             LeaveUnwrittenLog(file);
         }},
    };
    for (const auto& [what, damage] : damages) {
        const TempDir data;
        const std::string file = data.PathOf("server.db");
        const std::string log = file + "-wal";
        damage(file);
        const std::string before = ReadFile(file);
        const std::optional<std::string> logBefore = TryReadFile(log);
        EXPECT_EQ(ExitCodeOfServerOn(data.Path()), ExitCodeOf(ServerStartFailure::DatabaseDamaged)) << what;
        EXPECT_TRUE(ReadFile(file) == before) << what << ": changed";
        EXPECT_TRUE(TryReadFile(log) == logBefore) << what << ": its log changed";
    }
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
