/*
 * Narrows the player's value ranges to what a number system can hold. Minimums are raised to the
 * lowest usable value, and each maximum is then lifted to its minimum if it fell below, so a range
 * contains at least one number.
 */
#include "board/rules/board_settings.h"

#include <algorithm>

namespace vintaro {
namespace {

// The stricter of the sign rule and the notation's minimum wins: a setting of 0 becomes 1 for
// positive numbers.
int RaisedToLowestValue(int value, const NumberSystem& numbers) {
    if (numbers.SignMode() == NumberSignMode::PositiveOnly) value = std::max(value, 1);
    if (numbers.SignMode() == NumberSignMode::NonNegative) value = std::max(value, 0);
    return std::max(value, numbers.Representation().MinValue);
}

}  // namespace

int BoardSettings::EffectiveMinSourceValue(const NumberSystem& numbers) const {
    return RaisedToLowestValue(MinSourceValue, numbers);
}

int BoardSettings::EffectiveMaxSourceValue(const NumberSystem& numbers) const {
    // At least 1, because only one source of a game may be 0.
    const int highest = std::clamp(MaxSourceValue, 1, numbers.Representation().MaxValue);
    // Reversed settings collapse to the minimum: 5 to 3 becomes 5 to 5.
    return std::max(highest, EffectiveMinSourceValue(numbers));
}

int BoardSettings::EffectiveMinTargetValue(const NumberSystem& numbers) const {
    return RaisedToLowestValue(MinTargetValue, numbers);
}

int BoardSettings::EffectiveMaxTargetValue(const NumberSystem& numbers) const {
    // Unlike for sources there is no floor of 1, so 0 can be the highest target.
    return std::max(std::min(MaxTargetValue, numbers.Representation().MaxValue), EffectiveMinTargetValue(numbers));
}

bool BoardSettings::IsAllowedGeneratedTargetValue(const NumberSystem& numbers, int value) const {
    if (!numbers.IsAllowedCellValue(value)) return false;
    if (numbers.Set().IsFinite()) return true;
    return value >= EffectiveMinTargetValue(numbers) && value <= EffectiveMaxTargetValue(numbers);
}

}  // namespace vintaro
