// Uploads solved games to the server's archive. The player never hears of it; failures are logged.
#pragma once

#include "base/routine.h"

namespace vintaro {

struct Game;

namespace GameArchiveClient {

/// Starts `PostSolveRoutine` in the background when the server is reachable.
void UploadSolvedGame(const Game& game, int solutionValue);

/// Sends nothing for a game without a solution. `solutionValue` is the complexity of the player's solution.
Routine<> PostSolveRoutine(Game game, int solutionValue);

}  // namespace GameArchiveClient
}  // namespace vintaro
