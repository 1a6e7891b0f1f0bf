// A game in progress: the record, and how far the player has come. The rules engine owns it; the cells read it.
#pragma once

#include "board/rules/game.h"

namespace vintaro {

struct Puzzle {
    Game game;
    int currentTargetIndex = 0;
    /// The solution is on the board, read-only, for the rest of this game.
    bool showSolutionMode = false;
};

}  // namespace vintaro
