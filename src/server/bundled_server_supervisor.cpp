#include "server/bundled_server_supervisor.h"

#include <algorithm>

#include "base/app_constants.h"
#include "base/files.h"
#include "base/log.h"
#include "base/runtime.h"
#include "base/text.h"
#include "platform/http.h"
#include "platform/server_program.h"
#include "server/auth_runtime.h"
#include "server/halden_api_config.h"
#include "server/halden_connectivity_service.h"

namespace vintaro::BundledServerSupervisor {
namespace {

using Phase = ServerProgram::Phase;

struct State {
    ServerProgram* program = nullptr;
    /// Seconds of the runtime's clock, of the last start.
    double startedAt = 0;
    /// Seconds of the runtime's clock; set while the server listens.
    std::optional<double> listenedAt;
    std::string address;
    std::optional<ServerStartFailure> failure;
    /// Seconds of the runtime's clock; set while the server has ended.
    std::optional<double> restartAt;
    /// Before the next start after one that fails: none after a long run, then growing with each failed start.
    double pauseSeconds = 0;
    /// Counts the starts, so that an answer to an ask of /health made before the last one is left alone.
    int run = 0;
    RoutineHandle healthAsk;
    double nextHealthAskAt = 0;
    int silentAsks = 0;
    bool damageTold = false;
    /// Since a run ended that the player did not end, until one has run steadily again.
    bool troubled = false;
    RoutineHandle watcher;
    Event<> failureChanged;
};

void SetFailure(State& state, std::optional<ServerStartFailure> failure, bool troubled) {
    const bool changed = std::exchange(state.failure, failure) != failure;
    if ((std::exchange(state.troubled, troubled) != troubled) || changed) state.failureChanged.Fire();
}

void StartProgram(State& state) {
    ++state.run;
    state.healthAsk.Stop();
    state.startedAt = Now::Seconds();
    state.program->Start();
}

void OnListening(State& state, const std::string& address) {
    state.listenedAt = Now::Seconds();
    state.address = address;
    state.nextHealthAskAt = Now::Seconds() + HealthIntervalSeconds;
    state.silentAsks = 0;
    state.damageTold = false;
    SetFailure(state, std::nullopt, state.troubled);
    if (HaldenAPIConfig::ServerRoot() != address) {
        Log::Info("Server: now listening on {}", address);
        HaldenAPIConfig::SetServerAddress(address);
        ApplicationSettings::SetWebsiteAddress(HaldenAPIConfig::ServerRoot());
    }
    HaldenConnectivityService::ProbeNow();
}

/// `failure` is shown for one that never listened; `told`, for one that listened, is shown all the same.
void OnEnded(State& state, ServerStartFailure failure, std::optional<ServerStartFailure> told = std::nullopt) {
    const std::optional<double> listenedAt = std::exchange(state.listenedAt, std::nullopt);
    const bool ranLong = listenedAt && Now::Seconds() - *listenedAt >= SteadyRunSeconds;
    if (ranLong) state.pauseSeconds = 0;
    if (listenedAt) Log::Warning("Server: it has ended, so it is started again in {} s.", state.pauseSeconds);
    SetFailure(state, told ? told : listenedAt ? std::nullopt : std::optional(failure), true);
    HaldenConnectivityService::MarkUnreachable();
    state.restartAt = Now::Seconds() + state.pauseSeconds;
    state.pauseSeconds = std::min(std::max(1.0, 2 * state.pauseSeconds), LongestPauseSeconds);
}

Routine<> AskHealth(std::string url, int run) {
    const HttpResponse response = co_await Fetch({.url = std::move(url), .timeoutSeconds = HealthTimeoutSeconds});
    State& state = Runtime::Service<State>();
    if (state.run != run || !state.listenedAt) co_return;
    state.nextHealthAskAt = Now::Seconds() + HealthIntervalSeconds;
    state.silentAsks = response.status == 0 ? state.silentAsks + 1 : 0;
    if (response.status != 0 && !state.damageTold &&
        Contains(response.body, HaldenConnectivityService::DamagedStatus)) {
        state.damageTold = true;
        Log::Warning("Server: it has found its database damaged.");
    }
}

/// Ends the server that stopped answering, or whose database is damaged, as if it had ended by itself. True when it
/// did.
bool EndIfUnwell(State& state) {
    if (state.damageTold) {
        state.program->Stop();
        OnEnded(state, ServerStartFailure::Unknown, ServerStartFailure::DatabaseDamaged);
        return true;
    }
    if (state.silentAsks < SilentAsksBeforeRestart) return false;
    Log::Warning("Server: it has answered nothing for {} asks in a row, so it is ended.", state.silentAsks);
    state.program->Stop();
    OnEnded(state, ServerStartFailure::Unknown);
    return true;
}

/// Ends the server that has neither listened nor ended for long after its start, as a start that failed: stopped or
/// stuck, it would do neither by itself. True when it did.
bool EndIfStuck(State& state) {
    if (Now::Seconds() - state.startedAt < LongestStartSeconds) return false;
    Log::Warning("Server: it has not listened {} s after it was started, so it is ended.", LongestStartSeconds);
    state.program->Stop();
    OnEnded(state, ServerStartFailure::Unknown);
    return true;
}

void AskHealthWhenDue(State& state) {
    if (state.healthAsk.IsRunning() || Now::Seconds() < state.nextHealthAskAt) return;
    state.healthAsk = AuthRuntime::RoutineHost().Start(AskHealth(state.address + "/health", state.run));
}

void Check(State& state) {
    const ServerProgram::State seen = state.program->Poll();
    if (seen.phase == Phase::Starting) {
        if (!EndIfStuck(state)) return;
    } else if (seen.phase == Phase::Listening) {
        if (!state.listenedAt) OnListening(state, seen.address);
        if (Now::Seconds() - *state.listenedAt >= SteadyRunSeconds) SetFailure(state, std::nullopt, false);
        if (!EndIfUnwell(state)) {
            AskHealthWhenDue(state);
            return;
        }
    } else if (!state.restartAt) {
        OnEnded(state, seen.failure);
    }
    if (Now::Seconds() < *state.restartAt) return;
    state.restartAt.reset();
    StartProgram(state);
}

Routine<> WatchRoutine() {
    while (true) {
        // What fails in one look must not end the watch.
        try {
            Check(Runtime::Service<State>());
        } catch (const std::exception& error) {
            Log::Error("Server: {}", error.what());
        }
        co_await WaitSeconds(CheckIntervalSeconds);
    }
}

}  // namespace

void Watch(ServerProgram& program) {
    State& state = Runtime::Service<State>();
    state.watcher.Stop();
    state.healthAsk.Stop();
    state.program = &program;
    state.startedAt = Now::Seconds();
    state.listenedAt.reset();
    state.restartAt.reset();
    state.pauseSeconds = 0;
    state.silentAsks = 0;
    state.damageTold = false;
    state.troubled = false;
    state.watcher = AuthRuntime::RoutineHost().Start(WatchRoutine());
}

std::optional<ServerStartFailure> Failure() {
    const State* state = Runtime::FindService<State>();
    return state != nullptr ? state->failure : std::nullopt;
}

Event<>& FailureChanged() {
    return Runtime::Service<State>().failureChanged;
}

namespace {

/// For a failure that the player can mend.
std::string_view KeyOfFailure() {
    switch (Failure().value_or(ServerStartFailure::Unknown)) {
        case ServerStartFailure::DiskFull:
            return "server_start.disk_full";
        case ServerStartFailure::FolderNotWritable:
            return "server_start.folder_not_writable";
        case ServerStartFailure::DatabaseDamaged:
            return "server_start.database_damaged";
        case ServerStartFailure::DatabaseNewer:
            return "server_start.database_newer";
        // Another server gives way when its game ends, and of an unknown reason the player can mend nothing.
        case ServerStartFailure::Unknown:
        case ServerStartFailure::FolderInUse:
            break;
    }
    return {};
}

}  // namespace

std::string_view FailureTextKey() {
    if (const std::string_view key = KeyOfFailure(); !key.empty()) return key;
    const State* state = Runtime::FindService<State>();
    if (state != nullptr && state->program != nullptr && state->troubled) return "server_start.stopped";
    if (HaldenConnectivityService::ReportsDamagedDatabase()) return "connection.server_damaged";
    return {};
}

std::string_view FailureTitleKey() {
    return KeyOfFailure().empty() && HaldenConnectivityService::ReportsDamagedDatabase() ? "connection.server_unusable"
                                                                                         : "server_start.title";
}

std::vector<HexLocalization::Placeholder> FailureTextPlaceholders() {
    const State* state = Runtime::FindService<State>();
    if (state == nullptr || state->program == nullptr) return {};
    constexpr int kMegabyteShift = 20;
    const std::string folder = state->program->DataFolder();
    // What a start needs: the floor, and for a first start room to store its first player.
    return {{"megabytes", (state->program->MinFreeDisk() + kFirstStartBytes) >> kMegabyteShift},
            {"folder", folder},
            {"file", JoinPath(folder, "server.db")}};
}

void RestartNow() {
    State* state = Runtime::FindService<State>();
    if (state == nullptr || state->program == nullptr) return;
    // It may have ended since the last look.
    Check(*state);
    if (!state->restartAt) return;
    state->restartAt = Now::Seconds();
    Check(*state);
}

}  // namespace vintaro::BundledServerSupervisor
