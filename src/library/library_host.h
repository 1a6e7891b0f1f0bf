// What list play, launch links and the library panel need of the application around them.
#pragma once

#include "board/rules/game.h"
#include "board/rules/game_mode.h"

namespace vintaro {

class GameListSessionController;
class GameListWorkingBuffer;
class GameLogic;

/// Whether a game opens to be played or showing its solution, read-only.
enum class OpenGameAs { Playable, SolutionView };

class LibraryHost {
public:
    virtual ~LibraryHost() = default;

    virtual GameModeType GameMode() const = 0;
    /// The rules engine of the game on the board; null before the first game.
    virtual GameLogic* BoardLogic() = 0;
    virtual GameListSessionController& ListPlay() = 0;
    virtual GameListWorkingBuffer& WorkingList() = 0;

    /// Asks for a new game in player mode with this preset. List play must go on through it.
    virtual void StartPlayerGame(Game preset, OpenGameAs openAs) = 0;
    /// Ends a running competition, and nothing else.
    virtual void ClearCompetition() = 0;
    virtual void DismissEndOfGameUi() = 0;
    /// List play began, moved or ended, or a list's message changed: the message bar and the list band read it again.
    virtual void RefreshListStatus() = 0;

    virtual double VictoryFanfareSeconds() const = 0;
    virtual void StopSfx() = 0;
};

}  // namespace vintaro
