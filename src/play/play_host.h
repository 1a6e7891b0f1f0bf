// What the play screen needs of the shell, and of a tutorial that runs on it.
#pragma once

#include <optional>
#include <string>

#include "board/grid/cell_index.h"
#include "board/rules/game_mode.h"

namespace vintaro {

class GameSeries;

class PlayHost {
public:
    virtual ~PlayHost() = default;

    virtual MainStateType MainState() const = 0;
    virtual GameModeType GameMode() const = 0;
    /// `NewGame` asks for an ordinary new game in that mode.
    virtual void SetMainStateGameMode(MainStateType state, GameModeType mode) = 0;

    /// The list play or competition that the game on the board belongs to; null when there is none.
    virtual GameSeries* ActiveSeries() const = 0;

    virtual void OpenMainMenu() = 0;
    virtual bool IsPlayScreenShown() const = 0;
    /// Another screen, a dialog, the library or the end-of-game bar has the player's attention.
    virtual bool IsBlockingOverlayForAudio() const = 0;
};

/// While it is active the rules are frozen, and the script says which cell the player may touch.
class TutorialGuide {
public:
    virtual ~TutorialGuide() = default;

    virtual bool IsActive() const = 0;
    virtual bool AllowsEditingCell(CellIndex cell) const = 0;
    /// The cell in which the script is waiting for an answer.
    virtual std::optional<CellIndex> TryGetRecValTarget() const = 0;
    virtual void NotifyCellCommitted(CellIndex cell, const std::string& text) = 0;
};

}  // namespace vintaro
