// Turns the board into the text that the library saves or shares, and knows in which kinds it can. What goes along
// depends on whether a list is being played, a list is being built in the editor, or the game stands alone.
#pragma once

#include <optional>
#include <string>

#include "library/library_host.h"
#include "library/operations/user_games_request.h"

namespace vintaro {

enum class SaveScope { WholeList, CurrentGame };

/// Reads the board when it is asked, since a game may be replaced while the library is open.
class BoardSaver {
public:
    explicit BoardSaver(LibraryHost& host) : host_(host) {}

    bool CanSaveCurrentGame(MainStateType mainState) const;
    static GameSaveKind DefaultSaveKind(MainStateType mainState, bool hasValidSolutionOnField);
    bool CanSelectSaveKind(GameSaveKind kind, SaveScope scope) const;
    /// Nothing when there is nothing to save in the chosen kind.
    std::optional<std::string> SerializeGameForSave(const SaveChoice& choice);

private:
    struct ActiveList {
        const GameList& list;
        /// Of the game on the board.
        int index;
    };

    GameLogic& Board() const { return *host_.BoardLogic(); }
    bool IsEditing() const { return host_.GameMode() == GameModeType::Dorivovada; }
    std::optional<ActiveList> ResolveActiveList() const;

    std::optional<std::string> SerializeListPlay(const SaveChoice& choice);
    std::optional<std::string> SerializeEditor(const SaveChoice& choice);
    std::optional<std::string> SerializeSingleGame(const SaveChoice& choice);

    LibraryHost& host_;
};

}  // namespace vintaro
