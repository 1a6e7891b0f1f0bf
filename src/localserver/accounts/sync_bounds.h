// What one sync may carry, and what one account's library may hold: the bounds that keep a player's sync within the
// server's memory and disk.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vintaro::localserver {

/// Operations in one sync; the game sends 500 at most.
inline constexpr std::size_t kMaxOpsPerRequest = 1000;
/// The JSON values of a request: an operation has a dozen, and a setting's value a few more. Past this the body is
/// refused while it is read, since the values of a large body weigh several times its text.
inline constexpr std::size_t kMaxValuesPerRequest = kMaxOpsPerRequest * 100;
/// Names, contents and settings of one account. The game's library holds at most 10,000 nodes, and its largest games
/// weigh a few KiB, so no player comes near this.
inline constexpr std::int64_t kMaxLibraryBytes = std::int64_t{32} << 20;
/// The game sends an operation again only while its answer is missing, and then before any later one, so an account
/// need only remember its latest: forty full batches. The oldest are forgotten a few thousand at a time.
inline constexpr std::int64_t kKeptOpIds = 20'000;
inline constexpr std::int64_t kForgetAtOnce = 5'000;

}  // namespace vintaro::localserver
