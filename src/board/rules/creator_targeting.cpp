/*
 * Derives the targeting mode of a game from the parts its targets carry, maps modes to labels and
 * menu entries, and converts the typed list of values to targets and back. Parsing takes the
 * numbers from its caller, while formatting uses those of the game itself.
 */
#include "board/rules/creator_targeting.h"

#include <algorithm>

#include "base/text.h"
#include "board/numbers/digits.h"
#include "localization/hex_localization.h"

namespace vintaro::CreatorTargeting {

TargetingMode Resolve(const Game& game) {
    return game.tm != TargetingMode::ValueAndPosition ? game.tm : InferFromTargets(game.t);
}

TargetingMode InferFromTargets(const TargetList& targets) {
    const bool anyPosition = std::ranges::any_of(targets, [](const GameTarget& target) { return !!target.position; });
    const bool anyValue = std::ranges::any_of(targets, [](const GameTarget& target) { return !!target.value; });
    // Equal flags mean either that both parts occur somewhere, even in different targets, or that
    // the list is empty. Neither case points to a narrower mode.
    if (anyPosition == anyValue) return TargetingMode::ValueAndPosition;
    return anyValue ? TargetingMode::ValueOnly : TargetingMode::PositionOnly;
}

std::string LabelOf(TargetingMode mode) {
    if (mode == TargetingMode::ValueOnly) return HexLocalization::Get("creator.targeting_mode.value_only");
    if (mode == TargetingMode::PositionOnly) return HexLocalization::Get("creator.targeting_mode.position_only");
    return HexLocalization::Get("creator.targeting_mode.value_and_position");
}

// Goes through `DropdownIndexOf`, so the order of the menu is defined in one place. An index that
// matches neither narrower mode, such as a negative one, gives `ValueAndPosition`.
TargetingMode ModeFromDropdownIndex(int index) {
    for (const TargetingMode mode : {TargetingMode::PositionOnly, TargetingMode::ValueOnly}) {
        if (index == DropdownIndexOf(mode)) return mode;
    }
    return TargetingMode::ValueAndPosition;
}

std::vector<int> ParseCommaSeparatedValues(std::string_view text, const NumberSystem& numbers) {
    // In a finite set a digit beyond the modulus belongs to its token, so that "19" is not read as 1 in Z7.
    const int radix = numbers.Set().IsFinite() ? numbers.Set().ComponentPackRadix() : numbers.Representation().Radix;
    std::vector<int> values;
    for (size_t start = 0; start < text.size();) {
        // A minus counts only at the start of a token, so in decimal "1-2" is read as 1 and -2.
        size_t end = text[start] == '-' ? start + 1 : start;
        while (end < text.size() && Digits::Value(text[end], radix)) ++end;
        if (const std::optional<int> value = numbers.TryParse(text.substr(start, end - start)))
            values.push_back(*value);
        // At a separator `end` has not moved, and without the extra step the loop would never
        // finish. In "3,-5" the comma at 1 leaves `end` at 1, and `start` goes on to 2.
        start = std::max(end, start + 1);
    }
    return values;
}

TargetList ToValueOnlyTargets(const std::vector<int>& values) {
    TargetList targets;
    for (const int value : values) targets.push_back({std::nullopt, value});
    return targets;
}

std::string FormatCommaSeparatedValues(const Game& game) {
    const NumberSystem numbers = game.Numbers();
    std::vector<std::string> texts;
    for (const GameTarget& target : game.t) {
        // Located targets are left out even if they have a value, since the board shows them.
        if (!target.position && target.value) texts.push_back(numbers.Format(*target.value));
    }
    return Join(texts, ",");
}

}  // namespace vintaro::CreatorTargeting
