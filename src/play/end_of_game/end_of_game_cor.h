// Lights up the chain of cells that led to a target, one cell at a time and in one colour after another. When the whole
// game is solved, the targets blink too and a firework goes up.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/standard_routine.h"
#include "board/rules/rules_host.h"

namespace vintaro {

class FieldScript;
class Firework;

/// Must be stopped before the field gets new cells.
class EndOfGameCOR final : public AStandardRoutine {
public:
    /// Goes on for `lifeTimeSeconds`.
    EndOfGameCOR(RoutineHost& host, FieldScript& field, const GameWin& win, Firework& firework, float lifeTimeSeconds);
    /// For a target that is not the last: a few passes over its path.
    EndOfGameCOR(RoutineHost& host, FieldScript& field, const SolutionPath& path);

    /// Restores the board at once.
    void Stop() override;

private:
    Routine<> Run() override;
    std::string_view TypeName() const override { return "EndOfGameCOR"; }

    void Paint(int step);
    void ShowBlinkTargets(bool shown);
    void DoRestoreVisuals();

    FieldScript& field_;
    CellIndex target_;
    /// Without the targets.
    std::vector<CellIndex> path_;
    std::vector<CellIndex> blinkTargets_;
    Firework* firework_ = nullptr;
    std::optional<int> stepCount_;
    bool isRestored_ = false;
};

}  // namespace vintaro
