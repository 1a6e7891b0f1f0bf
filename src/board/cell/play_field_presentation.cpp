/*
 * Turns a cell's state and the board settings into input permission, colours and markers. The
 * functions are pure and keep nothing, so a changed setting takes effect at the next call. Locks
 * and closed conflicts matter on the play field only.
 */
#include "board/cell/play_field_presentation.h"

namespace vintaro::PlayFieldPresentation {
namespace {

bool LocksApply(const BoardSettings& settings) {
    return settings.BaselessCellTreatment == BaselessCellTreatment::Disable;
}

bool ConflictsAreClosed(const BoardSettings& settings) {
    return settings.ContradictingCellTreatment == ContradictingCellTreatment::Disable;
}

}  // namespace

bool IsReadOnly(HexaState state, const BoardSettings& settings, FieldType field, bool isStrictConstructionLocked) {
    if (IsFixedState(state)) return true;
    // A conflict is settled here, so a strict construction lock has no say in it.
    if (state == HexaState::Conflict) return field != FieldType::PlayField || ConflictsAreClosed(settings);
    return field == FieldType::PlayField && isStrictConstructionLocked && LocksApply(settings);
}

HexaState VisualStateForColors(HexaState state, const BoardSettings& settings, FieldType field,
                               bool isStrictConstructionLocked) {
    if (state == HexaState::Source || IsAnyTargetState(state) || field != FieldType::PlayField) return state;

    const bool highlight = settings.HighlightDisabledCells;
    if (state == HexaState::Disabled || (isStrictConstructionLocked && LocksApply(settings))) {
        // The lock comes before the conflict test: a locked cell in Conflict shows as Disabled
        // with highlighting on and as None with it off.
        return highlight ? HexaState::Disabled : HexaState::None;
    }
    // Conflict colours appear only when conflicts are both highlighted and closed to input; an
    // open one looks like an ordinary empty cell.
    if (state == HexaState::Conflict && !(highlight && ConflictsAreClosed(settings))) return HexaState::None;
    return state;
}

HexaState UngroundedFilledState(const BoardSettings& settings, GameModeType mode) {
    // Outside play-like modes the cell stays SetAndUngrounded, whatever the setting says.
    const bool isError = IsPlayLikeMode(mode) && settings.BaselessCellTreatment == BaselessCellTreatment::Error;
    return isError ? HexaState::Error : HexaState::SetAndUngrounded;
}

bool ShouldShowTargetBullseye(HexaState state, FieldType field, GameModeType mode) {
    return mode == GameModeType::Vozerirov && field == FieldType::PlayField &&
           (state == HexaState::Target || state == HexaState::TargetMutable);
}

}  // namespace vintaro::PlayFieldPresentation
