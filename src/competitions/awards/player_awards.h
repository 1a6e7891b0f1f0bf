// The current player's collectibles: those last read from the server, and those granted since. The awards bar and the
// gallery show them.
#pragma once

#include <string>

#include "base/event.h"
#include "base/routine.h"
#include "competitions/awards/collectible_api.h"

namespace vintaro::PlayerAwards {

/// The coins and the collectibles, newest first.
CollectibleApi::CollectibleList DisplayList();
/// Fires when the collectibles may have changed.
Event<>& Changed();

/// Offline, and after a failure, the collectibles stay as they are.
Routine<> RefreshRoutine();
/// Forgets the previous player's collectibles, with any answer still on its way, and reads the new player's.
void BeginPlayerChangeRefresh();
/// Counts a prize that the server has just granted, ahead of the next refresh.
void ApplyGrantedAward(const std::string& code, int quantity);

}  // namespace vintaro::PlayerAwards
