// Keeps the game record in step with what the editor marks on the board.
#pragma once

#include "board/cell/field_script.h"
#include "board/rules/game.h"

namespace vintaro {

/// Sources and located targets become those of the board. Targets keep their order, and new ones follow in grid order.
void SyncGameFromField(const FieldScript& field, Game& game);

/// Located and value-only targets do not convert into each other: changing between the two drops them.
void ChangeTargetingMode(FieldScript& field, Game& game, TargetingMode mode);

}  // namespace vintaro
