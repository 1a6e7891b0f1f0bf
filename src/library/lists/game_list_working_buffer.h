// The game list in the making in the editor: a row of slots, of which the selected one is the puzzle on the board.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/game_list.h"

namespace vintaro {

/// An empty slot is a blank game of the current kind.
class GameListWorkingBuffer {
public:
    /// The text key of the chooser's last entry.
    static constexpr std::string_view AddGameOptionLabel = "gamelist.add_game";

    /// "2/5" for index 1 of five games; empty without games.
    static std::string FormatProgress(int currentIndex, int total);

    const GameList& List() const { return list_; }
    int Count() const { return list_.Count(); }
    /// -1 until the buffer is started.
    int SelectedIndex() const { return selectedIndex_; }
    /// The library file that the list was loaded from.
    const std::optional<std::string>& SourcePath() const { return sourcePath_; }
    void SetListMessage(std::optional<std::string> message) { list_.msg = std::move(message); }

    void Clear() { *this = {}; }
    /// Afterwards there is at least one slot, and one is selected.
    void EnsureStarted();
    /// Selects the first slot.
    void Load(GameList list, std::optional<std::string> path);
    /// Selects the new slot.
    void Append(Game game);
    /// Stores the board in the selected slot and selects a new empty one. Gives nothing when it did, else the text key
    /// of the refusal.
    [[nodiscard]] std::optional<std::string_view> TryAddNewGame(const Game& currentBoard);

    bool Select(int index);
    /// Null without a selection.
    const Game* GetSelected() const { return list_.GetGameAt(selectedIndex_); }
    void ReplaceSelected(Game game) { list_.ReplaceAt(selectedIndex_, std::move(game)); }
    /// Empties the selected slot and returns it.
    Game ReinitializeSelectedForCurrentLogic();
    /// The only slot is emptied instead.
    void RemoveSelected();

    /// The slots that hold anything, after storing the board in the selected one; nothing when all are empty.
    /// Without `msg` the working list's own message goes along.
    std::optional<GameList> BuildForSave(const std::optional<Game>& currentBoard,
                                         const std::optional<std::string>& msg);

private:
    GameList list_;
    int selectedIndex_ = -1;
    std::optional<std::string> sourcePath_;
};

}  // namespace vintaro
