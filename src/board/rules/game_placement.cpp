#include "board/rules/game_placement.h"

#include <algorithm>

#include "board/grid/cell_grid.h"
#include "board/rules/board_audit.h"
#include "board/rules/target_progress.h"
#include "board/rules/targets.h"

namespace vintaro {
namespace {

bool SourcesImplyAnyCell(const FieldScript& field) {
    const auto isSourcePair = [](const HexaPair& pair) {
        return pair.as1->MyState == HexaState::Source && pair.as2->MyState == HexaState::Source && pair.ImpliesCells();
    };
    return std::ranges::any_of(field.Cells(),
                               [&](const HexaScript& cell) { return std::ranges::any_of(cell.Pairs(), isSourcePair); });
}

void WriteEditableCell(const RulesContext& rules, const CellValue& entry) {
    HexaScript* cell = rules.field.GetObj(entry.Index());
    if (!cell) return;
    // Where targets require no value, the number that one shows in the editor is part of the solution.
    if (cell->MyState == HexaState::Target && !rules.puzzle.game.HasRequiredTargetValue()) {
        cell->MyState = HexaState::TargetMutable;
    }
    if (cell->IsEditable()) cell->SetValue(entry.value);
}

void ClearPlayersCells(const RulesContext& rules) {
    for (HexaScript& cell : rules.field.Cells()) {
        const bool metValueOnlyTarget =
            cell.MyState == HexaState::TargetAchieved && !IsLocatedTargetCell(rules.puzzle.game, cell);
        if (cell.IsSet() || metValueOnlyTarget) EraseCell(cell);
    }
}

void WriteShownCell(FieldScript& field, const CellValue& entry) {
    HexaScript* cell = field.GetObj(entry.Index());
    if (!cell || cell->MyState == HexaState::Source || cell->MyState == HexaState::Target) return;
    cell->SetValue(entry.value);
    cell->MyState = IsAnyTargetState(cell->MyState) ? HexaState::Target : HexaState::Set;
}

void RevealLocatedTargets(const RulesContext& rules) {
    const Game& game = rules.puzzle.game;
    for (int target = 0; target < game.TargetCount(); ++target) {
        HexaScript* cell = game.HasTargetLocation(target) ? GetTargetCell(rules.field, game, target) : nullptr;
        const std::optional<int> value = game.TryGetKnownTargetValue(target);
        if (!cell || !value || cell->MyState == HexaState::Source) continue;
        cell->SetValue(value);
        cell->MyState = HexaState::Target;
    }
}

}  // namespace

std::optional<CellIndex> FindCellOffBoard(const Game& game) {
    const GameLogicKind kind = game.LogicKind();
    // The size in which every play field is built.
    const CellGrid board(GameLogicKindInfo::ShapeOf(kind), GameLogicKindInfo::ColumnCount,
                         GameLogicKindInfo::HalfRowCount(kind));
    for (const CellValue& source : game.s) {
        if (!board.IndexExists(source.Index())) return source.Index();
    }
    for (const GameTarget& target : game.t) {
        if (target.position && !board.IndexExists(*target.position)) return target.position;
    }
    return std::nullopt;
}

void PlaceTask(const RulesContext& rules) {
    const Game& game = rules.puzzle.game;
    for (int target = 0; target < game.TargetCount(); ++target) {
        // The bars will show this value even where no cell does, so a game that cannot be shown is refused here.
        const std::optional<int> value = game.t[target].value;
        if (value && game.HasRequiredTargetValue(target)) game.FormatValue(*value);
        PlaceTarget(rules, target);
    }
    for (const CellValue& source : game.s) {
        if (HexaScript* cell = rules.field.GetObj(source.Index())) {
            cell->SetValue(source.value);
            cell->MyState = HexaState::Source;
        }
    }
    // Without a line to start from, the locks would close the whole board before the first move.
    if (rules.host.IsFrozen() || !SourcesImplyAnyCell(rules.field)) return;
    Reground(rules, Cascade::Run);
    SettleTargets(rules, BoardChange::Setup);
}

void PlaceEditableCells(const RulesContext& rules, const CellList& cells) {
    // Each round opens one more target to take its value. No cascade may run before the last, or it would erase
    // everything that is built on a target still closed.
    while (true) {
        for (const CellValue& entry : cells) WriteEditableCell(rules, entry);
        AuditFilledCells(rules.field, cells);
        SetGroundedFlagGlobally(rules);
        if (!CanAdvanceTarget(rules)) break;
        PromoteCurrentTargetAndAdvance(rules);
    }
    ApplyPlayFieldTreatments(rules, Cascade::Run);
    SettleTargets(rules, BoardChange::Setup);
    rules.host.OnTargetsChanged();
}

void ShowSolution(const RulesContext& rules, const CellList& solution) {
    Puzzle& puzzle = rules.puzzle;
    puzzle.showSolutionMode = true;
    ClearPlayersCells(rules);
    RevealLocatedTargets(rules);
    for (const CellValue& entry : solution) WriteShownCell(rules.field, entry);
    Reground(rules, Cascade::Skip);
    SettleTargets(rules, BoardChange::Replay);

    if (!puzzle.game.HasTargetLocation()) {
        HexaScript* winner = GetTargetCell(rules.field, puzzle.game, puzzle.currentTargetIndex);
        if (winner && winner->MyState != HexaState::Source) winner->MyState = HexaState::Target;
    }
    for (HexaScript& cell : rules.field.Cells()) cell.IsStrictConstructionLocked = true;
    rules.host.OnTargetsChanged();
}

}  // namespace vintaro
