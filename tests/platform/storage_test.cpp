/*
 * Tests how preferences, secrets and plain files survive full disks, crashes, rival writers and
 * damaged contents. The tests rest on one scheme: new contents go to a temporary beside the file,
 * which then takes the file's place by a rename, so a reader meets either the old or the new
 * whole. A file that cannot be parsed is moved to a ".bad" copy instead of being overwritten.
 * Process-wide limits and signal handlers are changed only in child processes.
 */
#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/files.h"
#include "base/scope_guard.h"
#include "platform/preferences.h"
#include "support/blocked_writes.h"
#include "support/in_child_process.h"
#include "support/test_platform.h"

namespace vintaro::test {
namespace {

namespace fs = std::filesystem;

/// Runs `action` as if the disk filled up after a few bytes of any file; only in a child process.
void OnAFullDisk(const std::function<void()>& action) {
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Only the soft limit is lowered. The hard one stays as it was, since a process without
    // privileges could not raise it again.
    const rlimit tight{.rlim_cur = 8, .rlim_max = before.rlim_max};
    // Going over the limit normally kills the process with this signal. Ignored, it turns into a
    // failed write, which is what a full disk looks like. It stays ignored afterwards.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    const ScopeExit restore([&] { setrlimit(RLIMIT_FSIZE, &before); });
    action();
}

TEST(Preferences, AFailedSaveIsReportedLeavesTheOldFileAndIsTriedAgain) {
    InChildProcess([] {
        const LogCapture log;
        const TempDir folder;
        const std::string path = folder.PathOf("prefs.json");
        Preferences prefs(path);
        prefs.SetInt("SCORE", 1);
        ASSERT_TRUE(prefs.Save());

        prefs.SetInt("SCORE", 2);
        bool saved = true;
        // The new text {"SCORE":2} is 11 bytes long and the limit is 8, so the write breaks off
        // partway.
        OnAFullDisk([&] { saved = prefs.Save(); });
        EXPECT_FALSE(saved);
        EXPECT_TRUE(log.Contains("Cannot write"));
        EXPECT_EQ(ReadFile(path), R"({"SCORE":1})");
        // No temporary is left behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);

        // Nothing was set since the failed attempt, so this writes only if the failure left the
        // change marked as unsaved.
        EXPECT_TRUE(prefs.Save());
        EXPECT_EQ(Preferences(path).GetInt("SCORE"), 2);
    });
}

TEST(Preferences, SurviveARestartWithoutAnExplicitSave) {
    TestRuntime runtime;
    Device::Prefs().SetString("NAME", "Ёж");
    Device::Prefs().SetInt("GONE", 1);
    Device::Prefs().DeleteKey("GONE");
    // Save was not called, so the restart itself has to bring the values to disk.
    runtime.Restart();
    EXPECT_EQ(Device::Prefs().GetString("NAME"), "Ёж");
    // A value of another type counts as absent and yields the default.
    EXPECT_EQ(Device::Prefs().GetInt("NAME", -1), -1);
    EXPECT_FALSE(Device::Prefs().HasKey("GONE"));
}

TEST(Preferences, AnUnreadableFileIsSetAside) {
    const LogCapture log;
    const TempDir folder;
    const std::string path = folder.PathOf("prefs.json");
    WriteFileAtomically(path, R"({"SCO)");
    Preferences prefs(path);
    prefs.SetInt("SCORE", 1);
    prefs.Save();
    // The save has put a new file at the original path, so the damaged text can be found only in
    // the copy made when it was read.
    EXPECT_EQ(ReadFile(path + ".bad"), R"({"SCO)");
}

/// The set-aside copies of `path` in its folder.
int CountSetAside(const std::string& path) {
    const fs::path file(path);
    return static_cast<int>(std::ranges::count_if(fs::directory_iterator(file.parent_path()), [&](const auto& entry) {
        // Matches by prefix, because later copies carry a number after ".bad".
        return entry.path().filename().string().starts_with(file.filename().string() + ".bad");
    }));
}

TEST(SetAside, EachDamageKeepsTheEarlierCopiesUpToTheBound) {
    TestRuntime runtime;
    const struct {
        std::string path;
        std::function<void()> read;
    } readers[]{
        {JoinPath(runtime.platform.DataFolder(), "prefs.json"), [&] { runtime.Restart(); }},
        {runtime.platform.folder.PathOf("secrets.json"), [&] { runtime.platform.secrets.Read("a"); }},
    };
    for (const auto& [path, read] : readers) {
        SCOPED_TRACE(path);
        // Goes two rounds past the bound, so that the oldest copies have to be dropped.
        for (int damage = 1; damage <= kSetAsideCopies + 2; ++damage) {
            WriteFileAtomically(path, fmt::format("{{\"damage {}", damage));
            read();
            EXPECT_FALSE(FileExists(path));
            // Age 0 is the newest copy. After the second damage, for instance, age 0 holds "damage
            // 2" and age 1 holds "damage 1", as far as the bound reaches.
            for (int age = 0; age < std::min(damage, kSetAsideCopies); ++age) {
                EXPECT_EQ(TryReadFile(SetAsideCopyOf(path, age)), fmt::format("{{\"damage {}", damage - age));
            }
            EXPECT_EQ(CountSetAside(path), std::min(damage, kSetAsideCopies)) << "the oldest beyond the bound go";
        }
    }
}

TEST(Files, TwoWritersOfOneFileEachReplaceItWhole) {
    const TempDir folder;
    const std::string path = folder.PathOf("prefs.json");
    constexpr int kWrites = 300;
    std::atomic<int> failures = 0;
    const auto writer = [&](char letter) {
        // One letter throughout, so a file mixed from both writers would differ from either whole
        // content.
        const std::string content(4096, letter);
        for (int write = 0; write < kWrites; ++write) failures += TryWriteFile(path, content) ? 0 : 1;
    };
    {
        // Both threads are joined at the end of this block, so the checks below see the final
        // state.
        std::jthread first(writer, 'a');
        std::jthread second(writer, 'b');
    }
    EXPECT_EQ(failures, 0);
    const std::string last = ReadFile(path);
    EXPECT_TRUE(last == std::string(4096, 'a') || last == std::string(4096, 'b'));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1)
        << "a temporary stayed";
}

std::vector<std::string> NamesIn(const TempDir& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path())) names.push_back(entry.path().filename());
    // A directory is listed in no particular order, so the names are sorted to be comparable.
    std::ranges::sort(names);
    return names;
}

