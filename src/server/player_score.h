// Credits a win to whoever is playing: an account, an anonymous player or a guest.
#pragma once

namespace vintaro::PlayerScore {

/// Adds the points to the total score, has it stored, synced or pushed to the server, and refreshes the level line.
/// An anonymous player earns nothing while the server is unreachable; that is logged and gives false.
bool AwardPoints(int points);

}  // namespace vintaro::PlayerScore
