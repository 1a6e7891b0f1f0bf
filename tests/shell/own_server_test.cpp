// The server program that the game runs for itself, looked after by the game.
#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>

#include "base/app_constants.h"
#include "base/files.h"
#include "competitions/mailbox/competition_mailbox_service.h"
#include "server/account_api.h"
#include "server/agreement_services.h"
#include "server/bundled_server_supervisor.h"
#include "server/halden_connectivity_service.h"
#include "server/sync/user_sync_service.h"
#include "server/sync/user_sync_session.h"
#include "settings/first_run_language_service.h"
#include "settings/user_conf.h"
#include "support/documents.h"
#include "support/game_account.h"
#include "support/game_competition.h"
#include "support/library_driver.h"
#include "support/test_server_damage.h"
#include "tutorial/tutorial_service.h"

namespace vintaro::test {
namespace {

/// The game notices a server that has ended within this much.
constexpr double kNoticeSeconds = 2;
/// After so many, the pause before the next start has grown far past the frames of a tap.
constexpr int kFailedStarts = 6;
/// Longer than the pause that follows them.
constexpr double kLongestPauseSeconds = 40;
/// Real time for a program to start or end, far past what it takes.
constexpr int kPatienceMs = 60'000;

/// Until the server program has ended, without waiting for it in the game's place; false when it runs on.
bool AwaitEnd(int process) {
    constexpr int kStepMs = 5;
    for (int waited = 0; waited < kPatienceMs; waited += kStepMs) {
        siginfo_t ended{};
        // One that the game has waited for already is no child any more.
        if (waitid(P_PID, process, &ended, WEXITED | WNOWAIT | WNOHANG) != 0 || ended.si_pid == process) return true;
        poll(nullptr, 0, kStepMs);
    }
    return false;
}

/// The reason that the game gives for its server, with the data folder that it names.
std::string FolderText(const GameDriver& game) {
    return "The game server can’t write to its data folder, so it can’t start. Check that " +
           JoinPath(game.platform.DataFolder(), "server") + " can be written to, then try again.";
}

/// What the connection mark's note adds to why the server cannot be used, since a tap on the mark tries again.
constexpr const char* kTapToRetry = " Tap this icon to try again now.";

/// What the game says of its server's damaged database.
std::string DamagedText(const std::string& file) {
    return "The game server can’t start because its database is damaged. The file has been left as it was, in " + file +
           ". Put back a copy of it if you have one, or move the file elsewhere to start with a new one, " +
           "then try again.";
}

/// Frames pass far faster than a program starts, so the test gives the server its real time to come up.
void AwaitListening(GameDriver& game) {
    ASSERT_EQ(game.bundledServer->Await(kPatienceMs).phase, ServerProgram::Phase::Listening);
}

TEST(OwnServer, KilledIsStartedAgainAndTheNextCompetitionStarts) {
    GameDriver game = GameDriver::Playing({.bundledServer = true});
    ASSERT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline));
    const int killed = game.bundledServer->Id();
    kill(killed, SIGKILL);
    ASSERT_TRUE(AwaitEnd(killed));

    EXPECT_TRUE(game.RunUntil([] { return !HaldenConnectivityService::IsOnline(); }, kNoticeSeconds));
    ASSERT_NE(game.bundledServer->Id(), killed) << "started again at once";
    AwaitListening(game);
    EXPECT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline));
    EXPECT_EQ(waitpid(killed, nullptr, WNOHANG), -1) << "the game has waited for it, so it is no zombie";

    EXPECT_TRUE(game.RunUntil(CompetitionMailboxService::HasUnreadMailboxItems));
    OpenMailbox(game);
    StartCompetition(game, "Vintaro Daily");
    EXPECT_TRUE(game.ShowsText("Puzzle 1 of 3"));
}

