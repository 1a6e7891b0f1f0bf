// What the next game on the board is to be. Screens hand one to the dispatcher, which has the play screen built for it.
#pragma once

#include <optional>
#include <string>

#include "board/rules/game.h"
#include "board/rules/game_mode.h"

namespace vintaro {

/// List play or a competition: it puts its own games on the board and is told when one of them is solved.
class GameSeries {
public:
    enum class Kind { GameList, Competition };

    virtual ~GameSeries() = default;

    virtual Kind SeriesKind() const = 0;
    virtual bool IsActive() const = 0;
    /// False when solving the game on the board leaves others of a list unsolved.
    virtual bool ShouldPlayVictoryFanfare() const = 0;
    /// `game` holds the player's solution, and `complexity` is that solution's.
    virtual void HandleSolve(const Game& game, int complexity) = 0;
    /// A game from elsewhere is taking the board.
    virtual void Clear() = 0;
};

/// Without a preset the player gets a generated puzzle, and the editor and the tutorial an empty board.
struct NewGameRequest {
    static NewGameRequest FirstLesson() { return {.mode = GameModeType::Tutorial, .tutorialName = "START"}; }

    GameModeType mode = GameModeType::Vozerirov;
    std::optional<Game> presetGame = std::nullopt;
    /// Opens the preset with its solution shown, read-only.
    bool enterShowSolutionMode = false;
    /// The tutorial program to start on the new board.
    std::string tutorialName = {};
    /// What the preset belongs to, if anything. Any other series ends with this request.
    GameSeries* series = nullptr;
};

}  // namespace vintaro
