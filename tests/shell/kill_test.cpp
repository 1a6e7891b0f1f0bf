// Kills a real process while it saves and syncs, and while a competition solution waits for the server. The test starts
// its own program again as that process: it runs the App on the test's data folder, against the test's server, and
// reports each save that has returned.
// VINTARO_KILLS sets the number of kills of each test.
#include <array>
#include <csignal>
#include <filesystem>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/files.h"
#include "base/text.h"
#include "competitions/unsent_solves.h"
#include "library/operations/library_storage.h"
#include "library/operations/string_store_ops.h"
#include "server/auth_session.h"
#include "server/player_score.h"
#include "server/sync/user_sync_service.h"
#include "settings/user_conf.h"
#include "support/game_account.h"
#include "support/game_competition.h"
#include "support/game_driver.h"

namespace vintaro::test {
namespace {

constexpr int kDefaultKills = 6;
constexpr const char* kVictimVariable = "VINTARO_VICTIM";
constexpr int kReportDescriptor = 3;

/// Each kind of save counts one thing up, so that a state tells how many saves it includes.
enum SaveKind : char { kLibrary, kSettings, kScore, kSaveKinds };
using Progress = std::array<int64_t, kSaveKinds>;
/// Reported before the App starts, so that kills hit the start-up too.
constexpr char kStarting = kSaveKinds;

constexpr std::string_view kCountFile = "Vintaro/count";
constexpr int kGamesKept = 10;

std::string GamePath(int64_t number) {
    return fmt::format("Vintaro/game {}", number);
}

std::string GameText(int64_t number) {
    return std::string(2000, ' ') + std::to_string(number);
}

Progress CurrentProgress() {
    const GameSettings& settings = GameSettings::Standard();
    return {ParseInt(LibraryStorage::TextAt(kCountFile)).value_or(0), settings.MaxTargetValue, settings.TotalScore};
}

void Report(char event) {
    if (write(kReportDescriptor, &event, 1) != 1) _exit(EXIT_FAILURE);
}

void SaveNextGame() {
    const int64_t number = CurrentProgress()[kLibrary] + 1;
    const auto error = LibraryStorage::Change([&](StringStore& tree) {
        tree.Save(GamePath(number), GameText(number));
        tree.Save(kCountFile, std::to_string(number));
        StringStoreOps::Delete(tree, GamePath(number - kGamesKept));
    });
    if (error) _exit(EXIT_FAILURE);
}

[[noreturn]] void SaveUntilKilled(const Json& orders) {
    TestPlatform platform(orders["seed"].AsInt().value());
    RemovePath(platform.folder.Path());
    std::filesystem::create_directory_symlink(orders["folder"].Text(), platform.folder.Path());
    platform.clock.utcAtStart = orders["now"].AsInt64().value();

    Report(kStarting);
    App app(platform, AppOptions{.serverUrl = orders["server"].Text()});
    const auto step = [&] {
        platform.clock.Advance(kFrameSeconds);
        app.Frame(Drawing::Skip);
    };
    while (!app.Dispatcher().IsStartupComplete()) step();

    UserConf& conf = UserConf::Instance();
    while (true) {
        SaveNextGame();
        Report(kLibrary);
        ++conf.MyGameSettings.MaxTargetValue;
        conf.SaveGameSettings();
        Report(kSettings);
        // An anonymous player's points are not stored on the device.
        if (conf.HasSyncSession()) {
            PlayerScore::AwardPoints(1);
            Report(kScore);
        }
        UserSyncService::SyncInBackground();
        step();
    }
}

/// Starts the running test again in a process of its own, which reports to `reports`.
pid_t StartVictim(const Json& orders, const TempDir& scratch, int reports) {
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    std::string program = std::filesystem::read_symlink("/proc/self/exe");
    std::string filter = fmt::format("--gtest_filter={}.{}", test.test_suite_name(), test.name());
    std::string ordersEntry = fmt::format("{}={}", kVictimVariable, orders.Dump());
    std::string scratchEntry = "TMPDIR=" + scratch.Path();
    const std::array<char*, 3> arguments{program.data(), filter.data(), nullptr};
    const std::array<char*, 3> environment{ordersEntry.data(), scratchEntry.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, reports, kReportDescriptor);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t victim = 0;
    const int error = posix_spawn(&victim, program.c_str(), &actions, nullptr, arguments.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw DriverError("The process did not start");
    return victim;
}

/// Kills a new process a moment after one of its first reports. Gives the saves that it had finished.
Progress RunAndKill(const GameDriver& game, Random& random) {
    constexpr int kMostReports = 12;
    constexpr int kLongestDelayMicroseconds = 20'000;
    const Json orders = Json::Object({{"seed", random.Range(2, 1 << 30)},
                                      {"folder", game.platform.folder.Path()},
                                      {"now", game.server->Now()},
                                      {"server", game.server->Url()}});
    const TempDir scratch;
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) throw DriverError("No pipe");
    const pid_t victim = StartVictim(orders, scratch, ends[1]);
    close(ends[1]);

    Progress saves{};
    int reportsToGo = random.Range(1, kMostReports + 1);
    for (char event = 0; read(ends[0], &event, 1) == 1;) {
        if (event != kStarting) ++saves.at(event);
        if (--reportsToGo != 0) continue;
        usleep(random.Range(0, kLongestDelayMicroseconds));
        kill(victim, SIGKILL);
    }
    close(ends[0]);
    int status = 0;
    waitpid(victim, &status, 0);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) throw DriverError("The process ended by itself");
    return saves;
}

void ExpectWholeLibrary(int64_t count) {
    const int64_t kept = std::min<int64_t>(count, kGamesKept);
    for (int64_t number = count - kept + 1; number <= count; ++number) {
        EXPECT_TRUE(LibraryStorage::TextAt(GamePath(number)) == GameText(number)) << GamePath(number);
    }
    EXPECT_EQ(std::ssize(StringStoreOps::List(LibraryStorage::Tree(), "Vintaro")), kept + 1);
}

/// Sync keeps the later of two changes, so time must go on from each process to the next.
void LetTimePass(GameDriver& game) {
    game.server->Advance(kMsPerHour / 4);
    game.platform.clock.utcAtStart += game.server->Now() - game.platform.clock.UtcNow();
}

void ExpectServerAgrees(GameDriver& game, const Progress& state) {
    GoOnline(game);
    ASSERT_TRUE(game.RunUntil([] { return !AuthSession::Instance().IsOfflineSession(); }));
    ASSERT_TRUE(game.Await(UserSyncService::SyncNowRoutine()));
    EXPECT_EQ(UserSyncService::PendingCount(), 0);
    EXPECT_EQ(CurrentProgress(), state);
    ExpectWholeLibrary(state[kLibrary]);
}

class Kills : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (const char* orders = std::getenv(kVictimVariable)) {
            Log::Redirect([](Log::Level, std::string_view) {});
            SaveUntilKilled(Json::Parse(orders));
        }
    }
};

