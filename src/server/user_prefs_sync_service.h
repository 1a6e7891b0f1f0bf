// Brings back the account session of an earlier run without asking the player.
#pragma once

#include "base/routine.h"

namespace vintaro::UserPrefsSyncService {

inline constexpr double SilentRestoreTimeoutSeconds = 45;
/// How often an offline session whose server answered without judging its token tries again while the server stays
/// reachable.
inline constexpr double RestoreRetrySeconds = 60;

/// At start-up. Ends signed out, in an offline session, or online with the profile fetched and sync run once.
Routine<> TrySilentRestoreRoutine();

/// Takes an offline session online. Any failure leaves it offline; a busy or failing server is asked again later.
Routine<> TryRestoreOnlineSessionRoutine();

/// All that the player's data needs when the server is back: an offline session goes online, an account syncs, and an
/// anonymous player's score is settled with the server.
Routine<> ReconnectRoutine();

}  // namespace vintaro::UserPrefsSyncService