TEST(OwnServer, StartedAgainLeavesTheSaveFormOpenWithTheNameTyped) {
    GameDriver game = GameDriver::Playing({.bundledServer = true});
    ASSERT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline));
    game.TapUpperMenu("GameManagerButton");
    DragOnto(game, "FieldZone", "TreeRow_Vintaro");
    game.Enter("NameField", "kept");

    const int killed = game.bundledServer->Id();
    kill(killed, SIGKILL);
    ASSERT_TRUE(AwaitEnd(killed));
    ASSERT_TRUE(game.RunUntil([] { return !HaldenConnectivityService::IsOnline(); }, kNoticeSeconds));
    // The last thing that the game does once it sees its server again, after it has refreshed the screens.
    const auto refreshed = std::make_shared<bool>(false);
    game.Dispatcher().Events().CompetitionUiOutdated.Listen([refreshed] { *refreshed = true; });
    AwaitListening(game);
    ASSERT_TRUE(game.RunUntil([&] { return *refreshed; }));

    ASSERT_TRUE(game.IsShown("ContextBox"));
    EXPECT_EQ(game.TextOf("NameField"), "kept");
    game.Tap("ContextBox/Ok");
    EXPECT_TRUE(UserConf::Instance().MyUserGames.Load("Vintaro/kept").has_value());
}

TEST(OwnServer, KilledAsACompetitionIsWonTakesTheSolutionOnceItIsBack) {
    GameDriver game = GameDriver::Playing({.bundledServer = true});
    ASSERT_TRUE(game.RunUntil(CompetitionMailboxService::HasUnreadMailboxItems));
    OpenMailbox(game);
    const int id = StartCompetition(game, "Vintaro Daily");
    const Json solution = SolutionIn(JoinPath(game.platform.DataFolder(), "server"), id, 1);

    const int killed = game.bundledServer->Id();
    kill(killed, SIGKILL);
    ASSERT_TRUE(AwaitEnd(killed));
    // Its data folder held meanwhile, so that the server started again at once cannot take the solution before it has
    // been seen to wait.
    const int held = open(JoinPath(game.platform.DataFolder(), "server/server.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    game.EnterCells(Game::ParseTriplesList(solution, game.Logic().CurrentGame().Representation()));
    ASSERT_TRUE(game.IsWon());
    EXPECT_TRUE(game.RunUntil([&] { return game.ShowsText("Puzzle 1 of 3 solved · waiting for the server"); }));
    close(held);

    ASSERT_TRUE(game.RunUntil([&] { return game.bundledServer->Id() != killed; }, kNoticeSeconds));
    // Those started while the folder was held have ended, or will, and the next one listens.
    for (int start = 0; game.bundledServer->Await(kPatienceMs).phase != ServerProgram::Phase::Listening; ++start) {
        ASSERT_LT(start, kFailedStarts);
        const int failed = game.bundledServer->Id();
        ASSERT_TRUE(game.RunUntil([&] { return game.bundledServer->Id() != failed; }, kLongestPauseSeconds));
    }
    EXPECT_TRUE(game.RunUntil([&] { return game.ShowsText("Puzzle 2 of 3 ·"); }));
}

TEST(OwnServer, KilledGetsWhatWasQueuedAndTheNextLogin) {
    GameDriver game = GameDriver::Playing({.bundledServer = true});
    ASSERT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline));
    const std::string email = "ann@example.org";
    ASSERT_TRUE(game.Await(AccountApi::Register("ann", email, std::string(TestServer::kPassword))).Success);
    const std::vector<Mail> mail = OutboxIn(JoinPath(game.platform.DataFolder(), "server/outbox"));
    ASSERT_FALSE(mail.empty());
    ASSERT_TRUE(game.Await(AccountApi::VerifyEmail(mail.back().code)).Success);
    LogInByTaps(game, "ann");
    ASSERT_TRUE(game.Await(UserSyncService::SyncNowRoutine()));

    const int killed = game.bundledServer->Id();
    kill(killed, SIGKILL);
    ASSERT_TRUE(AwaitEnd(killed));
    UserConf& conf = UserConf::Instance();
    ++conf.MyGameSettings.MaxTargetValue;
    conf.SaveGameSettings();
    UserSyncService::SyncInBackground();
    ASSERT_GT(UserSyncService::PendingCount(), 0);

    ASSERT_TRUE(game.RunUntil([&] { return game.bundledServer->Id() != killed; }, kNoticeSeconds));
    AwaitListening(game);
    EXPECT_TRUE(game.RunUntil([] { return UserSyncService::PendingCount() == 0; })) << "sent as after any outage";

    // The session's tokens were issued by the server that was killed; a login of its own must work as well.
    game.Dispatcher().ShowScreen(Screen::Account);
    game.Tap("auth_logout");
    game.RunFor(1);
    ASSERT_EQ(UserSyncSession::Current(), nullptr);
    LogInByTaps(game, "ann");
    EXPECT_TRUE(game.Await(UserSyncService::SyncNowRoutine()));
}

