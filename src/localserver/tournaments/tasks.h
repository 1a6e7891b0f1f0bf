// The puzzles of competitions: generated, handed in by an owner, handed out to players, and solved by them.
#pragma once

#include <vector>

#include "base/json.h"
#include "board/rules/game.h"
#include "localserver/tournaments/tournament.h"

namespace vintaro::localserver {

/// Throws `GameGenerationError`.
std::vector<Game> GenerateTasks(const Generation& generation, int count, Random& random);

/// Refuses with 422 what no player could be shown.
Game ReadTask(const Json& task);

/// As it is handed out: nothing that gives the solution away, and plain integers in any notation.
Json TaskJson(Game task);
/// As it is stored: the same, with the solution if one is known.
Json TaskJsonWithSolution(const Game& task);

/// Refuses with 422 unless the rows [x, y, v] solve the task.
void RequireSolution(const Game& task, const Json& rows);

}  // namespace vintaro::localserver
