/*
 * Brings the board in line after a cell was written or the history stepped. A write runs in a
 * fixed order: recheck the surroundings, ground the board, apply the treatments, settle the
 * targets. Undo and redo skip the grounding and the erasing, because the history dictates the
 * values.
 */
#include "board/rules/moves.h"

#include <vector>

namespace vintaro {
namespace {

std::vector<CellSnapshot> SnapshotPlayField(const FieldScript& field) {
    std::vector<CellSnapshot> snapshot;
    snapshot.reserve(field.Cells().size());
    for (const HexaScript& cell : field.Cells()) snapshot.push_back(CellSnapshot::Of(cell));
    return snapshot;
}

MoveSoundOutcome ResolveMoveSound(const GameEvent& move, const HexaScript& cell, bool isArithmeticError) {
    // A cell that went from "7" to empty counts as deleted, one that was empty before gives no
    // sound, and "7" to "12" goes on to the checks below.
    if (cell.Text().empty()) return move.Old.Text.empty() ? MoveSoundOutcome::None : MoveSoundOutcome::CellDeleted;
    if (isArithmeticError) return MoveSoundOutcome::WrongMove;
    return cell.IsGrounded ? MoveSoundOutcome::GoodMove : MoveSoundOutcome::UnconnectedMove;
}

}  // namespace

void RecheckCell(const RulesContext& rules, HexaScript& cell) {
    cell.CheckStatusAround();
    Reground(rules, Cascade::Run);
    SettleTargets(rules, BoardChange::Setup);
}

MoveSoundOutcome ProcessMove(const RulesContext& rules, GameEventContainer& history, const GameEvent& move) {
    // Taken when the move's own value is already in the cell, so the history can tell the
    // consequences from the move itself.
    const std::vector<CellSnapshot> before = SnapshotPlayField(rules.field);
    const int targetBefore = rules.puzzle.currentTargetIndex;

    HexaScript& cell = *rules.field.GetObj(move.Cell);
    cell.CheckStatusAround();
    // The sound is chosen between the steps: grounding can turn an unconnected value into an error, and the
    // treatments can erase it.
    const bool isArithmeticError = cell.MyState == HexaState::Error;
    SetGroundedFlagGlobally(rules);
    const MoveSoundOutcome sound = ResolveMoveSound(move, cell, isArithmeticError);
    ApplyPlayFieldTreatments(rules, Cascade::Run);
    SettleTargets(rules, BoardChange::Move);

    history.RecordConsequences(before, targetBefore, rules.puzzle.currentTargetIndex);
    return IsPlayLikeMode(rules.host.GameMode()) ? sound : MoveSoundOutcome::None;
}

void ProcessUndoRedo(const RulesContext& rules, GameEventContainer& history) {
    int& current = rules.puzzle.currentTargetIndex;
    // Without a target index from the history, the current one stays.
    current = history.ReapplyLastMutatedGroup().value_or(current);
    ApplyPlayFieldTreatments(rules, Cascade::Skip);
    SettleTargets(rules, BoardChange::Replay);
    rules.host.OnTargetsChanged();
}

}  // namespace vintaro
