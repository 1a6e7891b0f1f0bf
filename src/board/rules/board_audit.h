// Finds the errors on a board whose cells were written all at once, so that nothing tells which came last.
#pragma once

#include "board/cell/field_script.h"

namespace vintaro {

/// Gives every filled cell the state `Error` or one that awaits grounding. Cells are taken in the order in which they
/// follow from the given ones, and a cell that breaks a line with those before it is the error; but where blaming
/// another cell of that line leaves more of the board standing, that one is.
void AuditFilledCells(FieldScript& field);

}  // namespace vintaro
