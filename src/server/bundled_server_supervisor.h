// Keeps the server that the game runs beside itself going: it notices when the server ends, shows the game offline,
// starts it again (at once, then after a growing pause) and points the client at the address it listens on next.
#pragma once

#include <optional>
#include <string_view>

#include "base/event.h"
#include "base/server_start_failure.h"

namespace vintaro {
class ServerProgram;
}

namespace vintaro::BundledServerSupervisor {

inline constexpr double CheckIntervalSeconds = 0.5;
inline constexpr double LongestPauseSeconds = 30;

/// Looks after `program`, which has been started, for as long as the runtime lasts, or until another is given. It must
/// outlive the runtime.
void Watch(ServerProgram& program);

/// Why the server does not run, after it has failed to start; nothing while it runs or is starting, and where the game
/// runs no server of its own.
std::optional<ServerStartFailure> Failure();
/// Fires when `Failure` changes.
Event<>& FailureChanged();
/// The key of the text that tells the player why the server does not run, for a failure that they can mend; empty
/// otherwise.
std::string_view FailureTextKey();

/// Starts an ended server at once, without waiting for the rest of its pause.
void RestartNow();

}  // namespace vintaro::BundledServerSupervisor
