// What the account screen needs of the shell, beyond the `ServerHost` that all server services share.
#pragma once

namespace vintaro {

class AccountHost {
public:
    virtual ~AccountHost() = default;

    virtual void StopSoundEffects() = 0;
    /// Shows the game screen and hides the main menu and the settings.
    virtual void ShowGameScreen() = 0;
    /// Leaves the editor, starts a new game and shows it: the one on the board belongs to another player.
    virtual void StartGameForNewPlayer() = 0;

    /// Drops the awards of the previous player and loads those of the current one.
    virtual void BeginPlayerChangeRefresh() = 0;

    /// A sign-out has left a player without a name: start-up has to ask for one.
    virtual void ContinueInitializationForNewLocalUser() = 0;
};

}  // namespace vintaro
