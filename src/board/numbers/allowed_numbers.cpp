/*
 * Translates between number set codes, sign modes and names for display. Most questions are
 * answered by parsing the code anew and reading the resulting description, so nothing is cached
 * and the parser decides what counts as valid. Text that does not parse raises no error here: each
 * function has its own fallback.
 */
#include "board/numbers/allowed_numbers.h"

#include "base/text.h"
#include "localization/hex_localization.h"

namespace vintaro::AllowedNumbers {
namespace {

std::string NameKeyOf(NumberSignMode mode) {
    if (mode == NumberSignMode::PositiveOnly) return "settings.number_sign.positive_only";
    if (mode == NumberSignMode::NonNegative) return "settings.number_sign.non_negative";
    return "settings.number_sign.all_integers";
}

}  // namespace

std::optional<std::string> TryGet(std::string_view code) {
    const std::optional<NumberSetSpec> set = NumberSet::TryParse(code);
    // Returns the spelling held by the parsed set, not the caller's text.
    return set ? std::optional(set->Code) : std::nullopt;
}

bool IsAllIntegersCode(std::string_view code) {
    return NormalizeCode(code) == "Z";
}

bool IsFiniteGroupCode(std::string_view code) {
    const std::optional<NumberSetSpec> set = NumberSet::TryParse(code);
    return set && set->IsFinite();
}

std::optional<std::string> DisplayNameKey(std::string_view code) {
    const std::optional<NumberSetSpec> set = NumberSet::TryParse(NormalizeCode(code));
    // Finite sets give no key, because their names are built from numbers or parts.
    return set && !set->IsFinite() ? std::optional(NameKeyOf(set->SignMode)) : std::nullopt;
}

std::string FormatDisplayName(std::string_view code) {
    const std::optional<NumberSetSpec> set = NumberSet::TryParse(code);
    // An unknown code is shown as it was passed in.
    if (!set) return std::string(code);
    switch (set->Kind) {
        case NumberSetKind::Integers:
            return HexLocalization::Get(NameKeyOf(set->SignMode));
        case NumberSetKind::Cyclic:
            return HexLocalization::Format("game.number_set.cyclic", {{"n", set->Moduli.front()}});
        case NumberSetKind::Permutation:
            return HexLocalization::Format("game.number_set.permutation", {{"n", set->PermDegree}});
        case NumberSetKind::DirectSum:
            // Direct sums have no text of their own; their code is shown with spaces around each
            // plus sign.
            break;
    }
    return ReplaceAll(set->Code, "+", " + ");
}

NumberSignMode ToNumberSignMode(std::string_view code) {
    const std::optional<NumberSetSpec> set = NumberSet::TryParse(code);
    // A code that does not parse counts as non-negative.
    return set ? set->SignMode : NumberSignMode::NonNegative;
}

std::string FromNumberSignMode(NumberSignMode mode) {
    if (mode == NumberSignMode::PositiveOnly) return "N";
    return mode == NumberSignMode::NonNegative ? "N+0" : "Z";
}

}  // namespace vintaro::AllowedNumbers
