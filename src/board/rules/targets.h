// Questions about the targets of a game: where they are on the field, and whether they are reached.
#pragma once

#include <optional>
#include <vector>

#include "board/cell/field_script.h"
#include "board/rules/game.h"

namespace vintaro {

/// The cell of a located target, or the first cell that validly holds the value of a value-only one; else null.
const HexaScript* GetTargetCell(const FieldScript& field, const Game& game, int targetIndex);
HexaScript* GetTargetCell(FieldScript& field, const Game& game, int targetIndex);

/// The cells of all targets, in target order, each once.
std::vector<CellIndex> GetAllTargetCells(const FieldScript& field, const Game& game);

bool IsLocatedTargetCell(const Game& game, const HexaScript& cell);

/// The target's cell holds the required value, and every grounded line through it, one at least, confirms that value.
bool HasValidSolutionOnField(const FieldScript& field, const Game& game, int targetIndex);
bool HasCompleteSolutionOnField(const FieldScript& field, const Game& game);

/// The first value-only target whose value is nowhere on the field, validly or not; the last one when none is missing.
int FirstMissingValueOnlyTargetIndex(const FieldScript& field, const Game& game);

/// A located target that is still empty although its lines already force the value it needs.
bool IsTargetReady(const FieldScript& field, const Game& game, int targetIndex);

}  // namespace vintaro
