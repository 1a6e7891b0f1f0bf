/*
 * Runs in steps: each one tints a cell of the path, sets whether the blinking targets show, and
 * waits. A win goes on until its lifetime is over, and a single path until its counted steps are
 * done. Both a natural end and Stop() lead to DoRestoreVisuals(), which takes effect once.
 */
#include "play/end_of_game/end_of_game_cor.h"

#include <utility>

#include "board/cell/field_script.h"
#include "play/end_of_game/firework.h"
#include "settings/game_settings.h"

namespace vintaro {

namespace {

constexpr int kTargetReachedPasses = 3;
constexpr int kStepsPerBlink = 3;
constexpr float kNoTimeLimit = -1;

}  // namespace

EndOfGameCOR::EndOfGameCOR(RoutineHost& host, FieldScript& field, const GameWin& win, Firework& firework,
                           float lifeTimeSeconds)
    : field_(field),
      target_(win.path.target),
      path_(win.path.cells),
      blinkTargets_(win.targetCells),
      firework_(&firework) {
    InitBase(host, {}, {}, lifeTimeSeconds);
    blinkTargets_.push_back(target_);
    for (const CellIndex target : blinkTargets_) std::erase(path_, target);
}

EndOfGameCOR::EndOfGameCOR(RoutineHost& host, FieldScript& field, const SolutionPath& path)
    : field_(field), target_(path.target), path_(path.cells) {
    InitBase(host, {}, {}, kNoTimeLimit);
    std::erase(path_, target_);
    // Counted after the target is erased: four remaining cells give 12 steps. An empty path gives
    // 0, and Run() then leaves its loop in the first step.
    stepCount_ = kTargetReachedPasses * static_cast<int>(path_.size());
}

void EndOfGameCOR::Stop() {
    AStandardRoutine::Stop();
    DoRestoreVisuals();
}

Routine<> EndOfGameCOR::Run() {
    if (firework_ != nullptr) firework_->Show(target_);
    for (int step = 0; !CheckTimeIsOver(); ++step) {
        Paint(step);
        if (stepCount_ && step + 1 >= *stepCount_) break;
        // Hidden in steps 0 to 2, shown in steps 3 to 5, hidden again from step 6.
        ShowBlinkTargets(step / kStepsPerBlink % 2 == 1);
        co_await WaitSeconds(GameSettings::Standard().EndOfGameBlinkPeriodSeconds);
    }
    DoRestoreVisuals();
}

// The colour changes with each full pass: with four cells, step 9 tints the second cell in the
// third colour, if there are that many. Without cells the division below would be by zero.
void EndOfGameCOR::Paint(int step) {
    if (path_.empty()) return;
    const auto& colors = GameSettings::Standard().EndOfGameChangingColorList;
    const size_t pass = step / path_.size();
    field_.GetObj(path_[step % path_.size()])->TemporaryColor = colors[pass % colors.size()];
}

void EndOfGameCOR::ShowBlinkTargets(bool shown) {
    for (const CellIndex target : blinkTargets_) field_.GetObj(target)->IsVisible = shown;
}

// Only once: by the time a stopped routine takes its last step, the board may belong to the next game.
void EndOfGameCOR::DoRestoreVisuals() {
    if (std::exchange(isRestored_, true)) return;
    for (const CellIndex cell : path_) field_.GetObj(cell)->TemporaryColor.reset();
    ShowBlinkTargets(true);
    if (firework_ != nullptr) firework_->Hide();
}

}  // namespace vintaro
