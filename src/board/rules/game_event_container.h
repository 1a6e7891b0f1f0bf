// The undo and redo history of one game. The play screen records the player's change as a new move; the rules engine
// adds to that move everything that followed from it. Undo and redo always take a whole move.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/cell/hexa_state.h"
#include "board/grid/cell_index.h"

namespace vintaro {

class FieldScript;
class HexaScript;

/// What the history remembers of a cell.
struct CellSnapshot {
    std::string Text;
    HexaState State = HexaState::None;
    bool IsGrounded = false;

    static CellSnapshot Of(const HexaScript& cell);
    bool operator==(const CellSnapshot&) const = default;
};

enum class GameEventType { VALUE_CHANGED = 0, STATE_CHANGED = 1 };

/// The change of one cell.
struct GameEvent {
    CellIndex Cell;
    CellSnapshot Old;
    CellSnapshot New;

    GameEventType EventType() const {
        return Old.State == New.State ? GameEventType::VALUE_CHANGED : GameEventType::STATE_CHANGED;
    }
};

class GameEventContainer {
public:
    explicit GameEventContainer(FieldScript& playField) : field_(playField) {}

    /// Forgets everything.
    void Init();

    /// Records as a new move that the player has changed `cell`, which thereby leaves the state `Changing`.
    /// Moves that were undone are dropped.
    void FireNewEvent(HexaScript& cell, std::string oldValue, HexaState oldState);
    /// For a change of state alone, such as marking a source.
    void FireNewEvent(HexaScript& cell, HexaState oldState);

    bool CanUndo() const { return movesInEffect_ > 0; }
    bool CanRedo() const { return movesInEffect_ < moves_.size(); }
    /// The cell that the player changed in the move that an undo, or a redo, would take.
    std::optional<CellIndex> CellToUndo() const {
        return CanUndo() ? std::optional(moves_[movesInEffect_ - 1].events.front().Cell) : std::nullopt;
    }
    std::optional<CellIndex> CellToRedo() const {
        return CanRedo() ? std::optional(moves_[movesInEffect_].events.front().Cell) : std::nullopt;
    }
    /// Both write the cells at once, and do nothing at their end of the history.
    void UndoGameEvent();
    void RedoGameEvent();

    /// True once after each new move, undo and redo: the rules engine has something to process.
    bool CheckEventIsFired();
    /// The player's own change in the move last made, undone (with its sides exchanged) or redone.
    const std::optional<GameEvent>& CurrentGameEvent() const { return current_; }
    bool LastMutationWasUndoRedo() const { return lastMutation_ != Mutation::NewMove; }

    // For the rules engine.

    /// Adds to the newest move every cell that differs from `before` (one entry per cell of the field), and the step
    /// from one current target to another.
    void RecordConsequences(const std::vector<CellSnapshot>& before, int oldTargetIndex, int newTargetIndex);
    /// Writes the cells of the move last undone or redone again, and gives the target that is current with them.
    std::optional<int> ReapplyLastMutatedGroup();

private:
    enum class Mutation { NewMove, Undo, Redo };

    struct Move {
        /// The player's own change, then its consequences; each cell at most once.
        std::vector<GameEvent> events;
        /// Absent until the rules engine has processed the move.
        std::optional<int> oldTargetIndex;
        std::optional<int> newTargetIndex;
    };

    void Write(CellIndex index, const CellSnapshot& side);

    FieldScript& field_;
    std::vector<Move> moves_;
    size_t movesInEffect_ = 0;
    std::optional<GameEvent> current_;
    Mutation lastMutation_ = Mutation::NewMove;
    bool isFired_ = false;
};

}  // namespace vintaro
