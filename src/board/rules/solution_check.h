// Judges a solution that someone else's game has found. Needs no window and no Runtime, so any thread may call it.
#pragma once

#include <optional>

#include "board/rules/game.h"

namespace vintaro {

/// The complexity of `solution` when its cells, placed on the task's board, break no line and reach every target.
/// Nothing for anything else. Whatever solution or state the task itself carries is ignored.
std::optional<int> CheckSolution(const Game& task, const CellList& solution);

}  // namespace vintaro
