// Keeps the server that the game runs beside itself going: it notices when the server ends or stops answering, shows
// the game offline, starts it again (at once after a long run, else after a growing pause) and points the client at
// the address it listens on next.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "base/server_start_failure.h"
#include "localization/hex_localization.h"

namespace vintaro {
class ServerProgram;
}

namespace vintaro::BundledServerSupervisor {

inline constexpr double CheckIntervalSeconds = 0.5;
/// The pause before the next start begins at 1 s and doubles with each start that fails, up to this.
inline constexpr double LongestPauseSeconds = 30;
/// A server that ends sooner after it listened has failed to start, as one that never listened has; one that ran
/// longer is started again at once, with the pause at its beginning.
inline constexpr double SteadyRunSeconds = 60;
/// One that has neither listened nor ended so long after it was started is ended, as a start that failed.
inline constexpr double LongestStartSeconds = 30;
/// While it listens, its /health is asked this often, and waited for this long.
inline constexpr double HealthIntervalSeconds = 2;
inline constexpr double HealthTimeoutSeconds = 2;
/// A server whose /health has answered nothing for so many asks in a row is ended and started again.
inline constexpr int SilentAsksBeforeRestart = 2;

/// Looks after `program`, which has been started, for as long as the runtime lasts, or until another is given. It must
/// outlive the runtime.
void Watch(ServerProgram& program);

/// Why the server does not run, after it has failed to start or its /health has told that its database is damaged;
/// nothing while it runs or is starting, and where the game runs no server of its own.
std::optional<ServerStartFailure> Failure();
/// Fires when `Failure` changes, or whether a run of the game's own server has ended by itself.
Event<>& FailureChanged();
/// The key of the text that tells the player why the server cannot be used, and that trying again may help: a failure
/// of the game's own server that they can mend, a run of it that ended by itself, or another server's report of a
/// damaged database; empty otherwise.
std::string_view FailureTextKey();
/// The key of the title above the text of `FailureTextKey`.
std::string_view FailureTitleKey();
/// The values that the text of `FailureTextKey` names, such as the data folder.
std::vector<HexLocalization::Placeholder> FailureTextPlaceholders();

/// Starts an ended server at once, without waiting for the rest of its pause.
void RestartNow();

}  // namespace vintaro::BundledServerSupervisor
