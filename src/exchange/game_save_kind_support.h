// Which of the three save kinds make sense for the board, for a whole list and for a stored text.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "exchange/game_list.h"

namespace vintaro {

/// What the opener of the library allows its save and share forms to offer.
struct SaveGameOptions {
    // Which kinds the options were made for. The forms always show all three.
    bool showTaskOnly = true;
    bool showWithSolution = false;
    bool showWithState = false;

    GameSaveKind defaultKind = GameSaveKind::TaskOnly;
    /// For the whole list, or the single game on the board. Without it every kind may be chosen.
    std::function<bool(GameSaveKind)> canSelect;
    /// For the current game of a list alone. Without it `canSelect` decides.
    std::function<bool(GameSaveKind)> canSelectCurrentGame;

    static SaveGameOptions ForcedKind(GameSaveKind kind);
};

/// What a stored text holds besides the task; never both.
struct StoredProgress {
    bool hasSolution = false;
    bool hasState = false;

    bool operator==(const StoredProgress&) const = default;
};

namespace GameSaveKindSupport {

// Some game of the list has one. A single game answers for itself.
bool HasSolution(const GameList& list);
bool HasState(const GameList& list);
bool HasProgress(const GameList& list);

// The game at `selectedIndex` is on the board, so the board counts in place of what the list holds for it.
bool CanSelectSolutionForWholeList(const GameList& list, int selectedIndex, bool currentSlotHasSolution);
bool CanSelectStateForWholeList(const GameList& list, int selectedIndex, bool currentSlotHasSolution,
                                bool currentSlotHasState);

constexpr bool CanSelectStateForSingleGame(bool hasSolution, bool hasState) {
    return hasState && !hasSolution;
}

/// Whether the list as it stands has something to save in that kind.
bool CanSaveListAs(const GameList& list, GameSaveKind kind);

constexpr bool ShouldOfferCurrentGameOnly(int listCount) {
    return listCount > 0;
}
constexpr bool ShouldDefaultCurrentGameOnly(int listCount) {
    return listCount > 0;
}

/// A partly solved list counts as a list with state. Nothing for a text that does not read.
std::optional<StoredProgress> TryInspectRaw(std::string_view raw);

/// The kind that keeps what the game holds; state goes before a solution.
GameSaveKind InferPreferredKind(const Game& game);

}  // namespace GameSaveKindSupport

/// The forms have one message field, for the list's message or the game's.
namespace SaveMessageFieldChoice {

constexpr bool EditsListMessage(bool showCurrentGameOnlyToggle, bool currentGameOnly) {
    return showCurrentGameOnlyToggle && !currentGameOnly;
}

std::string_view LabelKey(bool showCurrentGameOnlyToggle, bool currentGameOnly);
std::string_view ResolveFieldValue(bool showCurrentGameOnlyToggle, bool currentGameOnly, std::string_view listMsg,
                                   std::string_view gameMsg);

}  // namespace SaveMessageFieldChoice
}  // namespace vintaro
