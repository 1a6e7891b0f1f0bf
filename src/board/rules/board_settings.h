// The part of the player's settings that the rules and the generator read.
#pragma once

#include "board/numbers/number_system.h"
#include "board/rules/game_kind.h"

namespace vintaro {

/// What happens to a filled cell that does not follow from the given cells.
enum class BaselessCellTreatment {
    Allow = 0,
    /// Strict construction: the value is erased, and cells that no grounded line leads to are locked.
    Disable = 1,
    Error = 2,
};

/// What happens to an empty cell whose lines contradict each other: it is closed, or any value in it is an error.
enum class ContradictingCellTreatment { Disable = 0, Error = 1 };

struct BoardSettings {
    int MinSourceValue = 0;
    int MaxSourceValue = 7;
    int MinTargetValue = 0;
    int MaxTargetValue = 100;
    /// For generated games.
    vintaro::TargetingMode TargetingMode = vintaro::TargetingMode::ValueAndPosition;
    vintaro::BaselessCellTreatment BaselessCellTreatment = vintaro::BaselessCellTreatment::Disable;
    vintaro::ContradictingCellTreatment ContradictingCellTreatment = vintaro::ContradictingCellTreatment::Error;
    bool HighlightDisabledCells = false;

    // The ranges, narrowed to what the numbers of a game allow. A minimum never exceeds its maximum.
    int EffectiveMinSourceValue(const NumberSystem& numbers) const;
    int EffectiveMaxSourceValue(const NumberSystem& numbers) const;
    int EffectiveMinTargetValue(const NumberSystem& numbers) const;
    int EffectiveMaxTargetValue(const NumberSystem& numbers) const;

    /// Whether a generated game may end on this value. The target range does not apply to finite sets.
    bool IsAllowedGeneratedTargetValue(const NumberSystem& numbers, int value) const;
};

}  // namespace vintaro
