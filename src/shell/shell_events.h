// News that the dispatcher passes on from the services to whichever bars and screens show them.
#pragma once

#include <string>

#include "base/event.h"
#include "board/rules/game_mode.h"

namespace vintaro {

struct ShellEvents {
    /// The player's name, level or total score.
    Event<> LevelInfoChanged;
    /// Somebody else is playing now, so the awards on show are not theirs.
    Event<> PlayerChanged;
    /// The mailbox and the awards should be fetched again.
    Event<> CompetitionUiOutdated;
    /// List play began, moved on or ended, or a list's message changed.
    Event<> ListStatusChanged;
    /// A tutorial wants the message bar and the target info bar out of the way (true), or gives them back.
    Event<bool> TutorialHidesBars;
    /// Somebody has asked for a new game in this mode.
    Event<GameModeType> GameRequested;
};

}  // namespace vintaro