TEST(Files, WritersKilledBeforeTheirRenameLeaveWhatTheNextWriteRemoves) {
    InChildProcess([] {
        const TempDir folder;
        const std::string path = folder.PathOf("prefs.json");
        WriteFileAtomically(path, "kept");
        for (int crash = 0; crash < 4; ++crash) {
            const pid_t writer = fork();
            if (writer == 0) {
                // Killed by the file size limit in the middle of its write, as by a crash.
                const rlimit none{.rlim_cur = 0, .rlim_max = 0};
                // Keeps the deliberate crash from leaving a core file.
                setrlimit(RLIMIT_CORE, &none);
                rlimit size{};
                getrlimit(RLIMIT_FSIZE, &size);
                // The write of 4096 bytes passes this limit after 8. With the signal's default
                // action restored below, that kills the process before it can rename its
                // temporary.
                size.rlim_cur = 8;
                setrlimit(RLIMIT_FSIZE, &size);
                std::signal(SIGXFSZ, SIG_DFL);
                WriteFileAtomically(path, std::string(4096, 'x'));
                // Reached only if the signal did not come, and the parent then reports it. _exit
                // keeps the child from running the parent's cleanup, such as removing the folder.
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(writer, &status, 0), writer);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        }
        EXPECT_EQ(ReadFile(path), "kept");
        // Four crashes leave a single temporary, so each writer must have taken over the name that
        // a dead one left.
        EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"prefs.json", "prefs.json.tmp"}))
            << "each crash left a temporary of its own";

        WriteFileAtomically(path, "next");
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"prefs.json"});
    });
}

