// The server program where it cannot start: its exit code tells the game why, and its data is left as it was.
#include <functional>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>

#include "base/files.h"
#include "base/server_start_failure.h"
#include "localserver/local_server.h"
#include "localserver/storage/database.h"
#include "localserver/storage/schema.h"
#include "support/documents.h"
#include "support/program_output.h"
#include "support/temp_dir.h"
#include "support/test_server_damage.h"

namespace vintaro::test {
namespace {

constexpr std::string_view kNotADatabase = "This is not a database.";

/// Stands for the exit code of a server that started.
constexpr int kListened = -1;
/// A floor of free disk that no disk reaches, whatever other programs do meanwhile.
constexpr const char* kAboveEveryDisk = "18446744073709551615";
constexpr localserver::Durability kNoWait = localserver::Durability::None;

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
void WriteDamagedDatabase(const std::string& file) {
    {
        localserver::Database database(file, localserver::Durability::Full);
        for (int player = 0; player < 100; ++player) {
            database.Insert("INSERT INTO players (name, last_activity_at) VALUES (?, 0)", {fmt::format("p{}", player)});
        }
    }
    DamageTables(file, {"players"});
}

/// A database of the server's own that holds one player.
void WritePlayer(const std::string& file) {
    localserver::Database database(file, kNoWait);
    database.Insert("INSERT INTO players (name, last_activity_at) VALUES ('ada', 0)");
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
         {"--min-free-disk", kAboveEveryDisk}},
    };
    for (const Case& current : cases) {
        const TempDir data;
        current.prepare(data);
        EXPECT_EQ(ExitCodeOfServerOn(data.PathOf("server"), current.prefix, current.arguments),
                  ExitCodeOf(current.failure))
            << current.what;
    }
}

// The manual tells operators what each status means, and the game tells the player from the same numbers.
TEST(StartFailure, EachStatusMeansWhatTheManualSays) {
    std::map<int, std::string> manual;
    for (const std::vector<std::string>& row :
         DocumentTable(VINTARO_SOURCE_FOLDER, "docs/server.md", "| exit status | |")) {
        manual[ParseInt(row.at(0)).value()] = row.at(1);
    }
    const std::pair<ServerStartFailure, const char*> meanings[] = {
        {ServerStartFailure::DiskFull, "the disk is full"},
        {ServerStartFailure::FolderNotWritable, "the data folder cannot be made or written"},
        {ServerStartFailure::DatabaseDamaged, "the database is damaged"},
        {ServerStartFailure::FolderInUse, "another server runs on the same data folder"},
        {ServerStartFailure::DatabaseNewer, "the database was written by a newer server"},
        {ServerStartFailure::Unknown, "any other reason"},
    };
    for (const auto& [failure, meaning] : meanings) {
        const int code = ExitCodeOf(failure);
        EXPECT_THAT(manual[code], testing::HasSubstr(meaning)) << code;
        EXPECT_EQ(StartFailureOfExitCode(code), failure) << code;
    }
    constexpr int kBadArgument = 2;
    EXPECT_THAT(manual[kBadArgument], testing::HasSubstr("a bad argument"));
    const TempDir data;
    EXPECT_EQ(ExitCodeOfServerOn(data.Path(), "", {"--port", "a few"}), kBadArgument);
    EXPECT_EQ(manual.size(), std::size(meanings) + 1) << "every status of the manual is one of these";
}

TEST(StartFailure, AServerThatHoldsPlayersStartsBelowItsFloorToServeWhatItHolds) {
    const TempDir data;
    WritePlayer(data.PathOf("server.db"));
    EXPECT_EQ(ExitCodeOfServerOn(data.Path(), "", {"--min-free-disk", kAboveEveryDisk}), kListened);
}

TEST(StartFailure, AFirstStartNeedsTheFloorAndTheRoomToStoreItsFirstPlayer) {
    constexpr std::uint64_t kFloor = std::uint64_t{64} << 20;
    constexpr std::uint64_t kKiB = 1024;
    const struct {
        const char* what;
        std::function<void(const std::string&)> prepare;
        std::uint64_t free;
        bool starts;
    } cases[] = {
        {"a new folder with less than its first start writes above the floor", [](const std::string&) {},
         kFloor + 100 * kKiB, false},
        {"a new folder with room for its first start", [](const std::string&) {}, kFloor + kFirstStartBytes, true},
        // As a start that ran out of room leaves it.
        {"a database that holds no player", [](const std::string& file) { localserver::Database(file, kNoWait); },
         kFloor + 100 * kKiB, false},
        {"a file that a start only began", [](const std::string& file) { WriteFileAtomically(file, ""); }, kFloor - 1,
         false},
        {"a database that holds a player", WritePlayer, 0, true},
        // Whatever is wrong with it is found where it is opened, and told.
        {"a damaged database", [](const std::string& file) { WriteFileAtomically(file, std::string(kNotADatabase)); },
         0, true},
    };
    for (const auto& [what, prepare, free, starts] : cases) {
        const TempDir data;
        prepare(data.PathOf("server.db"));
        const LocalServerOptions options{
            .dataFolder = data.Path(), .minFreeDisk = kFloor, .freeDisk = [free] { return std::optional(free); }};
        EXPECT_EQ(!WantOfRoomToStart(options), starts) << what;
    }
}

TEST(StartFailure, FindsADamagedOrNewerDatabaseAndLeavesItAsItWas) {
    constexpr ServerStartFailure kDamaged = ServerStartFailure::DatabaseDamaged;
    const struct {
        const char* what;
        std::function<void(const std::string&)> damage;
        ServerStartFailure failure;
    } damages[] = {
        {"not a database", [](const std::string& file) { WriteFileAtomically(file, std::string(kNotADatabase)); },
         kDamaged},
        {"damaged pages behind a whole header", WriteDamagedDatabase, kDamaged},
        {"another program's tables", WriteForeignDatabase, kDamaged},
        // A newer version of the game reads it, so it is not called damaged.
        {"the tables of a newer server", WriteNewerDatabase, ServerStartFailure::DatabaseNewer},
        {"damaged pages with a change in the log that a killed server left",
         [](const std::string& file) {
             WriteDamagedDatabase(file);
             LeaveUnwrittenLog(file);
         },
         kDamaged},
    };
    for (const auto& [what, damage, failure] : damages) {
        const TempDir data;
        const std::string file = data.PathOf("server.db");
        const std::string log = file + "-wal";
        damage(file);
        const std::string before = ReadFile(file);
        const std::optional<std::string> logBefore = TryReadFile(log);
        EXPECT_EQ(ExitCodeOfServerOn(data.Path()), ExitCodeOf(failure)) << what;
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
