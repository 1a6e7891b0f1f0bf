// Keeps the anonymous player's name and total score in step with the server, which is where that score lives.
// A total is sent only after the server's own has been read, since the device starts every run without knowing it.
#pragma once

#include <cstdint>
#include <string>

#include "base/routine.h"
#include "server/api_result.h"

namespace vintaro::AnonymousPlayer {

/// Registers the name, stores what the server made of it and takes over the server's total. The server's answer, which
/// is a success only when all that was done.
Routine<ApiResult> RegisterRoutine(std::string shortName);

enum class ProfileRead {
    Read,
    Purged,  ///< The server no longer knows the player. Nothing was changed.
    Failed,
};

/// Reads names and total from the server. Points that the server lacks, stored by an older version or earned in this
/// run, are kept and sent.
Routine<ProfileRead> RefreshProfileRoutine();

/// Sends points that have just been added to the total, in the background.
void PushEarnedPoints(std::int64_t points);

/// Before a login: sends the points that the server lacks, if there are any, so that the merge finds them.
Routine<> FlushScoreRoutine();
/// After a login: has the server move the anonymous score into the account. A failure is only logged.
Routine<> MergeIntoAccountRoutine();

}  // namespace vintaro::AnonymousPlayer
