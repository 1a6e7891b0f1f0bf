// Makes random puzzles. From a small pattern of given cells it plays random moves until the last cell written is as
// complex as the level asks; that cell becomes the target and its path the solution. It works on a board of its own
// and needs no Runtime, so any thread may use it.
#pragma once

#include <stdexcept>

#include "board/numbers/number_system.h"
#include "board/rules/board_settings.h"
#include "board/rules/game.h"

namespace vintaro {

class Random;

struct GameRequest {
    GameLogicKind kind = GameLogicKind::Hex;
    int level = 1;
    /// Must suit the kind, as `NumberSystem::FromCodes` sees to.
    NumberSystem numbers;
    /// The value ranges, the targeting mode and the treatment of contradicting cells are read.
    BoardSettings settings;
};

/// No puzzle was found at any level: the ranges ask for the impossible.
class GameGenerationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace GameSource {

inline constexpr int AttemptsBeforeComplexityReduction = 50;

/// A centred game with one target, its solution, its complexity in `gv`, and its kind and number codes. A level that
/// cannot be reached is lowered step by step, with a warning in the log. Throws `GameGenerationError`.
Game CreateGameByLevel(const GameRequest& request, Random& random);

int MinComplexityByLevel(GameLogicKind kind, int level);

}  // namespace GameSource
}  // namespace vintaro
