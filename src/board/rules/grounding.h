// Grounding: which filled cells follow from the given ones, and what the settings do about the others.
#pragma once

#include "board/rules/rules_context.h"

namespace vintaro {

/// Whether strict construction may erase values. It must not while undo or a shown solution dictate the board.
enum class Cascade { Run, Skip };

/// A source, or a target that is shown with its value and is not the last.
bool IsGivenCell(const HexaScript& cell);

/// A filled cell that has to follow from the given ones, as reached targets do too.
bool NeedsGrounding(const HexaScript& cell);

/// Spreads grounding outward from the given cells, and sets the flag and state of every filled cell but the errors.
void SetGroundedFlagGlobally(const RulesContext& rules);

/// Marks the conflicts of empty cells. Under strict construction it first erases the ungrounded values, and afterwards
/// locks the empty cells that no grounded line leads to.
void ApplyPlayFieldTreatments(const RulesContext& rules, Cascade cascade);

/// Both of the above: what every change of the board ends with.
void Reground(const RulesContext& rules, Cascade cascade);

/// Empties a cell; the open target stays one.
void EraseCell(HexaScript& cell);

}  // namespace vintaro