TEST(OwnServer, ThatCannotStartSaysWhyAndRetryStartsIt) {
    GameDriver game({.bundledServer = true});
    const std::string serverFolder = JoinPath(game.platform.DataFolder(), "server");
    WriteFileAtomically(serverFolder, "Where the server's folder belongs.");
    game.Start();
    FirstRunLanguageService::MarkSelected();
    DeviceAgreementService::AcceptLocally(AppConstants::CurrentDeviceAgreementVersion);
    TutorialService::MarkCompleted();

    game.WaitUntilShown("OnlineRequiredRoot");
    EXPECT_TRUE(game.ShowsText("The game server can’t start"));
    EXPECT_TRUE(game.ShowsText(FolderText(game)));
    // Each failed start is followed by the next after a pause twice as long as the one before, up to the longest.
    // A pause is seen as it is plus the look that notices the end, and a look more at most.
    constexpr std::array kPauses = {0.0, 1.0, 2.0, 4.0, 8.0, 16.0, 30.0, 30.0, 30.0, 30.0, 30.0, 30.0};
    constexpr double kLook = BundledServerSupervisor::CheckIntervalSeconds;
    constexpr double kSlack = 2 * kLook + 2 * kFrameSeconds;
    std::vector<double> seen;
    for (int start = 0; start <= kFailedStarts; ++start) {
        const int failed = game.bundledServer->Id();
        const double startedAt = Now::Seconds();
        ASSERT_TRUE(AwaitEnd(failed));
        ASSERT_TRUE(game.RunUntil([&] { return game.bundledServer->Id() != failed; },
                                  BundledServerSupervisor::LongestPauseSeconds + kSlack));
        // The start that the notice came up with has waited part of its pause already.
        if (start > 0) seen.push_back(Now::Seconds() - startedAt);
    }
    // Some starts failed while the notice came up.
    const std::size_t first =
        std::ranges::find_if(kPauses, [&](double pause) { return seen[0] < pause + kLook + kSlack / 2; }) -
        kPauses.begin();
    ASSERT_LT(first + seen.size(), kPauses.size());
    for (std::size_t start = 0; start < seen.size(); ++start) {
        const double pause = kPauses[first + start];
        EXPECT_GE(seen[start], pause) << "after start " << start;
        EXPECT_LE(seen[start], pause + kSlack) << "after start " << start;
    }
    ASSERT_TRUE(AwaitEnd(game.bundledServer->Id()));
    std::filesystem::remove(serverFolder);
    ASSERT_EQ(game.bundledServer->Poll().phase, ServerProgram::Phase::Ended);
    game.Tap("RetryOnline");
    EXPECT_NE(game.bundledServer->Poll().phase, ServerProgram::Phase::Ended) << "Retry starts it at once";
    AwaitListening(game);

    game.GiveName();
    EXPECT_TRUE(game.RunUntil([&] { return game.Dispatcher().IsStartupComplete(); }));
    EXPECT_FALSE(game.IsShown("OnlineRequiredRoot"));

    // Once it has run for long, it is started again at once, however long the pause between failed starts had grown.
    game.RunFor(BundledServerSupervisor::SteadyRunSeconds);
    const int running = game.bundledServer->Id();
    kill(running, SIGKILL);
    ASSERT_TRUE(AwaitEnd(running));
    EXPECT_TRUE(game.RunUntil([&] { return game.bundledServer->Id() != running; }, kNoticeSeconds));
}

