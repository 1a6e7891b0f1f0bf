/*
 * Keeps the editor's slots and the index of the selected one. Methods that need a selection call
 * `EnsureStarted` first, which supplies an empty slot if there is none. The board reaches the list
 * only when a caller passes it in, on adding a game or on saving.
 */
#include "library/lists/game_list_working_buffer.h"

#include <algorithm>

#include <fmt/core.h>

#include "board/rules/game_app.h"

namespace vintaro {
namespace {

Game EmptySlot() {
    return Game::Blank(GameApp::Current());
}

bool IsEmptySlot(const Game& game) {
    return game.t.empty() && game.s.empty() && !game.HasState() && !game.HasSolution();
}

}  // namespace

std::string GameListWorkingBuffer::FormatProgress(int currentIndex, int total) {
    // An index of -1 counts as the first game: -1 of 3 gives "1/3".
    return total > 0 ? fmt::format("{}/{}", std::max(currentIndex, 0) + 1, total) : "";
}

void GameListWorkingBuffer::EnsureStarted() {
    if (list_.games.empty()) list_.Append(EmptySlot());
    if (GetSelected() == nullptr) selectedIndex_ = 0;
}

void GameListWorkingBuffer::Load(GameList list, std::optional<std::string> path) {
    list_ = std::move(list);
    sourcePath_ = std::move(path);
    selectedIndex_ = 0;
    EnsureStarted();
}

void GameListWorkingBuffer::Append(Game game) {
    list_.Append(std::move(game));
    selectedIndex_ = Count() - 1;
}

std::optional<std::string_view> GameListWorkingBuffer::TryAddNewGame(const Game& currentBoard) {
    EnsureStarted();
    // Both refusals come before the board is stored, so a refused call does not overwrite the
    // selected slot. Empty slots count towards the maximum.
    if (!currentBoard.TargetExists()) return "gamelist.append_needs_target";
    if (Count() >= GameList::MaxGames) return "gamelist.too_many";
    ReplaceSelected(currentBoard);
    Append(EmptySlot());
    return std::nullopt;
}

bool GameListWorkingBuffer::Select(int index) {
    if (list_.GetGameAt(index) == nullptr) return false;
    selectedIndex_ = index;
    return true;
}

Game GameListWorkingBuffer::ReinitializeSelectedForCurrentLogic() {
    EnsureStarted();
    ReplaceSelected(EmptySlot());
    return *GetSelected();
}

void GameListWorkingBuffer::RemoveSelected() {
    EnsureStarted();
    list_.RemoveAt(selectedIndex_);
    // Removing index 2 of three slots selects index 1; removing index 1 keeps it, now on the slot
    // that followed. Without slots the index becomes -1, and `EnsureStarted` adds an empty one.
    selectedIndex_ = std::min(selectedIndex_, Count() - 1);
    EnsureStarted();
}

std::optional<GameList> GameListWorkingBuffer::BuildForSave(const std::optional<Game>& currentBoard,
                                                            const std::optional<std::string>& msg) {
    EnsureStarted();
    if (currentBoard) ReplaceSelected(*currentBoard);
    // Empty slots are dropped from a copy, so the editor's row and its selected index stay valid.
    std::vector<Game> games = list_.games;
    std::erase_if(games, IsEmptySlot);
    return GameList::CreateFromGames(std::move(games), msg && !msg->empty() ? *msg : list_.msg.value_or(""));
}

}  // namespace vintaro
