// Opens the library panel for the game on the board, and puts on the board what the player chooses in it.
#pragma once

#include <functional>
#include <string>

#include "shell/menu/board_saver.h"

namespace vintaro {

class DispatcherScript;

class LibraryCommands {
public:
    explicit LibraryCommands(DispatcherScript& dispatcher);

    /// `onClosed` runs when the panel closes.
    void ManageGames(std::function<void()> onClosed = nullptr);

    /// The editor takes the game into its selected slot, with all that it carries.
    void OnGameLoadedFromPanel(Game game);
    /// The editor takes the list as its working list; otherwise it is played.
    void OnGameListLoadedFromPanel(GameList list, const std::string& path);

private:
    bool IsEditing() const;
    bool CanSaveCurrentGame() const;
    std::string InitialMessage(const Game& game) const;
    SaveGameOptions BuildSaveGameOptions(GameSaveKind defaultKind) const;

    DispatcherScript& dispatcher_;
    BoardSaver saver_;
};

}  // namespace vintaro
