/*
 * Copies the editor's marks from the board into the game record and clears what a change of
 * targeting mode makes meaningless. Sources are rebuilt from nothing, whereas targets are merged
 * with the former list, because their order is the order of play. In value-only mode the board has
 * no say in the targets.
 */
#include "board/rules/editor_sync.h"

#include <algorithm>
#include <utility>

namespace vintaro {
namespace {

TargetList MergeTargetsPreservingOrder(const TargetList& previous, TargetList collected) {
    std::ranges::sort(collected, {}, [&](const GameTarget& target) {
        const auto formerPlace = std::ranges::find(previous, target.position, &GameTarget::position);
        // Targets that are new all get the end of `previous` as their place, so they sort last and
        // among themselves by position. With A, B before and B, C, A collected, the result is A,
        // B, C.
        return std::pair(formerPlace, target.position);
    });
    return collected;
}

void ClearAllTargetCells(FieldScript& field) {
    for (HexaScript& cell : field.Cells()) {
        if (!IsAnyTargetState(cell.MyState)) continue;
        cell.MyState = cell.Text().empty() ? HexaState::None : HexaState::Set;
        cell.IsGrounded = false;
    }
}

}  // namespace

void SyncGameFromField(const FieldScript& field, Game& game) {
    TargetList located;
    game.s.clear();
    for (const HexaScript& cell : field.Cells()) {
        const std::optional<int> value = cell.GetValue();
        if (cell.MyState == HexaState::Source && value) game.s.push_back({cell.X(), cell.Y(), *value});
        // The value may be missing here, which leaves a target with a position alone.
        if (IsAnyTargetState(cell.MyState)) located.push_back({cell.Index(), value});
    }
    if (game.tm != TargetingMode::ValueOnly) {
        game.t = MergeTargetsPreservingOrder(game.t, located);
    } else if (!game.IsAllValueOnlyTargets()) {
        game.t.clear();
    }
    game.StripSolution();
    game.SetLogic(field.Kind());
}

void ChangeTargetingMode(FieldScript& field, Game& game, TargetingMode mode) {
    // Must be read before `tm` is overwritten below.
    const bool wasValueOnly = game.tm == TargetingMode::ValueOnly;
    const bool isValueOnly = mode == TargetingMode::ValueOnly;
    game.tm = mode;
    if (isValueOnly) ClearAllTargetCells(field);
    // Targets that already have the shape of the new mode survive, and so does the solution.
    if (isValueOnly != wasValueOnly && isValueOnly != game.IsAllValueOnlyTargets()) {
        game.t.clear();
        game.StripSolution();
    }
}

}  // namespace vintaro
