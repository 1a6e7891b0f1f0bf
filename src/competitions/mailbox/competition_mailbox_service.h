// The competitions that are open to the player, as last read from the server. They are kept in memory only.
#pragma once

#include <vector>

#include "base/event.h"
#include "base/routine.h"
#include "competitions/competition_api.h"

namespace vintaro::CompetitionMailboxService {

/// In the server's order.
const std::vector<CompetitionApi::ActiveCompetition>& ActiveItems();
/// The player has not started one of them yet.
bool HasUnreadMailboxItems();
/// Fires whenever a refresh has set the list.
Event<>& Changed();

/// False when the list was left as it was: offline, or after a failure.
Routine<bool> RefreshRoutine();

}  // namespace vintaro::CompetitionMailboxService
