/*
 * Keeps the current target index and the states of the target cells in step with the field.
 * SettleTargets is the way in after a board change: in a value-only game it derives index and
 * marks afresh from the field, otherwise it falls back to the first lost target and then advances
 * one target at a time. Both ways share currentTargetIndex and the cell states. Both ground the
 * board again after they change these states, because whether a target is met depends on grounded
 * lines.
 */
#include "board/rules/target_progress.h"

#include "board/rules/targets.h"

namespace vintaro {
namespace {

// Null for a value-only target and also for a target on a source, so that callers leave the value
// and state of a source alone.
HexaScript* LocatedTargetCell(const RulesContext& rules, int targetIndex) {
    if (!rules.puzzle.game.HasTargetLocation(targetIndex)) return nullptr;
    HexaScript* cell = GetTargetCell(rules.field, rules.puzzle.game, targetIndex);
    return cell && cell->MyState != HexaState::Source ? cell : nullptr;
}

/// Lines through a target count only while it is reached, so its neighbours need a new look whenever that changes.
/// Grounded ones are left out: they support the target, and must not take the blame for a stray value beyond it.
void RecheckUngroundedAround(const HexaScript& target) {
    for (HexaScript* cell : target.GetConnectedCells()) {
        // A cell in error is checked even when grounded, since the lines that count for it have
        // just changed.
        if (!cell->IsGrounded || cell->MyState == HexaState::Error) cell->CheckMyStatus();
    }
}

void MarkAchieved(HexaScript& cell) {
    if (cell.MyState == HexaState::Source) return;
    // Has to be set before the neighbours are checked, because their lines through this cell count
    // only in this state.
    cell.MyState = HexaState::TargetAchieved;
    cell.IsGrounded = true;
    RecheckUngroundedAround(cell);
}

void OpenTarget(HexaScript& cell) {
    cell.MyState = HexaState::TargetMutable;
    EraseCell(cell);
}

// `newest` is the last cell marked by the call, in target order. It stays null when marks were
// only taken away.
struct AchievedMarks {
    bool changed = false;
    const HexaScript* newest = nullptr;
};

/// Makes the cells of the first `targetCount` targets the only ones in the state `TargetAchieved`.
AchievedMarks UpdateAchievedMarks(const RulesContext& rules, int targetCount) {
    AchievedMarks marks;
    CellSet reached;
    for (int target = 0; target < targetCount; ++target) {
        HexaScript* cell = GetTargetCell(rules.field, rules.puzzle.game, target);
        if (!cell || cell->MyState == HexaState::Source) continue;
        // Noted before the skip below, so that a cell marked earlier keeps its mark in the sweep
        // over the field.
        reached.set(cell->Ordinal());
        if (cell->MyState == HexaState::TargetAchieved) continue;
        MarkAchieved(*cell);
        marks = {true, cell};
    }
    for (HexaScript& cell : rules.field.Cells()) {
        if (cell.MyState != HexaState::TargetAchieved || reached[cell.Ordinal()]) continue;
        cell.MyState = HexaState::Set;
        marks.changed = true;
    }
    return marks;
}

void SyncValueOnlyTargetProgressFromField(const RulesContext& rules, BoardChange change) {
    Puzzle& puzzle = rules.puzzle;
    const int previous = puzzle.currentTargetIndex;
    // Counts a value as present even where no line confirms it, while the marks below need
    // confirmation. The index can therefore be past a target that has no mark.
    puzzle.currentTargetIndex = FirstMissingValueOnlyTargetIndex(rules.field, puzzle.game);

    const AchievedMarks marks = UpdateAchievedMarks(rules, puzzle.game.TargetCount());
    if (marks.changed) Reground(rules, Cascade::Skip);
    if (marks.changed || puzzle.currentTargetIndex != previous) rules.host.OnTargetsChanged();
    // The move that completes the game reports no intermediate target. With targets 5, 8 and 13
    // met in three moves, only the first two are reported.
    if (marks.newest && change == BoardChange::Move && !HasCompleteSolutionOnField(rules.field, puzzle.game)) {
        rules.host.OnIntermediateTargetReached(CalculatePathOfTargetCell(rules.field, *marks.newest));
    }
}

/// Gives every target cell the state that belongs to its place before, at or after the current target.
bool AlignTargetCells(const RulesContext& rules) {
    const int current = rules.puzzle.currentTargetIndex;
    // With current at 1 of 4 targets, target 0 is marked here, and the loop then opens or checks
    // target 1 and closes 2 and 3. Marks from the current target on are withdrawn first, so the
    // loop finds those cells as Set.
    bool changed = UpdateAchievedMarks(rules, current).changed;
    for (int target = current; target < rules.puzzle.game.TargetCount(); ++target) {
        HexaScript* cell = LocatedTargetCell(rules, target);
        if (!cell) continue;
        const HexaState before = cell->MyState;
        if (target > current) {
            PlaceTarget(rules, target);
        } else if (before == HexaState::FutureTarget) {
            OpenTarget(*cell);
        } else if (before != HexaState::TargetMutable && before != HexaState::Error) {
            // A cell whose mark was just withdrawn keeps its value and gets its state from its own
            // check.
            cell->CheckMyStatus();
        }
        if (cell->MyState == before) continue;
        RecheckUngroundedAround(*cell);
        changed = true;
    }
    return changed;
}

// Gives the current index when nothing is lost, so this step can only lower the index or keep it.
int FirstLostTarget(const RulesContext& rules) {
    int target = 0;
    while (target < rules.puzzle.currentTargetIndex &&
           HasValidSolutionOnField(rules.field, rules.puzzle.game, target)) {
        ++target;
    }
    return target;
}

/// A later target that closes takes its support from the cells built on it, which can lose yet another target.
void ReturnToFirstLostTarget(const RulesContext& rules, Cascade cascade) {
    int& current = rules.puzzle.currentTargetIndex;
    // The first pass runs even when no target is lost, so that the cells get their proper states.
    // Each repeat has found a lower index than the one before, so the loop ends at 0 at the
    // latest.
    do {
        current = FirstLostTarget(rules);
        if (AlignTargetCells(rules)) Reground(rules, cascade);
    } while (FirstLostTarget(rules) != current);
}

}  // namespace

void PlaceTarget(const RulesContext& rules, int targetIndex) {
    HexaScript* cell = LocatedTargetCell(rules, targetIndex);
    if (!cell) return;
    const Game& game = rules.puzzle.game;
    const std::optional<int> value = game.t[targetIndex].value;
    if (rules.host.GameMode() != GameModeType::Vozerirov) {
        cell->SetValue(value);
        cell->MyState = value ? HexaState::Target : HexaState::TargetMutable;
    } else if (targetIndex == 0) {
        OpenTarget(*cell);
    } else {
        // A later target without a required value is shown empty.
        cell->SetValue(game.HasRequiredTargetValue(targetIndex) ? value : std::nullopt);
        cell->MyState = HexaState::FutureTarget;
    }
    cell->IsGrounded = false;
}

bool CanAdvanceTarget(const RulesContext& rules) {
    const auto& [game, current, showSolutionMode] = rules.puzzle;
    if (rules.host.GameMode() != GameModeType::Vozerirov || game.IsAllValueOnlyTargets()) return false;
    // The last target is never passed: with 3 targets the index stays at 2 even when all are
    // reached.
    return current < game.TargetCount() - 1 && HasValidSolutionOnField(rules.field, game, current);
}

// Call it only after CanAdvanceTarget has agreed: the target's cell is used without a null check,
// and the index goes up without a bound.
void PromoteCurrentTargetAndAdvance(const RulesContext& rules) {
    int& current = rules.puzzle.currentTargetIndex;
    MarkAchieved(*GetTargetCell(rules.field, rules.puzzle.game, current));
    ++current;
    if (HexaScript* next = LocatedTargetCell(rules, current)) OpenTarget(*next);
}

void SettleTargets(const RulesContext& rules, BoardChange change) {
    const Puzzle& puzzle = rules.puzzle;
    if (puzzle.game.IsAllValueOnlyTargets()) {
        SyncValueOnlyTargetProgressFromField(rules, change);
        return;
    }
    // Only the player goes through the targets one by one; the editor and a shown solution have them all in view.
    if (rules.host.GameMode() != GameModeType::Vozerirov || puzzle.showSolutionMode) return;

    // A replay must not erase values, so it grounds the board without the cascade.
    const Cascade cascade = change == BoardChange::Replay ? Cascade::Skip : Cascade::Run;
    const int previous = puzzle.currentTargetIndex;
    ReturnToFirstLostTarget(rules, cascade);
    while (CanAdvanceTarget(rules)) {
        const HexaScript& reached = *GetTargetCell(rules.field, puzzle.game, puzzle.currentTargetIndex);
        PromoteCurrentTargetAndAdvance(rules);
        // Needed before the loop tests the next target, as the mark just set can ground lines
        // through that one.
        Reground(rules, cascade);
        if (change != BoardChange::Move) continue;
        rules.host.OnIntermediateTargetReached(CalculatePathOfTargetCell(rules.field, reached));
    }
    // Compared with the index at the start, so falling back and advancing to the same target
    // within one call is not reported.
    if (puzzle.currentTargetIndex != previous) rules.host.OnTargetsChanged();
}

}  // namespace vintaro
