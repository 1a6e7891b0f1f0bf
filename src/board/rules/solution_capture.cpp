#include "board/rules/solution_capture.h"

#include "board/rules/solution_path.h"
#include "board/rules/targets.h"

namespace vintaro {
namespace {

void AppendCell(CellList& cells, const HexaScript& cell) {
    if (const std::optional<int> value = cell.GetValue()) cells.push_back({cell.X(), cell.Y(), *value});
}

}  // namespace

std::optional<CellList> CaptureSolution(const FieldScript& field, const Game& game) {
    if (!HasCompleteSolutionOnField(field, game)) return std::nullopt;
    CellList solution;
    CellSet taken;
    for (const CellIndex target : GetAllTargetCells(field, game)) {
        for (const CellIndex index : CalculatePathOfTargetCell(field, *field.GetObj(target)).cells) {
            const HexaScript& cell = *field.GetObj(index);
            if (!taken[cell.Ordinal()]) AppendCell(solution, cell);
            taken.set(cell.Ordinal());
        }
    }
    return solution;
}

CellList CaptureState(const FieldScript& field, const Game& game) {
    CellList state;
    for (const HexaScript& cell : field.Cells()) {
        const bool belongsToTask = cell.MyState == HexaState::Source || cell.MyState == HexaState::FutureTarget ||
                                   (cell.MyState == HexaState::Target && game.HasRequiredTargetValue());
        if (!belongsToTask) AppendCell(state, cell);
    }
    return state;
}

}  // namespace vintaro
