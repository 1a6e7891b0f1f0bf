/*
 * Works out which filled cells rest on the given ones and treats the others as the settings
 * demand. `SetGroundedFlagGlobally` gathers candidates, spreads grounding through them and writes
 * flags and states back to the cells. `ApplyPlayFieldTreatments` reads those results, so they must
 * be up to date when it runs. Its cascade erases ungrounded values and grounds the board again
 * after each round, before empty cells are locked.
 */
#include "board/rules/grounding.h"

#include <algorithm>
#include <vector>

namespace vintaro {
namespace {

// Limits the rounds of erasing; values still ungrounded after the last round stay on the board.
constexpr int kMaxCascadePasses = 64;

bool IsImpliedBy(const CellSet& cells, const HexaScript& cell) {
    return std::ranges::any_of(cell.Pairs(), [&](const HexaPair& pair) {
        return cells[pair.as1->Ordinal()] && cells[pair.as2->Ordinal()] && pair.ImpliesCells();
    });
}

/// Values are not compared here: a cell that is no error already agrees with every line through it.
CellSet SpreadGrounding(const FieldScript& field, CellSet candidates) {
    CellSet grounded;
    std::vector<const HexaScript*> frontier;
    const auto ground = [&](const HexaScript& cell) {
        grounded.set(cell.Ordinal());
        candidates.reset(cell.Ordinal());
        frontier.push_back(&cell);
    };
    for (const HexaScript& cell : field.Cells()) {
        if (IsGivenCell(cell)) ground(cell);
    }
    // A cell that fails the test stays a candidate and is tested again when another connected cell
    // is taken from the frontier. A grounded cell is no longer a candidate, so it enters the
    // frontier only once and the loop ends.
    while (!frontier.empty()) {
        const HexaScript* newest = frontier.back();
        frontier.pop_back();
        for (const HexaScript* cell : newest->GetConnectedCells()) {
            if (candidates[cell->Ordinal()] && IsImpliedBy(grounded, *cell)) ground(*cell);
        }
    }
    return grounded;
}

void MarkGrounded(HexaScript& cell) {
    cell.IsGrounded = true;
    if (!cell.IsEditable()) return;
    cell.MyState = cell.IsOpenWritableTargetCell() ? HexaState::TargetMutable : HexaState::SetAndGrounded;
}

void MarkUngrounded(HexaScript& cell, HexaState ungroundedState) {
    cell.IsGrounded = false;
    // An open target keeps `TargetMutable` unless the ungrounded state is `Error`, so its state
    // alone does not show that it is ungrounded. `IsFilledAndUngrounded` therefore reads the flag
    // as well.
    const bool staysTarget = cell.IsOpenWritableTargetCell() && ungroundedState != HexaState::Error;
    cell.MyState = staysTarget ? HexaState::TargetMutable : ungroundedState;
}

bool IsFilledAndUngrounded(const HexaScript& cell) {
    if (!cell.IsSet()) return false;
    return cell.MyState == HexaState::SetAndUngrounded ||
           (cell.MyState == HexaState::TargetMutable && !cell.IsGrounded);
}

/// Erasing a value can resolve a neighbour's error, and that neighbour may then be ungrounded in turn.
void CascadeClearUngroundedFilled(const RulesContext& rules) {
    for (int pass = 0; pass < kMaxCascadePasses; ++pass) {
        std::vector<HexaScript*> ungrounded;
        for (HexaScript& cell : rules.field.Cells()) {
            if (IsFilledAndUngrounded(cell)) ungrounded.push_back(&cell);
        }
        if (ungrounded.empty()) return;
        // The whole round is erased before the first recheck, so that no neighbour is judged by a
        // value that is about to go.
        for (HexaScript* cell : ungrounded) EraseCell(*cell);
        for (HexaScript* cell : ungrounded) cell->CheckStatusAround();
        SetGroundedFlagGlobally(rules);
    }
}

bool IsOutOfReach(const HexaScript& cell) {
    if (!cell.IsEditable() || !cell.Text().empty() || cell.MyState == HexaState::Conflict) return false;
    return std::ranges::none_of(cell.Pairs(),
                                [](const HexaPair& pair) { return pair.IsGrounded() && pair.ImpliesCells(); });
}

}  // namespace

bool IsGivenCell(const HexaScript& cell) {
    return cell.MyState == HexaState::Source || (cell.MyState == HexaState::Target && cell.CountsAsTripleBase());
}

bool NeedsGrounding(const HexaScript& cell) {
    return cell.IsSet() || (cell.MyState == HexaState::TargetAchieved && !cell.Text().empty());
}

void SetGroundedFlagGlobally(const RulesContext& rules) {
    CellSet candidates;
    for (const HexaScript& cell : rules.field.Cells()) {
        // Errors are not candidates: they pass no grounding on, and the last loop leaves their
        // flag and state untouched.
        candidates[cell.Ordinal()] = NeedsGrounding(cell) && cell.MyState != HexaState::Error;
    }
    // The spread works on its own copy, so `candidates` still holds the full set afterwards, and
    // those not in `grounded` are the ungrounded ones.
    const CellSet grounded = SpreadGrounding(rules.field, candidates);
    const HexaState ungroundedState =
        PlayFieldPresentation::UngroundedFilledState(rules.field.Settings(), rules.host.GameMode());
    for (HexaScript& cell : rules.field.Cells()) {
        if (grounded[cell.Ordinal()]) {
            MarkGrounded(cell);
        } else if (candidates[cell.Ordinal()]) {
            MarkUngrounded(cell, ungroundedState);
        }
    }
}

void ApplyPlayFieldTreatments(const RulesContext& rules, Cascade cascade) {
    const bool strict = IsPlayLikeMode(rules.host.GameMode()) &&
                        rules.field.Settings().BaselessCellTreatment == BaselessCellTreatment::Disable;
    if (strict && cascade == Cascade::Run) CascadeClearUngroundedFilled(rules);
    for (HexaScript& cell : rules.field.Cells()) {
        if (cell.Text().empty()) cell.CheckMyStatus();
        // Written for every cell, also when not strict, so that locks from an earlier call are
        // lifted.
        cell.IsStrictConstructionLocked = strict && IsOutOfReach(cell);
    }
}

void Reground(const RulesContext& rules, Cascade cascade) {
    SetGroundedFlagGlobally(rules);
    ApplyPlayFieldTreatments(rules, cascade);
}

// Does not recheck the neighbours, which is why the cascade calls `CheckStatusAround` itself.
void EraseCell(HexaScript& cell) {
    cell.MyState = cell.IsOpenWritableTargetCell() ? HexaState::TargetMutable : HexaState::None;
    cell.SetText("");
    cell.IsGrounded = false;
}

}  // namespace vintaro
