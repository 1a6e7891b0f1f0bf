// One pass that brings 5000 queued operations to the bundled server. It should take less than 3 s.
#include <benchmark/benchmark.h>

#include "server/account_api.h"
#include "server/auth_session.h"
#include "server/sync/user_sync_service.h"
#include "support/recording_shell.h"
#include "support/test_platform.h"
#include "support/test_server.h"

namespace vintaro::test {
namespace {

constexpr int kFolders = 50;
constexpr int kOperations = 5000;
constexpr size_t kGameBytes = 300;

// The order matters: the profile is asked for with the session that SignIn sets, and the sync
// service opens for the user set from that profile. The first pass runs here, so that its work
// stays out of the timed one.
void LogIn(TestRuntime& game, const TestServer& server) {
    server.CreateAccount("ann");
    const auto tokens = game.Await(AccountApi::Login("ann", std::string(TestServer::kPassword)));
    AuthSession::Instance().SignIn(tokens.record.value(), PersistSession::No);
    AuthSession::Instance().SetCurrentUser(game.Await(AccountApi::GetProfile()).record);
    UserSyncService::OpenForCurrentUser();
    game.Await(UserSyncService::SyncNowRoutine());
}

void QueueLibrary() {
    UserConf& conf = UserConf::Instance();
    // The folders are taken off the total, which leaves 4950 games. They go round the 50 folders,
    // so games 0 and 50 both land in "folder 0".
    for (int file = 0; file < kOperations - kFolders; ++file) {
        conf.MyUserGames.Save(fmt::format("folder {}/game {}", file % kFolders, file), std::string(kGameBytes, 'x'));
    }
    conf.SaveUserGames();
}

void Sync(benchmark::State& state) {
    const TestServer server;
    RecordingShell shell;
    TestRuntime game;
    shell.Wake(server.Url());
    LogIn(game, server);
    QueueLibrary();
    state.counters["operations"] = UserSyncService::PendingCount();

    // Only this loop is timed. A second iteration would find the queue already emptied, hence the
    // single one below.
    for (auto _ : state) game.Await(UserSyncService::SyncNowRoutine());
    // A pass that gave up early would look fast, so operations left over turn the result into an
    // error.
    if (UserSyncService::PendingCount() != 0) state.SkipWithError("The pass left operations in the queue");
}
BENCHMARK(Sync)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vintaro::test
