// What follows from a move, an undo or a redo.
#pragma once

#include "board/rules/game_event_container.h"
#include "board/rules/target_progress.h"

namespace vintaro {

/// Examines a written cell and its surroundings, then the grounding and the targets of the whole board.
void RecheckCell(const RulesContext& rules, HexaScript& cell);

/// The same for the move just recorded, to which every consequence is added. Gives the sound that the move deserves.
MoveSoundOutcome ProcessMove(const RulesContext& rules, GameEventContainer& history, const GameEvent& move);

/// The history has restored the filled cells; this brings the rest of the board in line with them.
void ProcessUndoRedo(const RulesContext& rules, GameEventContainer& history);

}  // namespace vintaro
