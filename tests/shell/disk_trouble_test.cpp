// The whole game on a disk that takes no more writes.
#include <array>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include <gmock/gmock.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "base/files.h"
#include "localization/hex_localization.h"
#include "server/player_score.h"
#include "server/sync/user_sync_service.h"
#include "server/sync/user_sync_session.h"
#include "settings/user_conf.h"
#include "support/blocked_writes.h"
#include "support/game_account.h"
#include "support/game_driver.h"
#include "support/in_child_process.h"
#include "support/library_driver.h"

namespace vintaro::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

/// While it exists, files can be created but every write breaks off after a few bytes.
class FullDisk {
public:
    FullDisk() : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &before_);
        const rlimit full{.rlim_cur = 8, .rlim_max = before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
    }
    FullDisk(const FullDisk&) = delete;
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    sighandler_t handler_;
    rlimit before_{};
};

/// While it exists, nothing below the folder can be changed. Root ignores permissions by a capability, which this
/// thread lays down meanwhile.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {
        SetWritable(fs::perm_options::remove);
        syscall(SYS_capget, &header_, before_.data());
        auto limited = before_;
        limited[0].effective &= ~(1U << CAP_DAC_OVERRIDE);
        syscall(SYS_capset, &header_, limited.data());
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ~ReadOnlyFolder() {
        syscall(SYS_capset, &header_, before_.data());
        SetWritable(fs::perm_options::add);
    }

private:
    void SetWritable(fs::perm_options change) const {
        fs::permissions(folder_, fs::perms::owner_write, change);
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            fs::permissions(entry, fs::perms::owner_write, change);
        }
    }

    std::string folder_;
    __user_cap_header_struct header_{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> before_{};
};

std::map<std::string, std::string> StoredFiles(const GameDriver& game) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(game.platform.folder.Path())) {
        if (entry.is_regular_file()) files[entry.path()] = ReadFile(entry.path());
    }
    return files;
}

/// Leaves the library open.
void SaveBoard(GameDriver& game, std::string_view name) {
    game.TapUpperMenu("GameManagerButton");
    DragOnto(game, "FieldZone", "TreeRow_Vintaro");
    game.Enter("NameField", name);
    game.Tap("ContextBox/Ok");
}

void SaveLevel(int level) {
    GameDriver::Settings().CurrentGameLevel = level;
    UserConf::Instance().SaveGameSettings();
}

struct Trouble {
    const char* name;
    bool signedIn;
    bool readOnly;
};

class DiskTrouble : public testing::TestWithParam<Trouble> {
protected:
    /// Runs `steps` on a game that has stored a board, in a child process, since a full disk is a limit of the whole
    /// process.
    void InTrouble(const std::function<void(GameDriver&)>& steps) {
        InChildProcess([&] {
            GameDriver game = GameDriver::Playing();
            if (GetParam().signedIn) SignInToNewAccount(game);
            SaveLevel(2);
            SaveBoard(game, "kept");
            // The server runs in this process, and is not the one whose disk is full.
            GoOffline(game);
            game.Restart();
            game.log.Clear();
            steps(game);
            EndTrouble();
        });
    }

    void BeginTrouble(const GameDriver& game) {
        if (GetParam().readOnly) {
            readOnly_.emplace(game.platform.folder.Path());
        } else {
            full_.emplace();
        }
    }

    void EndTrouble() {
        readOnly_.reset();
        full_.reset();
    }

private:
    std::optional<ReadOnlyFolder> readOnly_;
    std::optional<FullDisk> full_;
};

TEST_P(DiskTrouble, ALibrarySaveShowsTheErrorAndChangesNothing) {
    InTrouble([this](GameDriver& game) {
        BeginTrouble(game);
        SaveBoard(game, "refused");
        EndTrouble();
        EXPECT_TRUE(game.ShowsText(HexLocalization::Get("msg.library_write_failed")));
        EXPECT_THAT(LibraryFiles(), ElementsAre("Vintaro/kept"));

        // Nor does it slip in with the next write that succeeds.
        SaveLevel(1);
        game.Restart();
        EXPECT_THAT(LibraryFiles(), ElementsAre("Vintaro/kept"));
        SaveBoard(game, "later");
        game.Restart();
        EXPECT_THAT(LibraryFiles(), ElementsAre("Vintaro/kept", "Vintaro/later"));
    });
}

TEST_P(DiskTrouble, OtherWritesAreLoggedAndTheGameStartsWithWhatWasStored) {
    InTrouble([this](GameDriver& game) {
        const auto stored = StoredFiles(game);
        BeginTrouble(game);
        SaveLevel(1);
        const bool logged = game.log.Contains("Cannot write");
        game.Solve();
        game.Restart();
        EndTrouble();

        EXPECT_TRUE(logged);
        EXPECT_EQ(StoredFiles(game), stored);
        EXPECT_EQ(UserConf::Instance().HasSyncSession(), GetParam().signedIn);
        EXPECT_EQ(GameDriver::Settings().CurrentGameLevel, 2);
        EXPECT_THAT(LibraryFiles(), ElementsAre("Vintaro/kept"));
    });
}

INSTANTIATE_TEST_SUITE_P(Game, DiskTrouble,
                         testing::Values(Trouble{"FullSignedOut", false, false}, Trouble{"FullSignedIn", true, false},
                                         Trouble{"ReadOnlySignedOut", false, true},
                                         Trouble{"ReadOnlySignedIn", true, true}),
                         [](const auto& info) { return info.param.name; });

// A nearly full disk may take one of the two files and not the other, and a kill may fall between them.
TEST(SyncFiles, AnAnswerThatReachesOnlyOneOfThemNeitherLosesNorRepeatsAChange) {
    for (const char* blockedFile : {"cache.json", "pending_ops.json"}) {
        SCOPED_TRACE(blockedFile);
        GameDriver game = GameDriver::Playing();
        SignInToNewAccount(game);
        PutInLibrary("Vintaro/kept", ChainGame().ToJson());
        UserConf::Instance().SaveUserGames();
        PlayerScore::AwardPoints(5);

        const BlockedWrites blocked(JoinPath(UserSyncSession::Current()->Store().Folder(), blockedFile));
        ASSERT_TRUE(game.Await(UserSyncService::SyncNowRoutine()));
        ASSERT_TRUE(game.log.Contains("USER_SYNC: could not write"));
        SaveLevel(2);
        GoOffline(game);
        game.Restart();
        EXPECT_THAT(LibraryFiles(), ElementsAre("Vintaro/kept"));
        EXPECT_EQ(GameDriver::Settings().TotalScore, 5);
    }
}

}  // namespace
}  // namespace vintaro::test
