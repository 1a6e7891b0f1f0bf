// Decides what a new game is: its kind, its session mode, its puzzle, and what is done with cells that it brings along.
#pragma once

#include "play/new_game_request.h"

namespace vintaro {

enum class ReceivedBoardAction { None = 0, ApplyState = 1, ApplySolutionEditable = 2, ShowSolutionReadOnly = 3 };

namespace GameSetup {

FieldSessionMode ResolveInitFieldSessionMode(const NewGameRequest& request);

/// The preset, a generated puzzle of the next kind in turn, or an empty game. Never fails: settings for which no puzzle
/// can be found are logged and passed over.
Game ChooseGame(const NewGameRequest& request);

ReceivedBoardAction ResolveReceivedBoardAction(GameModeType mode, const Game& game, bool receivedPreset,
                                               bool requestShowSolution);

}  // namespace GameSetup

}  // namespace vintaro
