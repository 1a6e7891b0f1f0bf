// The points for a win.
#pragma once

#include <algorithm>

#include "board/rules/game.h"
#include "board/rules/game_mode.h"

namespace vintaro::ScoreAward {

/// The best complexity known before this win; the player's own when there is none.
inline int ResolveCBest(const Game& game, int cUser) {
    return std::max(0, game.gv.value_or(cUser));
}

/// Beating the best known complexity earns up to twice its value.
int ComputePoints(int cBest, int cUser, bool hasRequiredTargetValue, bool hasTargetLocation);

constexpr bool ShouldAwardPoints(FieldSessionMode mode) {
    return mode == FieldSessionMode::GeneratedPlay;
}

}  // namespace vintaro::ScoreAward
