/*
 * Records moves for undo and redo in a list with `movesInEffect_` as its cursor: moves before it
 * are on the board, those from it onward can be redone. `FireNewEvent` opens a move with the cell
 * that the player changed, and `RecordConsequences` then adds the other cells that changed with
 * it. Undo and redo shift the cursor and write the whole group back. The latest change is kept in
 * `current_`, and `CheckEventIsFired` reports it once.
 */
#include "board/rules/game_event_container.h"

#include <utility>

#include "board/cell/field_script.h"

namespace vintaro {
namespace {

// Passing interface states must not come back on undo, so they are replaced by what text and
// grounding imply: no text gives `None`, a grounded value `SetAndGrounded`.
HexaState DurableState(const CellSnapshot& side) {
    if (!IsTransientUiState(side.State)) return side.State;
    if (side.Text.empty()) return HexaState::None;
    return side.IsGrounded ? HexaState::SetAndGrounded : HexaState::SetAndUngrounded;
}

}  // namespace

CellSnapshot CellSnapshot::Of(const HexaScript& cell) {
    return {cell.Text(), cell.MyState, cell.IsGrounded};
}

void GameEventContainer::Init() {
    moves_.clear();
    movesInEffect_ = 0;
    current_.reset();
    lastMutation_ = Mutation::NewMove;
    isFired_ = false;
}

void GameEventContainer::FireNewEvent(HexaScript& cell, std::string oldValue, HexaState oldState) {
    // The old side takes the grounding that the cell has now, so call this before grounding is
    // worked out again.
    GameEvent event{cell.Index(), {std::move(oldValue), oldState, cell.IsGrounded}, CellSnapshot::Of(cell)};
    event.Old.State = DurableState(event.Old);
    cell.MyState = DurableState(event.New);

    // A new move discards those that could be redone: after undoing two of five, three remain and
    // the new one becomes the fourth.
    moves_.resize(movesInEffect_);
    moves_.push_back({.events = {event}});
    ++movesInEffect_;
    current_ = std::move(event);
    lastMutation_ = Mutation::NewMove;
    isFired_ = true;
}

void GameEventContainer::FireNewEvent(HexaScript& cell, HexaState oldState) {
    FireNewEvent(cell, cell.Text(), oldState);
}

void GameEventContainer::UndoGameEvent() {
    if (!CanUndo()) return;
    const GameEvent& primary = moves_[--movesInEffect_].events.front();
    // The sides are swapped, so that a reader of the current event sees the change in the
    // direction in which it just happened.
    current_ = GameEvent{primary.Cell, primary.New, primary.Old};
    lastMutation_ = Mutation::Undo;
    isFired_ = true;
    ReapplyLastMutatedGroup();
}

void GameEventContainer::RedoGameEvent() {
    if (!CanRedo()) return;
    current_ = moves_[movesInEffect_++].events.front();
    lastMutation_ = Mutation::Redo;
    isFired_ = true;
    ReapplyLastMutatedGroup();
}

bool GameEventContainer::CheckEventIsFired() {
    return std::exchange(isFired_, false);
}

// Belongs right after a new move, since it completes the last one in the list. `before` needs a
// snapshot for each cell, placed by ordinal.
void GameEventContainer::RecordConsequences(const std::vector<CellSnapshot>& before, int oldTargetIndex,
                                            int newTargetIndex) {
    Move& move = moves_.back();
    move.oldTargetIndex = oldTargetIndex;
    move.newTargetIndex = newTargetIndex;
    for (const HexaScript& cell : field_.Cells()) {
        const CellSnapshot& old = before[cell.Ordinal()];
        CellSnapshot now = CellSnapshot::Of(cell);
        if (cell.Index() == move.events.front().Cell) {
            // The player's cell stays at the front, where undo and redo look for it, and keeps the
            // old side it was fired with.
            move.events.front().New = std::move(now);
        } else if (now != old) {
            move.events.push_back({cell.Index(), old, std::move(now)});
        }
    }
    current_ = move.events.front();
}

// Writes complete snapshots, so repeating it is harmless. The result is the target index that
// belongs to the restored position, or nothing after a new move.
std::optional<int> GameEventContainer::ReapplyLastMutatedGroup() {
    if (!LastMutationWasUndoRedo()) return std::nullopt;
    const bool undone = lastMutation_ == Mutation::Undo;
    // The cursor has already moved. Undoing the third move leaves it at 2, which is that move's
    // index; redoing it brings the cursor to 3, so the index is one less.
    const Move& move = moves_[undone ? movesInEffect_ : movesInEffect_ - 1];
    for (const GameEvent& event : move.events) Write(event.Cell, undone ? event.Old : event.New);
    return undone ? move.oldTargetIndex : move.newTargetIndex;
}

void GameEventContainer::Write(CellIndex index, const CellSnapshot& side) {
    HexaScript& cell = *field_.GetObj(index);
    cell.SetText(side.Text);
    cell.MyState = DurableState(side);
    cell.IsGrounded = side.IsGrounded;
}

}  // namespace vintaro
