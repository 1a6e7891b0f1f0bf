/*
 * Converts the player's settings between three forms: the live `GameSettings`, a flat record of
 * numbers and strings, and a JSON object. One table of names and member pointers drives writing,
 * reading and diffing, so the key names stand in a single place. Applying a record repairs bad
 * values, and the comparisons build on that: both records go through a fresh `GameSettings` and
 * back before their members are compared. Two records with different raw values are therefore
 * equal when they lead to the same settings.
 */
#include "settings/game_settings_prefs.h"

#include <algorithm>
#include <array>
#include <variant>

#include "base/json.h"
#include "board/numbers/allowed_numbers.h"
#include "settings/game_settings.h"

namespace vintaro {
namespace {

using Prefs = GameSettingsPrefs;

// Pairs a JSON key with the member that it fills. The variant keeps the member's type, so that
// `std::visit` picks the fitting `ReadValue` overload at compile time. A new setting needs an
// entry in the table below, or it is neither stored, read nor reported as changed.
struct Member {
    std::string_view name;
    std::variant<int Prefs::*, std::string Prefs::*, bool Prefs::*> field;
};

/// In the order of the stored text.
constexpr std::array kMembers{
    Member{"MinSourceValue", &Prefs::MinSourceValue},
    Member{"MaxSourceValue", &Prefs::MaxSourceValue},
    Member{"NumberSignMode", &Prefs::NumberSignMode},
    Member{"NumberSetCode", &Prefs::NumberSetCode},
    Member{"GameLogicMask", &Prefs::GameLogicMask},
    Member{"NumberRepresentation", &Prefs::NumberRepresentation},
    Member{"HighlightDisabledCells", &Prefs::HighlightDisabledCells},
    Member{"BaselessCellTreatment", &Prefs::BaselessCellTreatment},
    Member{"ContradictingCellTreatment", &Prefs::ContradictingCellTreatment},
    Member{"TargetNumberDisplay", &Prefs::TargetNumberDisplay},
    Member{"RequireTargetNumber", &Prefs::RequireTargetNumber},
    Member{"MinTargetValue", &Prefs::MinTargetValue},
    Member{"MaxTargetValue", &Prefs::MaxTargetValue},
    Member{"CurrentGameLevel", &Prefs::CurrentGameLevel},
    Member{"LanguageCode", &Prefs::LanguageCode},
    Member{"UiStyleCode", &Prefs::UiStyleCode},
    Member{"ShareFormat", &Prefs::ShareFormat},
    Member{"BackgroundMusicVolumePercent", &Prefs::BackgroundMusicVolumePercent},
    Member{"SoundEffectsVolumePercent", &Prefs::SoundEffectsVolumePercent},
    Member{"NonNegativeNumbersOnly", &Prefs::NonNegativeNumbersOnly},
};

// When the value is no integer, `value_or(field)` assigns the field to itself, so that the earlier
// value stays. The other two overloads work the same way.
void ReadValue(const Json& value, int& field) {
    field = value.AsInt().value_or(field);
}

void ReadValue(const Json& value, std::string& field) {
    field = value.AsString().value_or(field);
}

void ReadValue(const Json& value, bool& field) {
    field = value.AsBool().value_or(field);
}

/// The value of an enumeration that runs from 0 to `last`.
template <typename Enum>
Enum Limited(int stored, Enum last) {
    // With a last value of 2, a stored 7 gives 2 and a stored -1 gives 0. The cast relies on the
    // enumeration having no gaps.
    return static_cast<Enum>(std::clamp(stored, 0, static_cast<int>(last)));
}

// Tries three sources in turn: the stored code, the old flag, then the sign mode. With an unusable
// code, mode 0 and the flag set, the result is the code for `NonNegative`; with mode 1 the flag is
// ignored.
std::string ResolvedNumberSetCode(const Prefs& record) {
    if (auto code = AllowedNumbers::TryGet(record.NumberSetCode)) return *code;
    // Mode 0 is also the member's default, so it may just mean that no mode was stored. Only then
    // may the old flag decide.
    const bool usesOlderSignFlag = record.NumberSignMode == 0 && record.NonNegativeNumbersOnly;
    return AllowedNumbers::FromNumberSignMode(
        usesOlderSignFlag ? NumberSignMode::NonNegative : Limited(record.NumberSignMode, NumberSignMode::PositiveOnly));
}

/// The one spelling of the record's settings, so that records can be compared member by member.
Prefs Canonical(const Prefs& record) {
    // Both sides of a comparison start from the same default settings, so whatever `ApplyTo`
    // leaves alone cannot make them differ.
    GameSettings settings;
    record.ApplyTo(settings);
    // `ApplyTo` takes over the language and the game mask as stored, so these two are normalized
    // here.
    settings.LanguageCode = NormalizeLanguageCode(settings.LanguageCode);
    settings.GameLogicMask = GameLogicKindInfo::NormalizeMask(settings.GameLogicMask);
    return Prefs::FromGameSettings(settings);
}

// Blanks display, language, sharing and sound, so that only the remaining members can make two
// records differ. This must follow `Canonical`, whose round trip could fill the blanked members
// again.
Prefs GeneratorInputs(const Prefs& record) {
    Prefs inputs = Canonical(record);
    inputs.HighlightDisabledCells = 0;
    inputs.LanguageCode.clear();
    inputs.UiStyleCode.clear();
    inputs.ShareFormat = 0;
    inputs.BackgroundMusicVolumePercent = 0;
    inputs.SoundEffectsVolumePercent = 0;
    return inputs;
}

}  // namespace

GameSettingsPrefs GameSettingsPrefs::FromGameSettings(const GameSettings& source) {
    // `TargetNumberDisplay` and `NonNegativeNumbersOnly` are not named here and keep their
    // defaults, 0 and false. Designated initializers must follow the order in which the struct
    // declares its members.
    return {
        .MinSourceValue = source.MinSourceValue,
        .MaxSourceValue = source.MaxSourceValue,
        .NumberSignMode = static_cast<int>(source.NumberSignMode),
        .NumberSetCode = source.ResolvedNumberSetCode(),
        .GameLogicMask = source.GameLogicMask,
        .NumberRepresentation = static_cast<int>(source.NumberRepresentation),
        .HighlightDisabledCells = source.HighlightDisabledCells ? 0 : 1,
        .BaselessCellTreatment = static_cast<int>(source.BaselessCellTreatment),
        .ContradictingCellTreatment = static_cast<int>(source.ContradictingCellTreatment),
        .RequireTargetNumber = static_cast<int>(source.TargetingMode),
        .MinTargetValue = source.MinTargetValue,
        .MaxTargetValue = source.MaxTargetValue,
        .CurrentGameLevel = source.CurrentGameLevel,
        .LanguageCode = source.LanguageCode,
        .UiStyleCode = source.UiStyleCode,
        .ShareFormat = static_cast<int>(source.ShareFormat),
        .BackgroundMusicVolumePercent = source.BackgroundMusicVolumePercent,
        .SoundEffectsVolumePercent = source.SoundEffectsVolumePercent,
    };
}

void GameSettingsPrefs::ApplyTo(GameSettings& target) const {
    // Setting the number set may change the representation, and the two coercions depend on both.
    target.SetNumberSetCode(ResolvedNumberSetCode(*this));
    target.GameLogicMask = GameLogicMask;
    target.NumberRepresentation = Limited(NumberRepresentation, NumberRepresentationPreference::Base16C2);
    target.CoerceNumberSetIfRingOnly();
    target.CoerceNumberRepresentationForSignMode();

    target.MinSourceValue = MinSourceValue;
    target.MaxSourceValue = MaxSourceValue;
    target.MinTargetValue = MinTargetValue;
    target.MaxTargetValue = MaxTargetValue;
    // A stored 2 turns highlighting on and is written back as 0, so records with 0 and 2 match.
    target.HighlightDisabledCells = HighlightDisabledCells != 1;
    target.BaselessCellTreatment = Limited(BaselessCellTreatment, BaselessCellTreatment::Error);
    target.ContradictingCellTreatment = Limited(ContradictingCellTreatment, ContradictingCellTreatment::Error);
    target.TargetingMode = Limited(RequireTargetNumber, TargetingMode::ValueOnly);
    target.CurrentGameLevel = CurrentGameLevel;
    target.LanguageCode = LanguageCode;
    target.UiStyleCode = GameSettings::NormalizeUiStyleCode(UiStyleCode);
    target.ShareFormat = Limited(ShareFormat, GameShareFormat::Base64Url);
    target.BackgroundMusicVolumePercent = std::clamp(BackgroundMusicVolumePercent, 0, GameSettings::MaxVolumePercent);
    target.SoundEffectsVolumePercent = std::clamp(SoundEffectsVolumePercent, 0, GameSettings::MaxVolumePercent);
}

// Looser than `==`, which compares the raw members: a record with an unusable code matches one
// that holds the code it falls back to.
bool GameSettingsPrefs::Matches(const GameSettingsPrefs& other) const {
    return Canonical(*this) == Canonical(other);
}

bool GameSettingsPrefs::AffectsGeneratedGame(const GameSettingsPrefs& other) const {
    return GeneratorInputs(*this) != GeneratorInputs(other);
}

Json GameSettingsPrefs::ToJson() const {
    Json object = Json::Object();
    for (const Member& member : kMembers) {
        std::visit([&](auto field) { object.Set(member.name, this->*field); }, member.field);
    }
    return object;
}

// Walks the table and not the object, so unknown keys are ignored. Members without a usable value
// stay as they are, which lets a partial object, such as one from `ChangesSince`, be laid over a
// full record.
void GameSettingsPrefs::ReadFrom(const Json& object) {
    for (const Member& member : kMembers) {
        std::visit([&](auto field) { ReadValue(object[member.name], this->*field); }, member.field);
    }
}

// Compares the stored values and not what they lead to, so 0 against 2 in `HighlightDisabledCells`
// counts as a change although `Matches` holds. If only the music volume went from 100 to 40, the
// result has that one key with 40; equal records give an empty object.
Json GameSettingsPrefs::ChangesSince(const GameSettingsPrefs& before) const {
    const Json earlier = before.ToJson();
    Json changes = ToJson();
    // Both objects come from the same table and share their keys. The loop runs over `earlier`
    // because it erases from `changes`.
    for (const auto& [name, value] : earlier.Members()) {
        if (changes[name] == value) changes.Erase(name);
    }
    return changes;
}

}  // namespace vintaro
