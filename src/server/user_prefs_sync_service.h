// Brings back the account session of an earlier run without asking the player.
#pragma once

#include <optional>

#include "base/event.h"
#include "base/routine.h"
#include "ui/widgets/caption.h"

namespace vintaro::UserPrefsSyncService {

inline constexpr double SilentRestoreTimeoutSeconds = 45;
/// An offline session whose server answered without judging it, or whose answer was lost, tries again while the server
/// stays reachable: first after so long, then after twice as long each time, up to the longest pause.
inline constexpr double FirstRestoreRetrySeconds = 2;
inline constexpr double RestoreRetrySeconds = 60;

/// At start-up. Ends signed out, in an offline session, or online with the profile fetched and sync run once.
Routine<> TrySilentRestoreRoutine();

/// Takes an offline session online. Any failure leaves it offline; unless the server refused the session, it is asked
/// again later.
Routine<> TryRestoreOnlineSessionRoutine();

/// All that the player's data needs when the server is back: an offline session goes online, an account syncs, and an
/// anonymous player's score is settled with the server.
Routine<> ReconnectRoutine();

/// Says, for the connection mark, that the server can be reached while the account's session still waits offline, or
/// for its token to be renewed, so that nothing of it is sent yet; nothing otherwise.
std::optional<TextKey> WaitingText();
/// Fires when the session has gone offline to wait, or online again, and when a refresh of its token has drawn no
/// verdict, or one again.
Event<>& WaitingChanged();

}  // namespace vintaro::UserPrefsSyncService
