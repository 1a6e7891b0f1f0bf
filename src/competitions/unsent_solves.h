// The solutions of competition tasks that the server has not taken yet. They are kept in the preferences, so that an
// outage of the server or a restart of the game loses none, and each belongs to the player who solved it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "board/rules/game.h"

namespace vintaro {

struct UnsentSolve {
    /// The task that it solves; the player's solution is its only content.
    Game Task() const;
    bool IsSameTask(const UnsentSolve& other) const;

    std::string player;
    int competitionId = 0;
    int seq = 0;
    CellList solution;
};

namespace UnsentSolves {

/// Beyond so many, the oldest is dropped.
inline constexpr size_t kMaxKept = 16;

/// Who the requests of competitions speak for now: the account, or else this installation. Empty while that is not
/// known yet, as for an account whose profile has still to come.
std::string CurrentPlayer();

/// Replaces one of the same task and player.
void Keep(UnsentSolve solve);
void Forget(const UnsentSolve& solve);
/// The oldest of this player's.
std::optional<UnsentSolve> FirstOf(const std::string& player);

}  // namespace UnsentSolves
}  // namespace vintaro