TEST(Files, TemporariesThatCrashesLeftAreRemovedAndOnesInUseAreNot) {
    const TempDir folder;
    const std::string path = folder.PathOf("secrets.json");
    // What writers killed before their rename leave, written by anyone.
    for (const std::string& left : {path + ".tmp", path + ".tmp.3"}) {
        // The leftovers are readable by everyone. If a writer reused one as it is, the secrets
        // would inherit those permissions.
        WriteFileAtomically(left, "a crashed write");
        fs::permissions(left, fs::perms::all);
    }
    // A writer of another process that is writing now.
    const std::string held = path + ".tmp.1";
    WriteFileAtomically(held, "");
    const int writing = open(held.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writing, 0);
    // The lock marks a temporary as in use. flock ties it to this opening of the file, so it also
    // conflicts with other openings in the same process, and the test can play the other process.
    ASSERT_EQ(flock(writing, LOCK_EX), 0);
    const ScopeExit release([&] { close(writing); });

    // Repeated writes have to pass by the locked name each time and clear the two abandoned ones.
    for (int write = 0; write < 20; ++write) WriteFileAtomically(path, "secret", FileAccess::OwnerOnly);

    EXPECT_EQ(ReadFile(path), "secret");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << "a left temporary lent the file its permissions";
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"secrets.json", "secrets.json.tmp.1"}));
}

TEST(FileSecureStorage, KeepsSecretsWhereOnlyTheOwnerReadsThem) {
    const TempDir folder;
    const std::string path = folder.PathOf("secrets.json");
    FileSecureStorage storage(path);
    storage.Write("a", "one");
    storage.Write("b", "two");
    storage.Erase("a");
    // A fresh object has nothing in memory, so the value must come from the disk.
    EXPECT_EQ(FileSecureStorage(path).Read("b"), "two");
    EXPECT_FALSE(storage.Read("a"));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(FileSecureStorage, ASecretThatCannotBeWrittenAwayGoesWithTheOthers) {
    const LogCapture log;
    const TempDir folder;
    const std::string path = folder.PathOf("secrets.json");
    FileSecureStorage storage(path);
    storage.Write("a", "one");
    storage.Write("b", "two");
    const BlockedWrites blocked(path);
    EXPECT_FALSE(storage.Write("c", "three"));
    // The file cannot be rewritten without "a". Rather than leave an erased secret on disk, the
    // storage gives up the whole file, and "b" is lost with it.
    storage.Erase("a");
    EXPECT_FALSE(storage.Read("a"));
    EXPECT_FALSE(storage.Read("b"));
}

TEST(FileSecureStorage, AnUnreadableFileIsSetAsideUntilASecretIsErased) {
    const LogCapture log;
    const TempDir folder;
    const std::string path = folder.PathOf("secrets.json");
    WriteFileAtomically(path, R"({"a":"o)");
    FileSecureStorage storage(path);
    EXPECT_TRUE(storage.Write("b", "two"));
    EXPECT_EQ(storage.Read("b"), "two");
    EXPECT_EQ(TryReadFile(path + ".bad"), R"({"a":"o)");
    WriteFileAtomically(path, R"({"a":"o)");
    // Reading sets the second damaged file aside too, beside the first copy.
    EXPECT_FALSE(storage.Read("a"));
    // The copies may still contain the erased secret in part, as these do, so erasing removes them
    // as well.
    storage.Erase("a");
    EXPECT_FALSE(FileExists(path + ".bad"));
    EXPECT_FALSE(FileExists(path + ".bad.1"));
}

}  // namespace
}  // namespace vintaro::test
