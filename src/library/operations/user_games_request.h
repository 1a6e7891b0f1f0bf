// What whoever opens the library hands to it. Every function may be left empty.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "exchange/game_save_kind_support.h"
#include "exchange/game_share_format.h"

namespace vintaro {

/// What a save or share form has collected about the game or list on the board.
struct SaveChoice {
    GameSaveKind kind = GameSaveKind::TaskOnly;
    /// As typed in the form; the text provider gets it clamped, and absent when blank.
    std::optional<std::string> msg;
    /// Of a list that is being played or built, only the game on the board.
    bool currentGameOnly = false;
};

struct UserGamesRequest {
    /// A stored or pasted record was chosen. A pasted one has the path "clipboard".
    std::function<void(Game game, const std::string& path)> onLoaded;
    std::function<void(GameList list, const std::string& path)> onListLoaded;
    /// The board's game or list as text; nothing when there is nothing to save in that kind.
    std::function<std::optional<std::string>(const SaveChoice&)> jsonProvider;
    /// Without it the board can be saved whenever there is a provider.
    std::function<bool()> canSaveCurrentField;
    SaveGameOptions options;
    /// Proposed in the forms when the game on the board has no message.
    std::string initialMsg;
    std::function<void(const std::string& path)> onSaved;
    std::function<void()> onClosed;
};

/// The share format of the settings, with the address of the share page.
ShareOptions CurrentShareOptions();

}  // namespace vintaro
