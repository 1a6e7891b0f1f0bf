// Which save kinds a save, share or load form lets the player choose. The task alone can always be chosen.
#pragma once

#include "board/rules/game.h"

namespace vintaro {

struct SelectableKinds {
    bool solution = false;
    bool state = false;

    bool Allows(GameSaveKind kind) const {
        return kind == GameSaveKind::TaskOnly || (kind == GameSaveKind::WithSolution ? solution : state);
    }

    /// The kind that keeps the most of the player's work.
    GameSaveKind Preferred() const {
        if (state) return GameSaveKind::WithState;
        return solution ? GameSaveKind::WithSolution : GameSaveKind::TaskOnly;
    }

    GameSaveKind KeepOrReplace(GameSaveKind kind) const { return Allows(kind) ? kind : Preferred(); }
};

struct SaveKindUiState {
    /// For the whole list, or for a game that is in none.
    SelectableKinds whole;
    SelectableKinds currentGame;
    bool showCurrentGameOnly = false;
    bool defaultCurrentGameOnly = false;

    const SelectableKinds& For(bool currentGameOnly) const { return currentGameOnly ? currentGame : whole; }
};

}  // namespace vintaro
