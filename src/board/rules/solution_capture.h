// From the board into the game record: the solution of a solved board, or the progress on an unsolved one.
#pragma once

#include <optional>

#include "board/cell/field_script.h"
#include "board/rules/game.h"

namespace vintaro {

/// Per target the cells of its path, each once. Nothing unless every target is reached.
std::optional<CellList> CaptureSolution(const FieldScript& field, const Game& game);

/// Every value that the player has entered, also in targets, in grid order. Errors that could pass for correct
/// values come last, which is how `AuditFilledCells` knows them again.
CellList CaptureState(const FieldScript& field, const Game& game);

}  // namespace vintaro
