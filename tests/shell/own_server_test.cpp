// The server program that the game runs for itself, looked after by the game.
#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>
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
#include "support/game_account.h"
#include "support/game_competition.h"
#include "tutorial/tutorial_service.h"

namespace vintaro::test {
namespace {

/// The game notices a server that has ended within this much.
constexpr double kNoticeSeconds = 2;
/// After so many, the pause before the next start has grown far past the frames of a tap.
constexpr int kFailedStarts = 6;

/// Until the server program has ended, without waiting for it in the game's place.
void AwaitEnd(int process) {
    siginfo_t ended{};
    waitid(P_PID, process, &ended, WEXITED | WNOWAIT);
}

/// Frames pass far faster than a program starts, so the test gives the server its real time to come up.
void AwaitListening(GameDriver& game) {
    constexpr int kPatienceMs = 60'000;
    ASSERT_EQ(game.bundledServer->Await(kPatienceMs).phase, ServerProgram::Phase::Listening);
}

TEST(OwnServer, KilledIsStartedAgainAndTheNextCompetitionStarts) {
    GameDriver game = GameDriver::Playing({.bundledServer = true});
    ASSERT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline));
    const int killed = game.bundledServer->Id();
    kill(killed, SIGKILL);
    AwaitEnd(killed);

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

TEST(OwnServer, KilledAsACompetitionIsWonTakesTheSolutionOnceItIsBack) {
    GameDriver game = GameDriver::Playing({.bundledServer = true});
    ASSERT_TRUE(game.RunUntil(CompetitionMailboxService::HasUnreadMailboxItems));
    OpenMailbox(game);
    const int id = StartCompetition(game, "Vintaro Daily");
    const Json solution = SolutionIn(JoinPath(game.platform.DataFolder(), "server"), id, 1);

    const int killed = game.bundledServer->Id();
    kill(killed, SIGKILL);
    AwaitEnd(killed);
    game.EnterCells(Game::ParseTriplesList(solution, game.Logic().CurrentGame().Representation()));
    ASSERT_TRUE(game.IsWon());
    EXPECT_TRUE(game.RunUntil([&] { return game.ShowsText("Puzzle 1 of 3 solved · waiting for the server"); }));

    ASSERT_TRUE(game.RunUntil([&] { return game.bundledServer->Id() != killed; }, kNoticeSeconds));
    AwaitListening(game);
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
    AwaitEnd(killed);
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
    EXPECT_TRUE(game.ShowsText(
        "The game server can’t write to its data folder, so it can’t start. Check the folder, then try again."));
    for (int start = 0; start < kFailedStarts; ++start) {
        const int failed = game.bundledServer->Id();
        AwaitEnd(failed);
        ASSERT_TRUE(game.RunUntil([&] { return game.bundledServer->Id() != failed; }));
    }
    AwaitEnd(game.bundledServer->Id());
    std::filesystem::remove(serverFolder);
    ASSERT_EQ(game.bundledServer->Poll().phase, ServerProgram::Phase::Ended);
    game.Tap("RetryOnline");
    EXPECT_NE(game.bundledServer->Poll().phase, ServerProgram::Phase::Ended) << "Retry starts it at once";
    AwaitListening(game);

    game.GiveName();
    EXPECT_TRUE(game.RunUntil([&] { return game.Dispatcher().IsStartupComplete(); }));
    EXPECT_FALSE(game.IsShown("OnlineRequiredRoot"));

    // Once it has listened, it is started again at once, however long the pause between failed starts had grown.
    const int running = game.bundledServer->Id();
    kill(running, SIGKILL);
    AwaitEnd(running);
    EXPECT_TRUE(game.RunUntil([&] { return game.bundledServer->Id() != running; }, kNoticeSeconds));
}

TEST(OwnServer, ThatCannotStartAgainSaysWhyAtTheConnectionMarkWhichTriesAgain) {
    GameDriver game = GameDriver::Playing({.bundledServer = true});
    ASSERT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline));
    const std::string serverFolder = JoinPath(game.platform.DataFolder(), "server");
    const int killed = game.bundledServer->Id();
    kill(killed, SIGKILL);
    AwaitEnd(killed);
    std::filesystem::rename(serverFolder, serverFolder + ".kept");
    WriteFileAtomically(serverFolder, "Where the server's folder belongs.");
    ASSERT_TRUE(game.RunUntil([&] { return game.bundledServer->Id() != killed; }, kNoticeSeconds));
    AwaitEnd(game.bundledServer->Id());
    ASSERT_TRUE(game.RunUntil([] { return !BundledServerSupervisor::FailureTextKey().empty(); }));

    game.Tap("OnlineStatusIcon");
    EXPECT_EQ(game.TextsOf("GameLogoTooltip"),
              std::vector<std::string>{
                  "The game server can’t write to its data folder, so it can’t start. Check the folder, then try "
                  "again."});
    AwaitEnd(game.bundledServer->Id());
    std::filesystem::remove(serverFolder);
    std::filesystem::rename(serverFolder + ".kept", serverFolder);
    game.Tap("OnlineStatusIcon");
    EXPECT_NE(game.bundledServer->Poll().phase, ServerProgram::Phase::Ended) << "a tap starts it at once";
    AwaitListening(game);
    EXPECT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline));
}

}  // namespace
}  // namespace vintaro::test
