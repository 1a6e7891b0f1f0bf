// Finds the errors on a board whose cells were written all at once, so that the history cannot tell which came last.
#pragma once

#include "board/cell/field_script.h"
#include "board/rules/game.h"

namespace vintaro {

/// The value completes a line of filled cells, so that nothing on the board shows whether it is the wrong one when it
/// breaks another.
bool FitsSomeLine(const HexaScript& cell);

/// Gives every filled cell the state `Error` or one that awaits grounding. Cells are taken in the order in which they
/// follow from the given ones, and a cell that breaks a line with those before it is the error. Where it fits another
/// line, the blame goes to the cell of the broken line that is `listed` last, or to whichever leaves more standing.
void AuditFilledCells(FieldScript& field, const CellList& listed);

}  // namespace vintaro
