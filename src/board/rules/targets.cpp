/*
 * Answers where a target lies and whether it is met, from the values and lines of the field,
 * without changing a cell. GetTargetCell finds the cell, by position or by searching for a
 * confirmed value, and CellHasValidFibImplication decides whether the grounded lines bear a value
 * out. The checks for one target and for the whole game build on these two. IsTargetReady instead
 * looks at an empty cell and asks what its lines would force.
 */
#include "board/rules/targets.h"

#include <algorithm>
#include <utility>

namespace vintaro {
namespace {

/// The number that a later target shows is its task, not an entry.
std::optional<int> EnteredValue(const HexaScript& cell) {
    return cell.MyState == HexaState::FutureTarget ? std::nullopt : cell.GetValue();
}

// Empty when any value will do. Callers then put the value at hand in its place, so that their
// comparison holds.
std::optional<int> RequiredValue(const Game& game, int targetIndex) {
    return game.HasRequiredTargetValue(targetIndex) ? game.t[targetIndex].value : std::nullopt;
}

bool HoldsAsPlayersValue(const HexaScript& cell, int value) {
    return cell.MyState != HexaState::Source && EnteredValue(cell) == value;
}

// Lines that are not grounded have no say. If one grounded line holds for 8 and another does not,
// 8 fails; without a grounded line it fails too, as nothing confirms it.
bool CellHasValidFibImplication(const HexaScript& cell, int value) {
    if (!cell.Field().Numbers().IsAllowedCellValue(value)) return false;
    bool confirmed = false;
    for (const HexaPair& pair : cell.Pairs()) {
        if (!pair.IsAssociated() || !pair.IsGrounded()) continue;
        if (!pair.AssociatedEquationHolds(value)) return false;
        confirmed = true;
    }
    return confirmed;
}

const HexaScript* FindValueOnlyWinningCell(const FieldScript& field, int value) {
    for (const HexaScript& cell : field.Cells()) {
        if (HoldsAsPlayersValue(cell, value) && CellHasValidFibImplication(cell, value)) return &cell;
    }
    return nullptr;
}

/// The allowed value that all lines through the cell agree on, provided that one of them is grounded.
std::optional<int> ForcedValue(const HexaScript& cell) {
    // Lines that are not grounded count here as well, and one without an allowed value rules out
    // an answer. Two lines giving 8 force 8 if either is grounded; 8 and 5 force nothing.
    std::optional<int> forced;
    bool reachable = false;
    for (const HexaPair& pair : cell.Pairs()) {
        if (!pair.IsAssociated()) continue;
        const std::optional<int> value = pair.GetAssociatedValue();
        if (!value || !cell.Field().Numbers().IsAllowedCellValue(*value)) return std::nullopt;
        if (forced && forced != value) return std::nullopt;
        forced = value;
        reachable = reachable || pair.IsGrounded();
    }
    return reachable ? forced : std::nullopt;
}

}  // namespace

const HexaScript* GetTargetCell(const FieldScript& field, const Game& game, int targetIndex) {
    // The index must not be negative; one past the end gives null.
    if (targetIndex >= game.TargetCount()) return nullptr;
    if (const std::optional<CellIndex>& position = game.t[targetIndex].position) return field.GetObj(*position);
    const std::optional<int> value = RequiredValue(game, targetIndex);
    return value ? FindValueOnlyWinningCell(field, *value) : nullptr;
}

HexaScript* GetTargetCell(FieldScript& field, const Game& game, int targetIndex) {
    // The const view selects the other overload. Without it this function would call itself
    // forever.
    const HexaScript* cell = GetTargetCell(std::as_const(field), game, targetIndex);
    return cell ? field.GetObj(cell->Index()) : nullptr;
}

std::vector<CellIndex> GetAllTargetCells(const FieldScript& field, const Game& game) {
    std::vector<CellIndex> cells;
    for (int target = 0; target < game.TargetCount(); ++target) {
        const HexaScript* cell = GetTargetCell(field, game, target);
        // Two value-only targets with the same value lead to the same cell, which is listed once.
        if (cell && std::ranges::find(cells, cell->Index()) == cells.end()) cells.push_back(cell->Index());
    }
    return cells;
}

bool IsLocatedTargetCell(const Game& game, const HexaScript& cell) {
    // A target without a position equals no cell, so value-only targets never match.
    return std::ranges::any_of(game.t, [&](const GameTarget& target) { return target.position == cell.Index(); });
}

bool HasValidSolutionOnField(const FieldScript& field, const Game& game, int targetIndex) {
    const HexaScript* cell = GetTargetCell(field, game, targetIndex);
    const std::optional<int> value = cell ? EnteredValue(*cell) : std::nullopt;
    if (!value || RequiredValue(game, targetIndex).value_or(*value) != *value) return false;
    return CellHasValidFibImplication(*cell, *value);
}

bool HasCompleteSolutionOnField(const FieldScript& field, const Game& game) {
    for (int target = 0; target < game.TargetCount(); ++target) {
        if (!HasValidSolutionOnField(field, game, target)) return false;
    }
    // A game without targets passes the loop untested, so the answer then rests on this call.
    return game.TargetExists();
}

int FirstMissingValueOnlyTargetIndex(const FieldScript& field, const Game& game) {
    for (int target = 0; target < game.TargetCount(); ++target) {
        const std::optional<int> value = RequiredValue(game, target);
        // A target that requires no value cannot be missing and is passed over.
        if (!value) continue;
        const auto holdsIt = [wanted = *value](const HexaScript& cell) { return HoldsAsPlayersValue(cell, wanted); };
        if (std::ranges::none_of(field.Cells(), holdsIt)) return target;
    }
    // Gives 2 for three targets, and 0 rather than -1 for none.
    return std::max(0, game.TargetCount() - 1);
}

bool IsTargetReady(const FieldScript& field, const Game& game, int targetIndex) {
    const HexaScript* cell = game.HasTargetLocation(targetIndex) ? GetTargetCell(field, game, targetIndex) : nullptr;
    if (!cell || !cell->Text().empty() || cell->IsStrictConstructionLocked) return false;
    const std::optional<int> forced = cell->IsOpenWritableTargetCell() ? ForcedValue(*cell) : std::nullopt;
    // If the lines force 8 but the target requires 13, it is not ready.
    return forced && RequiredValue(game, targetIndex).value_or(*forced) == *forced;
}

}  // namespace vintaro