TEST_P(Kills, EachRestartFindsTheOldOrTheNewState) {
    const bool signedIn = GetParam();
    const char* wanted = std::getenv("VINTARO_KILLS");
    const int kills = ParseInt(wanted != nullptr ? wanted : "").value_or(kDefaultKills);
    GameDriver game = GameDriver::Playing();
    if (signedIn) SignInToNewAccount(game);
    SaveNextGame();
    Progress state = CurrentProgress();

    Random random(1);
    for (int round = 1; round <= kills && !HasFailure(); ++round) {
        SCOPED_TRACE(fmt::format("kill {}", round));
        game.Quit();
        game.log.Clear();
        LetTimePass(game);
        const Progress saves = RunAndKill(game, random);

        // Offline, so that the server cannot make up for what the device has lost.
        LetTimePass(game);
        GoOffline(game);
        game.StartPlaying();
        ASSERT_EQ(UserConf::Instance().HasSyncSession(), signedIn);
        const Progress found = CurrentProgress();
        int64_t unreported = 0;
        for (const SaveKind kind : {kLibrary, kSettings, kScore}) {
            EXPECT_GE(found[kind], state[kind] + saves[kind]) << "save kind " << int{kind};
            unreported += found[kind] - state[kind] - saves[kind];
        }
        EXPECT_LE(unreported, 1);
        ExpectWholeLibrary(found[kLibrary]);
        EXPECT_FALSE(game.log.Contains(".bad"));
        EXPECT_FALSE(game.log.Contains(Log::kUncaughtPrefix));
        state = found;

        // After the other rounds, the next process inherits the queue.
        if (signedIn && (round % 3 == 0 || round == kills)) ExpectServerAgrees(game, state);
    }
    RecordProperty("library_saves", static_cast<int>(state[kLibrary]));
}

