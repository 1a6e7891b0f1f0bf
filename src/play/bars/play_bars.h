// The upper menu, the message bar and the target info bar, as the shell sees them. They follow the game controller,
// the language, the connection and the screen by themselves, and are told of the rest here.
#pragma once

#include <set>
#include <string>

#include "scene/component.h"

namespace vintaro {

class BarsHost;
class GameControllerScript;
class GameMessageBarController;
class TargetInfoBarController;
class UpperMenuControllerScript;

/// What can take the place of the message bar and the target info bar.
enum class BarCover { Mailbox, TournamentDialog, Tutorial };

class PlayBars final : public Component {
public:
    /// The bars are built behind everything else on the canvas, and their dialogs in `overlayRoot`. They are
    /// filled by the next game that is set up.
    PlayBars(SceneObject& canvas, SceneObject& overlayRoot, GameControllerScript& game, BarsHost& host);

    /// Reads everything again: the player's name, the level, the mailbox, the lists and the game. It never shows a
    /// covered bar, nor overwrites what the player is typing.
    void Refresh();
    /// The two bars are shown while nothing covers them.
    void SetCovered(BarCover cover, bool covered);
    /// Shown in place of the game's message, until it is set to a blank text.
    void SetCompetitionStatus(std::string status);

private:
    void OnGameChanged();

    UpperMenuControllerScript& upperMenu_;
    TargetInfoBarController& targetInfoBar_;
    GameMessageBarController& messageBar_;
    std::set<BarCover> covers_;
};

}  // namespace vintaro
