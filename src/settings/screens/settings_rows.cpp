/*
 * Defines the dropdown rows as constant tables of plain functions that list the options, read the
 * selected index from GameSettings and write a chosen index back. The three functions of a row
 * have to agree on one order, because an index is a position in the list that the options function
 * returns. The list of number representations depends on the current number set; the other lists
 * are fixed. Language, Level and RulesAndSharing give the tables out.
 */
#include "settings/screens/settings_rows.h"

#include <algorithm>

#include "base/text.h"
#include "board/numbers/allowed_numbers.h"

namespace vintaro::SettingsRows {
namespace {

using Options = std::vector<Caption>;

/// 0 for a value that is not listed.
template <typename List, typename Value>
int IndexIn(const List& list, const Value& value) {
    const auto found = std::ranges::find(list, value);
    // With 0 as the fallback the dropdown shows its first option, while the setting keeps its
    // unlisted value until something is chosen.
    return found == list.end() ? 0 : static_cast<int>(found - list.begin());
}

Options LanguageOptions(const GameSettings& /*settings*/) {
    Options options;
    // The order is that of kLanguageCodes, which kLanguage also uses to turn an index into a code
    // and back.
    for (const std::string_view code : kLanguageCodes)
        options.emplace_back(TextKey("settings.lang." + std::string(code)));
    return options;
}

Options LevelOptions(const GameSettings& /*settings*/) {
    Options options;
    // Both limits are included, so option 0 is MinGameLevel. Limits of 1 and 5, for example, would
    // give five options.
    for (int level = GameSettings::MinGameLevel; level <= GameSettings::MaxGameLevel; ++level) {
        options.emplace_back(std::to_string(level));
    }
    return options;
}

std::span<const NumberRepresentationPreference> OfferedRepresentations(const GameSettings& settings) {
    // Static, because the returned span only points at the array and would outlive a local one.
    static constexpr std::array kDecimalOnly{NumberRepresentationPreference::Decimal};
    const std::string set = settings.ResolvedNumberSetCode();
    if (AllowedNumbers::IsFiniteGroupCode(set)) return kDecimalOnly;
    return GameSettings::PreferencesForSignMode(AllowedNumbers::ToNumberSignMode(set));
}

Options RepresentationOptions(const GameSettings& settings) {
    Options options;
    for (const NumberRepresentationPreference preference : OfferedRepresentations(settings)) {
        const std::string code = ToLower(GameSettings::NumberRepresentationCodeOf(preference));
        options.emplace_back(TextKey("settings.number_representation." + code));
    }
    return options;
}

/// A row for an enumeration, whose values are the positions of their texts.
template <auto Member, const auto& OptionKeys>
constexpr Choice EnumChoice(std::string_view name, std::string_view labelKey) {
    // Choice holds plain function pointers, so these lambdas can capture nothing; Member and
    // OptionKeys reach them as template arguments. The enumerators must count from 0 in the order
    // of the keys: picking the third targeting text, value_only, stores the enumerator whose value
    // is 2.
    return {
        name,
        labelKey,
        [](const GameSettings&) {
            Options options;
            for (const char* key : OptionKeys) options.emplace_back(TextKey(key));
            return options;
        },
        [](const GameSettings& settings) { return static_cast<int>(settings.*Member); },
        [](GameSettings& settings, int option) {
            // The type of this member expression is a reference, which has to be stripped to cast
            // the index to the enumeration itself.
            settings.*Member = static_cast<std::remove_reference_t<decltype(settings.*Member)>>(option);
        },
    };
}

// Choosing goes through at, which throws for an index outside the list.
constexpr Choice kLanguage{
    "Language",
    "settings.language",
    LanguageOptions,
    [](const GameSettings& settings) { return IndexIn(kLanguageCodes, settings.LanguageCode); },
    [](GameSettings& settings, int option) { settings.LanguageCode = kLanguageCodes.at(option); },
};

// Index and level differ by MinGameLevel. If that were 1, level 3 would be option 2, and choosing
// option 2 would store 1 + 2 = 3.
constexpr Choice kLevel{
    "GameLevel",
    "settings.game_level",
    LevelOptions,
    [](const GameSettings& settings) { return settings.CurrentGameLevel - GameSettings::MinGameLevel; },
    [](GameSettings& settings, int option) { settings.CurrentGameLevel = GameSettings::MinGameLevel + option; },
};

// Both directions ask for the offered list anew, so an index is valid only for the number set in
// force when the options were listed. After the set changes, options and selection must be read
// again.
constexpr Choice kRepresentation{
    .name = "NumberRepresentation",
    .labelKey = "settings.number_representation",
    .options = RepresentationOptions,
    .selected = [](const GameSettings& s) { return IndexIn(OfferedRepresentations(s), s.NumberRepresentation); },
    .choose = [](GameSettings& s, int option) { s.NumberRepresentation = OfferedRepresentations(s)[option]; },
    .needsIntegers = true,
};

// "Yes" comes first, so true is option 0 and false is option 1, the reverse of the numeric value
// of a bool.
constexpr Choice kHighlighting{
    "HighlightDisabledCells",
    "settings.highlight_disabled_cells",
    [](const GameSettings&) {
        return Options{TextKey("settings.highlight_disabled_cells.yes"),
                       TextKey("settings.highlight_disabled_cells.no")};
    },
    [](const GameSettings& settings) { return settings.HighlightDisabledCells ? 0 : 1; },
    [](GameSettings& settings, int option) { settings.HighlightDisabledCells = option == 0; },
};

// The position of a key is the stored enumerator value, so reordering these lists changes what
// each text selects.
constexpr std::array kTargetingKeys{"settings.targeting_mode.value_and_position",
                                    "settings.targeting_mode.position_only", "settings.targeting_mode.value_only"};
constexpr std::array kBaselessKeys{"settings.baseless_cells.allow", "settings.baseless_cells.disable",
                                   "settings.baseless_cells.error"};
// There is no "allow" here, so "disable" is 0 in this list but 1 in kBaselessKeys.
constexpr std::array kContradictingKeys{"settings.contradicting_cells.disable", "settings.contradicting_cells.error"};
constexpr std::array kShareFormatKeys{"settings.share_format.classic", "settings.share_format.base64_url"};

constexpr std::array kRulesAndSharing{
    kRepresentation,
    kHighlighting,
    EnumChoice<&GameSettings::TargetingMode, kTargetingKeys>("RequireTargetNumber", "settings.targeting_mode"),
    EnumChoice<&GameSettings::BaselessCellTreatment, kBaselessKeys>("BaselessCells", "settings.baseless_cells"),
    EnumChoice<&GameSettings::ContradictingCellTreatment, kContradictingKeys>("ContradictingCells",
                                                                              "settings.contradicting_cells"),
    EnumChoice<&GameSettings::ShareFormat, kShareFormatKeys>("ShareFormat", "settings.share_format"),
};

}  // namespace

const Choice& Language() {
    return kLanguage;
}

const Choice& Level() {
    return kLevel;
}

// The span views a constant with static lifetime, so callers may keep it.
std::span<const Choice> RulesAndSharing() {
    return kRulesAndSharing;
}

}  // namespace vintaro::SettingsRows