TEST(OwnServer, ThatCannotStartAgainSaysWhyAtTheConnectionMarkWhichTriesAgain) {
    GameDriver game = GameDriver::Playing({.bundledServer = true});
    ASSERT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline));
    const std::string serverFolder = JoinPath(game.platform.DataFolder(), "server");
    const int killed = game.bundledServer->Id();
    kill(killed, SIGKILL);
    ASSERT_TRUE(AwaitEnd(killed));
    std::filesystem::rename(serverFolder, serverFolder + ".kept");
    WriteFileAtomically(serverFolder, "Where the server's folder belongs.");
    ASSERT_TRUE(game.RunUntil([&] { return game.bundledServer->Id() != killed; }, kNoticeSeconds));
    ASSERT_TRUE(AwaitEnd(game.bundledServer->Id()));
    ASSERT_TRUE(
        game.RunUntil([] { return BundledServerSupervisor::Failure() == ServerStartFailure::FolderNotWritable; }));

    game.Tap("OnlineStatusIcon");
    EXPECT_EQ(game.TextsOf("GameLogoTooltip"), std::vector<std::string>{FolderText(game) + kTapToRetry});
    ASSERT_TRUE(AwaitEnd(game.bundledServer->Id()));
    std::filesystem::remove(serverFolder);
    std::filesystem::rename(serverFolder + ".kept", serverFolder);
    game.Tap("OnlineStatusIcon");
    EXPECT_NE(game.bundledServer->Poll().phase, ServerProgram::Phase::Ended) << "a tap starts it at once";
    AwaitListening(game);
    EXPECT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline));
}

// The tests give it what it is given, so it is the documents that hold the figure.
TEST(OwnServer, HasTheFloorOfFreeDiskThatTheDocumentsGive) {
    constexpr int kMegabyteShift = 20;
    const std::uint64_t ownFloor = BundledServer("unused").MinFreeDisk();
    EXPECT_THAT(DocumentText(VINTARO_SOURCE_FOLDER, "docs/server.md"),
                testing::HasSubstr(
                    fmt::format("The game gives its own server a floor of {} MiB.", ownFloor >> kMegabyteShift)));
    EXPECT_THAT(DocumentText(VINTARO_SOURCE_FOLDER, "README.md"),
                testing::HasSubstr(fmt::format("less than {} MB free on the disk at the first start",
                                               (ownFloor + kFirstStartBytes) >> kMegabyteShift)));
}

TEST(OwnServer, ThatStopsAnsweringIsEndedAndStartedAgain) {
    GameDriver game = GameDriver::Playing({.bundledServer = true});
    ASSERT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline));
    const int stopped = game.bundledServer->Id();
    kill(stopped, SIGSTOP);

    ASSERT_TRUE(game.RunUntil([&] { return game.bundledServer->Id() != stopped; }, 30));
    EXPECT_EQ(waitpid(stopped, nullptr, WNOHANG), -1) << "ended and waited for";
    AwaitListening(game);
    EXPECT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline));
}

TEST(OwnServer, WhoseDatabaseGoesBadSaysSoAndWhatToDo) {
    GameDriver game = GameDriver::Playing({.bundledServer = true});
    ASSERT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline));
    const std::string file = JoinPath(game.platform.DataFolder(), "server/server.db");
    DamageTables(file, {"players", "anonymous_players"});
    // The next win asks the server for the player's score.
    game.Solve();

    ASSERT_TRUE(
        game.RunUntil([] { return BundledServerSupervisor::Failure() == ServerStartFailure::DatabaseDamaged; }));
    // The one started again finds the damage at its start.
    ASSERT_TRUE(AwaitEnd(game.bundledServer->Id()));
    game.RunFor(1);
    EXPECT_EQ(BundledServerSupervisor::Failure(), ServerStartFailure::DatabaseDamaged);
    EXPECT_FALSE(HaldenConnectivityService::IsOnline());
    game.Tap("OnlineStatusIcon");
    EXPECT_EQ(game.TextsOf("GameLogoTooltip"), std::vector<std::string>{DamagedText(file) + kTapToRetry});
}

TEST(OwnServer, WhoseDatabaseGoesBadBeforeTheNameIsSavedSaysSoAtTheName) {
    GameDriver game({.bundledServer = true});
    game.Start();
    FirstRunLanguageService::MarkSelected();
    DeviceAgreementService::AcceptLocally(AppConstants::CurrentDeviceAgreementVersion);
    TutorialService::MarkCompleted();
    game.WaitUntilShown("AnonymousNameInput");
    const std::string file = JoinPath(game.platform.DataFolder(), "server/server.db");
    DamageTables(file, {"players", "anonymous_players"});

    game.GiveName();
    ASSERT_TRUE(
        game.RunUntil([] { return BundledServerSupervisor::Failure() == ServerStartFailure::DatabaseDamaged; }));
    game.GiveName();
    EXPECT_TRUE(game.ShowsText(DamagedText(file)));
}

}  // namespace
}  // namespace vintaro::test
