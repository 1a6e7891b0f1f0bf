// Uploads solved games to the server's archive. The player never hears of it: an upload that the server has not taken
// is sent again while the game runs, and a refusal is logged.
#pragma once

#include "base/routine.h"

namespace vintaro {

struct Game;

namespace GameArchiveClient {

/// Starts `PostSolveRoutine` in the background when the server is reachable.
void UploadSolvedGame(const Game& game, int solutionValue);

/// Sends nothing for a game without a solution. `solutionValue` is the complexity of the player's solution. Ends once
/// the server has taken or refused the upload.
Routine<> PostSolveRoutine(Game game, int solutionValue);

}  // namespace GameArchiveClient
}  // namespace vintaro
