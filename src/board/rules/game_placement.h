// From the game record onto the board: the task, saved progress, and the read-only solution.
#pragma once

#include <optional>

#include "board/rules/rules_context.h"

namespace vintaro {

/// A given cell or a located target of the game that has no cell on the board of its kind, the given cells first.
/// Placing passes over such a cell, so a game with one could never be won as it was made.
std::optional<CellIndex> FindCellOffBoard(const Game& game);

/// Places the targets and sources of the puzzle's game on an empty field.
void PlaceTask(const RulesContext& rules);

/// Writes cells as if the player had entered them. Cells outside the board and on sources are skipped.
void PlaceEditableCells(const RulesContext& rules, const CellList& cells);

/// Replaces the player's cells by `solution` and locks the board.
void ShowSolution(const RulesContext& rules, const CellList& solution);

}  // namespace vintaro