INSTANTIATE_TEST_SUITE_P(Player, Kills, testing::Bool(),
                         [](const auto& info) { return info.param ? "SignedIn" : "SignedOut"; });

constexpr std::string_view kDaily = "Vintaro Daily";
constexpr char kSolutionKept = 'k';

bool HasUnsentSolution() {
    return UnsentSolves::FirstOf(UnsentSolves::CurrentPlayer()).has_value();
}

/// Plays the competition's first task again and solves it while its solution cannot be sent, says so as soon as it
/// waits, and is still for ever after, so that the kill finds the data folder as that moment left it.
[[noreturn]] void SolveWhileTheServerIsAway(const Json& orders) {
    GameDriver game(GameOptions{.seed = 2, .serverUrl = orders["server"].Text()});
    RemovePath(game.platform.folder.Path());
    std::filesystem::create_directory_symlink(orders["folder"].Text(), game.platform.folder.Path());
    game.platform.clock.utcAtStart = orders["now"].AsInt64().value();
    game.StartPlaying();
    OpenMailbox(game);
    StartCompetition(game, kDaily);

    game.platform.http.script = [](const HttpRequest& request) {
        return Contains(request.url, "/solve") ? HttpFate::Fail() : HttpFate::Forward();
    };
    const Json solution = Json::Parse(orders["solution"].Text());
    game.EnterCells(Game::ParseTriplesList(solution, game.Logic().CurrentGame().Representation()));
    if (!game.RunUntil(HasUnsentSolution)) _exit(EXIT_FAILURE);
    Report(kSolutionKept);
    while (true) pause();
}

class KilledCompetition : public testing::Test {
protected:
    void SetUp() override {
        if (const char* orders = std::getenv(kVictimVariable)) {
            Log::Redirect([](Log::Level, std::string_view) {});
            SolveWhileTheServerIsAway(Json::Parse(orders));
        }
    }
};

TEST_F(KilledCompetition, ASolutionThatWaitsForTheServerIsSentAfterTheGameIsKilledAndStartedAgain) {
    GameDriver game = GameDriver::Playing();
    OpenMailbox(game);
    const int id = StartCompetition(game, kDaily);
    const Json solution = game.server->SolutionOf(id, 1);
    game.Quit();

    const Json orders = Json::Object({{"folder", game.platform.folder.Path()},
                                      {"now", game.server->Now()},
                                      {"server", game.server->Url()},
                                      {"solution", solution.Dump()}});
    const TempDir scratch;
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe2(ends.data(), O_CLOEXEC), 0);
    const pid_t victim = StartVictim(orders, scratch, ends[1]);
    close(ends[1]);
    char event = 0;
    const bool kept = read(ends[0], &event, 1) == 1 && event == kSolutionKept;
    kill(victim, SIGKILL);
    close(ends[0]);
    int status = 0;
    waitpid(victim, &status, 0);
    ASSERT_TRUE(kept) << "The solution did not wait";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // The start-up may well have sent it already.
    game.StartPlaying();
    EXPECT_TRUE(game.RunUntil([] { return !HasUnsentSolution(); }));
    OpenMailbox(game);
    EXPECT_TRUE(game.ShowsText("1 of 3 solved"));
}

}  // namespace
}  // namespace vintaro::test
