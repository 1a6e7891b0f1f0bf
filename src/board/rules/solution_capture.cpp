/*
 * Reads a board back into cell lists. A solution is gathered target by target in play order, while
 * progress is gathered in one pass over the grid. Both go through `AppendCell`, which passes over
 * cells without a value.
 */
#include "board/rules/solution_capture.h"

#include "board/rules/board_audit.h"
#include "board/rules/solution_path.h"
#include "board/rules/targets.h"

namespace vintaro {
namespace {

void AppendCell(CellList& cells, const HexaScript& cell) {
    if (const std::optional<int> value = cell.GetValue()) cells.push_back({cell.X(), cell.Y(), *value});
}

/// Later targets are closed while this one is played, so its path keeps clear of them if it can.
SolutionPath PathInPlayOrder(const FieldScript& field, const Game& game, int targetIndex) {
    // With three targets and `targetIndex` 0, the positions of targets 1 and 2 are avoided; for
    // the last target the list is empty. An empty path means that the target cannot be derived
    // that way, and then it is calculated again with nothing avoided.
    std::vector<CellIndex> closed;
    for (int later = targetIndex + 1; later < game.TargetCount(); ++later) {
        if (const std::optional<CellIndex>& position = game.t[later].position) closed.push_back(*position);
    }
    const HexaScript& target = *GetTargetCell(field, game, targetIndex);
    const SolutionPath path = CalculatePathOfTargetCell(field, target, closed);
    return path.cells.empty() ? CalculatePathOfTargetCell(field, target) : path;
}

}  // namespace

std::optional<CellList> CaptureSolution(const FieldScript& field, const Game& game) {
    // `PathInPlayOrder` dereferences the target's cell unchecked, so this test has to come first.
    if (!HasCompleteSolutionOnField(field, game)) return std::nullopt;
    CellList solution;
    CellSet taken;
    for (int target = 0; target < game.TargetCount(); ++target) {
        for (const CellIndex index : PathInPlayOrder(field, game, target).cells) {
            const HexaScript& cell = *field.GetObj(index);
            // A cell shared by two paths is kept at its place in the earlier one.
            if (!taken[cell.Ordinal()]) AppendCell(solution, cell);
            taken.set(cell.Ordinal());
        }
    }
    return solution;
}

CellList CaptureState(const FieldScript& field, const Game& game) {
    CellList state;
    CellList doubtful;
    for (const HexaScript& cell : field.Cells()) {
        // A `Target` whose value the game does not require counts as the player's progress and is
        // kept.
        const bool belongsToTask = cell.MyState == HexaState::Source || cell.MyState == HexaState::FutureTarget ||
                                   (cell.MyState == HexaState::Target && game.HasRequiredTargetValue());
        if (belongsToTask) continue;
        AppendCell(cell.MyState == HexaState::Error && FitsSomeLine(cell) ? doubtful : state, cell);
    }
    state.insert(state.end(), doubtful.begin(), doubtful.end());
    return state;
}

}  // namespace vintaro
