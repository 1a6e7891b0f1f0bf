// The targeting mode of a game, and the editor's controls for it: the mode menu and the list of value-only targets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/rules/game.h"

namespace vintaro::CreatorTargeting {

/// The stored mode, or the one that the targets imply when that is `ValueAndPosition`.
TargetingMode Resolve(const Game& game);
TargetingMode InferFromTargets(const TargetList& targets);

/// In the player's language.
std::string LabelOf(TargetingMode mode);
TargetingMode ModeFromDropdownIndex(int index);
constexpr int DropdownIndexOf(TargetingMode mode) {
    return static_cast<int>(mode);
}
constexpr bool ShouldShowValueInput(TargetingMode mode) {
    return mode == TargetingMode::ValueOnly;
}
constexpr bool ShouldDisableTargetButton(TargetingMode mode) {
    return mode == TargetingMode::ValueOnly;
}

/// Reads every run of digits, with the minus before it; anything else separates. What does not parse is skipped.
std::vector<int> ParseCommaSeparatedValues(std::string_view text, const NumberSystem& numbers);
TargetList ToValueOnlyTargets(const std::vector<int>& values);
/// The value-only targets, such as "b,3".
std::string FormatCommaSeparatedValues(const Game& game);

}  // namespace vintaro::CreatorTargeting
