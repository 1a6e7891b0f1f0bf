// The player's way through the targets of a game. Located targets are played in order; in a game of value-only
// targets any cell may meet any of them at any time.
#pragma once

#include "board/rules/grounding.h"

namespace vintaro {

/// What has changed the board.
enum class BoardChange {
    /// The player: a reached target blinks.
    Move,
    /// Loading or a change of settings: silent.
    Setup,
    /// Undo, redo or a shown solution: silent, and no value is erased.
    Replay,
};

/// Shows a located target as it is at the start of the game.
void PlaceTarget(const RulesContext& rules, int targetIndex);

/// Whether the current target is reached and another follows it.
bool CanAdvanceTarget(const RulesContext& rules);

/// Marks the current target as reached and opens the next. The board has to be grounded again afterwards.
void PromoteCurrentTargetAndAdvance(const RulesContext& rules);

/// Brings the current target and the target cells in line with a grounded board: goes back to the first target that is
/// no longer reached, and on past those that are.
void SettleTargets(const RulesContext& rules, BoardChange change);

}  // namespace vintaro
