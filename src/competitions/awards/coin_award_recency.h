// Remembers on the device when the total score last rose, so that the coins sort by time among the other awards.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/clock.h"

namespace vintaro::CoinAwardRecency {

inline constexpr std::string_view LastScoreKey = "AWARDS_COINS_LAST_SCORE";
inline constexpr std::string_view ChangedAtKey = "AWARDS_COINS_CHANGED_AT";

/// Notes the score and gives the time of its last rise, if one has been seen. A score of 0 is not noted: it is what an
/// anonymous player has until the server has answered.
std::optional<UnixMs> Observe(int64_t totalScore);

}  // namespace vintaro::CoinAwardRecency
