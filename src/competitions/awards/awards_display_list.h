// Turns the player's collectibles and total score into the entries that the awards bar and the gallery show.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "competitions/awards/collectible_api.h"

namespace vintaro::AwardsDisplayList {

using CollectibleApi::CollectibleEntry;
using CollectibleApi::CollectibleList;

/// Of the entry that stands for the total score.
inline constexpr std::string_view kCoinsCode = "coins";

/// The coins and every collectible that the player holds, newest first.
CollectibleList Build(const CollectibleList& earned, int64_t totalScore, std::optional<UnixMs> coinsChangedAt);
/// One entry for each tournament that granted a collectible, and one for what none accounts for; newest first.
CollectibleList SplitByTournament(const CollectibleList& entries);

/// That of the entry's first source; 0 without one.
int TournamentId(const CollectibleEntry& entry);
bool IsCoin(const CollectibleEntry& entry);

}  // namespace vintaro::AwardsDisplayList
