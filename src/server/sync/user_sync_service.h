// Drives sync for the signed-in account: opens its session, decides when to send, and reports what came back.
#pragma once

#include <optional>
#include <string>

#include "base/event.h"
#include "base/routine.h"
#include "ui/widgets/caption.h"

namespace vintaro {

class UserSyncSession;

/// What becomes of an account's files on the device when its sync session closes: all stay, all but the copies set
/// aside go, or everything goes with an account that is deleted.
enum class SyncData { Keep, Delete, DeleteAll };

namespace UserSyncService {

inline constexpr double DebounceSeconds = 2;
inline constexpr double PeriodicSeconds = 60;
inline constexpr int MaxOpsPerRequest = 500;
inline constexpr int MaxRoundsPerSync = 10;
/// After the server says it is asked too often: the first wait, doubled on each refusal up to the last.
inline constexpr double FirstBackOffSeconds = 120;
inline constexpr double LastBackOffSeconds = 3600;

/// Settings, score and library in `UserConf` have been replaced by the account's.
Event<>& ViewApplied();
/// Another device has logged in to the account. May fire more than once for one take-over.
Event<>& SessionTakenOver();
void RaiseSessionTakenOver();

/// Opens the session of the current profile, or keeps it when it is open already. Null without a profile.
UserSyncSession* OpenForCurrentUser();
void CloseSession(SyncData data);
/// After a take-over: tries to send what is queued, then closes the session. Its files stay while any is unsent.
Routine<> CloseAfterTakeoverRoutine();

/// The operations that the server has not confirmed yet; 0 without a session.
int PendingCount();

/// Asks for a pass shortly after the last such request.
void RequestSoon();
/// Starts a pass at once when a session is open.
void SyncInBackground();
/// One pass, after any that is under way. True when its last request was answered and applied.
Routine<bool> SyncNowRoutine();

/// Why the server refused the last batch, in the player's language; empty once one is accepted. A batch refused for
/// its size or the library's is not sent again until the queue changes; one refused for coming too often waits.
std::string RefusalText();

/// Says, for the connection mark, that the device keeps changes which the server refused for now, and why, or which
/// wait for a server that was busy or did not answer; nothing while the server takes them.
std::optional<TextKey> HeldBackText();
/// Fires when the server refuses a batch, and when it takes one again.
Event<>& HeldBackChanged();

}  // namespace UserSyncService
}  // namespace vintaro
