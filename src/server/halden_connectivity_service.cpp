/*
 * Probes the server's health address and turns the outcomes into an online flag and a damage flag,
 * both kept in one State that the Runtime holds. Probe hands its response to RecordDamage and then
 * RecordProbe, which fire their events only when a flag changes. Monitor repeats this on a timer,
 * and ProbeNow and WaitUntilOnline add probes of their own, so probes can overlap and share one
 * failure count.
 */
#include "server/halden_connectivity_service.h"

#include "base/text.h"
#include "platform/device.h"
#include "platform/http.h"
#include "server/auth_runtime.h"
#include "server/halden_api_config.h"

namespace vintaro::HaldenConnectivityService {
namespace {

struct State {
    bool isOnline = false;
    int consecutiveFailures = 0;
    bool reportsDamage = false;
    RoutineHandle monitor;
    Event<bool> changed;
    Event<> damageReportChanged;
};

void RecordDamage(const HttpResponse& response) {
    State& state = Runtime::Service<State>();
    // A success or a response with status 0 clears an earlier report, whatever its body says.
    const bool reported = response.status != 0 && !response.IsSuccess() && Contains(response.body, DamagedStatus);
    if (std::exchange(state.reportsDamage, reported) != reported) state.damageReportChanged.Fire();
}

void RecordProbe(bool reached) {
    State& state = Runtime::Service<State>();
    state.consecutiveFailures = reached ? 0 : state.consecutiveFailures + 1;
    // One failure while online is forgiven: with a limit of 2, the first makes the count 1 and the
    // flag holds, the second turns it off. While offline, only a probe that reaches the server
    // changes the flag.
    const bool online = reached || (state.isOnline && state.consecutiveFailures < FailuresBeforeOffline);
    if (online == state.isOnline) return;
    state.isOnline = online;
    state.changed.Fire(online);
}

Routine<> Probe() {
    const std::string url = HealthCheckUrl();
    if (!Device::Get().HasNetwork() && !IsLoopbackUrl(url)) {
        RecordProbe(false);
        co_return;
    }
    const HttpResponse response = co_await Fetch({.url = url, .timeoutSeconds = ProbeTimeoutSeconds});
    // Before the flag, so that whoever hears of going offline can tell why.
    RecordDamage(response);
    RecordProbe(response.IsSuccess());
}

Routine<> Monitor() {
    while (true) {
        co_await Probe();
        co_await WaitSeconds(PollIntervalSeconds);
    }
}

}  // namespace

Routine<> WaitUntilOnline() {
    if (!Runtime::Service<State>().monitor.IsRunning()) StartMonitoring();
    while (!IsOnline()) {
        co_await Probe();
        const double next = Now::Seconds() + WaitingProbeIntervalSeconds;
        // Ends early when another probe, such as the monitor's, finds the server first.
        co_await WaitUntil([next] { return IsOnline() || Now::Seconds() >= next; });
    }
}

void MarkUnreachable() {
    // One below the limit, so that the failure recorded next reaches it (1 + 1 = 2) and the event
    // fires by the usual path.
    Runtime::Service<State>().consecutiveFailures = FailuresBeforeOffline - 1;
    RecordProbe(false);
}

bool IsOnline() {
    return Runtime::Service<State>().isOnline;
}

Event<bool>& OnlineStateChanged() {
    return Runtime::Service<State>().changed;
}

bool ReportsDamagedDatabase() {
    const State* state = Runtime::FindService<State>();
    return state != nullptr && state->reportsDamage;
}

Event<>& DamageReportChanged() {
    return Runtime::Service<State>().damageReportChanged;
}

std::string HealthCheckUrl() {
    const bool rootIsKnown = EndsWithIgnoreCase(HaldenAPIConfig::BaseUrl(), HaldenAPIConfig::ApiPathSuffix);
    // A base ending in "/x/api/v1" gives "/x/health". One ending in "/x/y" gives "/x/y/../health",
    // which steps out of the last segment to the same place.
    return HaldenAPIConfig::ServerRoot() + (rootIsKnown ? "/health" : "/../health");
}

void StartMonitoring() {
    StopMonitoring();
    Runtime::Service<State>().monitor = AuthRuntime::RoutineHost().Start(Monitor());
}

void StopMonitoring() {
    if (State* state = Runtime::FindService<State>()) std::exchange(state->monitor, {}).Stop();
}

void ProbeNow() {
    if (Runtime::Service<State>().monitor.IsRunning()) AuthRuntime::RoutineHost().Start(Probe());
}

}  // namespace vintaro::HaldenConnectivityService
