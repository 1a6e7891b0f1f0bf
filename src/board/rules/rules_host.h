// What the rules engine needs from the screen it is played on.
#pragma once

#include <vector>

#include "board/grid/cell_index.h"
#include "board/rules/game_mode.h"
#include "board/rules/solution_path.h"

namespace vintaro {

enum class MoveSoundOutcome { None = 0, CellDeleted = 1, WrongMove = 2, UnconnectedMove = 3, GoodMove = 4 };

struct GameWin {
    /// Of the last target. Its complexity is the player's result.
    SolutionPath path;
    /// The cells of all targets, each once.
    std::vector<CellIndex> targetCells;
    /// What the win is worth where wins score at all (`ScoreAward::ShouldAwardPoints`).
    int points = 0;
};

class RulesHost {
public:
    virtual ~RulesHost() = default;

    virtual GameModeType GameMode() const = 0;
    /// The main state is `OuterGame`: moves are no longer processed.
    virtual bool IsGameOver() const = 0;
    /// A tutorial is running, and the cells keep the states that its script gives them.
    virtual bool IsFrozen() const = 0;

    virtual void FocusCell(CellIndex cell) = 0;
    /// Not called with `None`.
    virtual void OnMoveOutcome(MoveSoundOutcome outcome) = 0;
    /// `SetGame` is done: the bars and the key pad should show the new game.
    virtual void OnGamePlaced() = 0;
    /// Another target is the current one, or one was reached or lost: the target chip is out of date.
    virtual void OnTargetsChanged() = 0;
    /// A target was reached and others remain: its path should blink.
    virtual void OnIntermediateTargetReached(const SolutionPath& path) = 0;
    /// The game already holds its solution and best complexity. Sound, score, upload, hand-offs, `OuterGame` and the
    /// end-of-game display are the host's.
    virtual void OnGameWon(const GameWin& win) = 0;
};

}  // namespace vintaro
