// Knows whether the game server can be reached, by probing its health address. Other requests do not move the flag.
#pragma once

#include <string>
#include <string_view>

#include "base/event.h"
#include "base/routine.h"

namespace vintaro::HaldenConnectivityService {

inline constexpr double ProbeTimeoutSeconds = 5;
inline constexpr double PollIntervalSeconds = 30;
inline constexpr int FailuresBeforeOffline = 2;
/// Between the probes of `WaitUntilOnline`, for a player who can do nothing until the server answers.
inline constexpr double WaitingProbeIntervalSeconds = 2;
/// What /health says of a server whose database was found damaged while it ran.
inline constexpr std::string_view DamagedStatus = "database damaged";

/// False until the first successful probe.
bool IsOnline();
/// Fires with the new flag on every change.
Event<bool>& OnlineStateChanged();
/// Whether the last probe found a server whose /health says that its database is damaged, which answers nothing else
/// until whoever runs it mends it.
bool ReportsDamagedDatabase();
/// Fires when `ReportsDamagedDatabase` changes.
Event<>& DamageReportChanged();

std::string HealthCheckUrl();

/// Probes at once and then at every interval. Calling it again restarts the loop.
void StartMonitoring();
void StopMonitoring();
/// One extra probe; nothing while not monitoring.
void ProbeNow();
/// Starts the monitoring unless it runs, and probes again a short pause after every probe that fails, until the server
/// is reached.
Routine<> WaitUntilOnline();
/// Offline at once, as when the server is known to have gone; the next probe that reaches it brings the game back.
void MarkUnreachable();

}  // namespace vintaro::HaldenConnectivityService
