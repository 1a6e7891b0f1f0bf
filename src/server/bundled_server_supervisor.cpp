#include "server/bundled_server_supervisor.h"

#include <algorithm>

#include "base/app_constants.h"
#include "base/log.h"
#include "base/runtime.h"
#include "platform/server_program.h"
#include "server/auth_runtime.h"
#include "server/halden_api_config.h"
#include "server/halden_connectivity_service.h"

namespace vintaro::BundledServerSupervisor {
namespace {

using Phase = ServerProgram::Phase;

struct State {
    ServerProgram* program = nullptr;
    bool listening = false;
    std::optional<ServerStartFailure> failure;
    /// Seconds of the runtime's clock; set while the server has ended.
    std::optional<double> restartAt;
    /// Grows with each start that fails, and is none again once the server listens.
    double pauseSeconds = 0;
    RoutineHandle watcher;
    Event<> failureChanged;
};

void SetFailure(State& state, std::optional<ServerStartFailure> failure) {
    if (std::exchange(state.failure, failure) != failure) state.failureChanged.Fire();
}

void OnListening(State& state, const std::string& address) {
    state.listening = true;
    state.pauseSeconds = 0;
    SetFailure(state, std::nullopt);
    if (HaldenAPIConfig::ServerRoot() != address) {
        Log::Info("Server: now listening on {}", address);
        HaldenAPIConfig::SetServerAddress(address);
        ApplicationSettings::SetWebsiteAddress(HaldenAPIConfig::ServerRoot());
    }
    HaldenConnectivityService::ProbeNow();
}

void OnEnded(State& state, ServerStartFailure failure) {
    const bool hadListened = std::exchange(state.listening, false);
    if (hadListened) Log::Warning("Server: it has ended, so it is started again.");
    SetFailure(state, hadListened ? std::nullopt : std::optional(failure));
    HaldenConnectivityService::MarkUnreachable();
    state.restartAt = Now::Seconds() + state.pauseSeconds;
    state.pauseSeconds = std::min(std::max(1.0, 2 * state.pauseSeconds), LongestPauseSeconds);
}

void Check(State& state) {
    const ServerProgram::State seen = state.program->Poll();
    if (seen.phase == Phase::Listening) {
        if (!state.listening) OnListening(state, seen.address);
        return;
    }
    if (seen.phase != Phase::Ended) return;
    if (!state.restartAt) OnEnded(state, seen.failure);
    if (Now::Seconds() < *state.restartAt) return;
    state.restartAt.reset();
    state.program->Start();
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
    state.program = &program;
    state.listening = false;
    state.restartAt.reset();
    state.pauseSeconds = 0;
    state.watcher = AuthRuntime::RoutineHost().Start(WatchRoutine());
}

std::optional<ServerStartFailure> Failure() {
    const State* state = Runtime::FindService<State>();
    return state != nullptr ? state->failure : std::nullopt;
}

Event<>& FailureChanged() {
    return Runtime::Service<State>().failureChanged;
}

std::string_view FailureTextKey() {
    switch (Failure().value_or(ServerStartFailure::Unknown)) {
        case ServerStartFailure::DiskFull:
            return "server_start.disk_full";
        case ServerStartFailure::FolderNotWritable:
            return "server_start.folder_not_writable";
        case ServerStartFailure::DatabaseDamaged:
            return "server_start.database_damaged";
        // Another server gives way when its game ends, and of an unknown reason the player can mend nothing.
        case ServerStartFailure::Unknown:
        case ServerStartFailure::FolderInUse:
            break;
    }
    return {};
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
