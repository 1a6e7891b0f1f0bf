#include "board/rules/solution_check.h"

#include <algorithm>
#include <stdexcept>

#include "board/rules/game_logic.h"
#include "board/rules/targets.h"

namespace vintaro {
namespace {

/// A player whom nobody watches.
class SilentHost final : public RulesHost {
public:
    GameModeType GameMode() const override { return GameModeType::Vozerirov; }
    bool IsGameOver() const override { return false; }
    bool IsFrozen() const override { return false; }
    void FocusCell(CellIndex /*cell*/) override {}
    void OnMoveOutcome(MoveSoundOutcome /*outcome*/) override {}
    void OnGamePlaced() override {}
    void OnTargetsChanged() override {}
    void OnIntermediateTargetReached(const SolutionPath& /*path*/) override {}
    void OnGameWon(const GameWin& /*win*/) override {}
};

bool StandsWithoutError(const FieldScript& field, const CellValue& entry) {
    const HexaScript* cell = field.GetObj(entry.Index());
    return cell && cell->GetValue() == entry.value && cell->MyState != HexaState::Error;
}

}  // namespace

std::optional<int> CheckSolution(const Game& task, const CellList& solution) {
    const BoardSettings settings;
    FieldScript field(FieldType::PlayField, settings);
    field.Init(task.LogicKind());
    GameEventContainer history(field);
    SilentHost host;
    GameLogic logic(field, history, host);
    // The targets are left off the board, since a solution does not tell in which order they were reached: once all
    // stand, an earlier one may well rest on a later one.
    Game sourcesOnly = task;
    sourcesOnly.t.clear();
    try {
        logic.SetGame(sourcesOnly);
        logic.ApplyStateCellsToPlayField(solution);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }

    const auto stands = [&](const CellValue& entry) { return StandsWithoutError(field, entry); };
    if (!HasCompleteSolutionOnField(field, task) || !std::ranges::all_of(solution, stands)) return std::nullopt;
    const HexaScript& lastTarget = *GetTargetCell(field, task, task.TargetCount() - 1);
    return CalculatePathOfTargetCell(field, lastTarget).complexity;
}

}  // namespace vintaro
