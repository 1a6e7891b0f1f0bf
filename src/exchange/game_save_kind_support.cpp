/*
 * Decides which save kinds fit a game or list, judging by the solutions and states it holds. The
 * whole-list checks let the board stand in for the selected game, while CanSaveListAs takes the
 * list as stored. Solution and state exclude each other: a list counts as solved only when every
 * game is, and otherwise any progress makes it a list with state.
 */
#include "exchange/game_save_kind_support.h"

#include <algorithm>

#include "exchange/game_record_io.h"

namespace vintaro {

// `canSelect` stays empty, so this sets the preselected kind without barring the others.
SaveGameOptions SaveGameOptions::ForcedKind(GameSaveKind kind) {
    return {.showTaskOnly = kind == GameSaveKind::TaskOnly,
            .showWithSolution = kind == GameSaveKind::WithSolution,
            .showWithState = kind == GameSaveKind::WithState,
            .defaultKind = kind};
}

namespace GameSaveKindSupport {
namespace {

// Works on a copy. With an index outside the list nothing is removed and all games count.
GameList WithoutGameAt(GameList list, int index) {
    list.RemoveAt(index);
    return list;
}

}  // namespace

bool HasSolution(const GameList& list) {
    return std::ranges::any_of(list.games, &Game::HasSolution);
}

bool HasState(const GameList& list) {
    return std::ranges::any_of(list.games, &Game::HasState);
}

bool HasProgress(const GameList& list) {
    return HasState(list) || HasSolution(list);
}

bool CanSelectSolutionForWholeList(const GameList& list, int selectedIndex, bool currentSlotHasSolution) {
    // Removing the only game would leave an empty list, which never counts as solved, so the board
    // alone decides.
    if (list.Count() < 2) return currentSlotHasSolution;
    if (list.GetGameAt(selectedIndex) != nullptr && !currentSlotHasSolution) return false;
    // With three games and a solved one on the board, the other two must be solved in the list;
    // what the list holds for the first does not matter.
    return WithoutGameAt(list, selectedIndex).IsSolved();
}

bool CanSelectStateForWholeList(const GameList& list, int selectedIndex, bool currentSlotHasSolution,
                                bool currentSlotHasState) {
    if (CanSelectSolutionForWholeList(list, selectedIndex, currentSlotHasSolution)) return false;
    if (list.Count() < 2) return CanSelectStateForSingleGame(currentSlotHasSolution, currentSlotHasState);
    // One game with progress is enough: of two games with one solved, the list is saved with
    // state.
    return currentSlotHasSolution || currentSlotHasState || HasProgress(WithoutGameAt(list, selectedIndex));
}

bool CanSaveListAs(const GameList& list, GameSaveKind kind) {
    // An empty list is neither solved nor in progress, so only the task kind remains for it.
    if (kind == GameSaveKind::WithSolution) return list.IsSolved();
    if (kind == GameSaveKind::WithState) return !list.IsSolved() && HasProgress(list);
    return true;
}

std::optional<StoredProgress> TryInspectRaw(std::string_view raw) {
    const ExchangeResult<GameOrList> record = GameRecordIo::TryDeserializeRecord(raw);
    if (!record) return std::nullopt;
    if (const auto* list = std::get_if<GameList>(&*record)) {
        return StoredProgress{CanSaveListAs(*list, GameSaveKind::WithSolution),
                              CanSaveListAs(*list, GameSaveKind::WithState)};
    }
    const Game& game = std::get<Game>(*record);
    return StoredProgress{game.HasSolution(), CanSelectStateForSingleGame(game.HasSolution(), game.HasState())};
}

// A game with both gives WithState here, while TryInspectRaw reports only its solution.
GameSaveKind InferPreferredKind(const Game& game) {
    if (game.HasState()) return GameSaveKind::WithState;
    return game.HasSolution() ? GameSaveKind::WithSolution : GameSaveKind::TaskOnly;
}

}  // namespace GameSaveKindSupport

namespace SaveMessageFieldChoice {

std::string_view LabelKey(bool showCurrentGameOnlyToggle, bool currentGameOnly) {
    return EditsListMessage(showCurrentGameOnlyToggle, currentGameOnly) ? "panel.list_message"
                                                                        : "panel.game_message_single";
}

// Uses the same test as LabelKey, so label and text agree. The result is a view of one of the
// arguments and lives no longer than its string.
std::string_view ResolveFieldValue(bool showCurrentGameOnlyToggle, bool currentGameOnly, std::string_view listMsg,
                                   std::string_view gameMsg) {
    return EditsListMessage(showCurrentGameOnlyToggle, currentGameOnly) ? listMsg : gameMsg;
}

}  // namespace SaveMessageFieldChoice
}  // namespace vintaro
