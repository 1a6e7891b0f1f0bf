/*
 * Keeps settings that depend on each other consistent, and resets them in groups. Number set, sign
 * mode and representation form a chain: SetNumberSetCode writes the set first, derives the sign
 * mode from it and then adjusts the representation. The enabled game kinds lead into the same
 * chain, since leaving only the ring kind can replace the number set. The group resets copy from a
 * new instance, so that a default is written down only once, in the class.
 */
#include "settings/game_settings.h"

#include <algorithm>

#include "base/runtime.h"
#include "board/numbers/allowed_numbers.h"

namespace vintaro {
namespace {

using enum NumberRepresentationPreference;

// NumberRepresentationCodeOf uses a preference's number as an index into `AllCodes`, so enum and
// codes must keep the same order. The check below compares only their sizes.
constexpr std::array kAllPreferences{Decimal, Base2,    Base2C6, Base4,  Base4C4,  Base8,
                                     Base8C4, Base8C3S, Base8C2, Base16, Base16C4, Base16C2};
constexpr std::array kStandardPreferences{Decimal, Base2, Base4, Base8, Base16};
static_assert(kAllPreferences.size() == NumberRepresentation::AllCodes.size());

HexaTextAttr Plain(Color face) {
    return {.Bg1Color = {0.3F, 0.6F, 0.65F}, .Bg2Color = face};
}

HexaTextAttr Bold(Color face) {
    HexaTextAttr attr = Plain(face);
    attr.IsBold = true;
    return attr;
}

/// Gives the named members the values of a new instance.
template <typename... Members>
void ResetMembers(GameSettings& settings, Members... members) {
    // Builds a complete instance, cell colours and key pads included, however few members are
    // copied from it.
    const GameSettings defaults;
    ((settings.*members = defaults.*members), ...);
}

}  // namespace

GameSettings& GameSettings::Standard() {
    return Runtime::Service<GameSettings>();
}

std::map<HexaState, HexaTextAttr> GameSettings::DefaultCellColors() {
    std::map<HexaState, HexaTextAttr> colors{
        {HexaState::None, Plain(kWhite)},
        {HexaState::SetAndGrounded, Plain({0.85F, 1, 0.85F})},
        {HexaState::SetAndUngrounded, Plain({1, 0.75F, 1})},
        {HexaState::Set, Plain({0.92F, 0.88F, 1.92F})},  // Drawing clamps the blue.
        {HexaState::Conflict, Plain({0.4F, 0.4F, 0.4F})},
        {HexaState::Source, Bold({1, 0.8F, 0.6F})},
        {HexaState::Target, Bold({0.5F, 1, 0.5F})},
        {HexaState::TargetMutable, Bold({0.7F, 1, 0.2F})},
        {HexaState::FutureTarget, Bold(Color::FromHex(0x80A080))},
        {HexaState::TargetAchieved, Bold({0.4F, 0.85F, 0.4F})},
        {HexaState::Disabled, Plain({0.8F, 0.8F, 0.8F})},
        {HexaState::Activ, Plain({0, 1, 1})},
        {HexaState::Changing, Plain({1, 1, 0.6F})},
        {HexaState::Error, Plain({1, 0.25F, 0.25F})},
        {HexaState::Choice, Bold({0.75F, 0.75F, 1})},
        {HexaState::ChoiceAssignment, Bold({0.95F, 0.65F, 0.9F})},
    };
    colors[HexaState::Source].IsItalic = true;
    colors[HexaState::Error].IsItalic = true;
    colors[HexaState::Error].IsStrikethrough = true;
    colors[HexaState::ChoiceAssignment].Bg1Color = {0.2F, 0.4F, 0.45F};
    return colors;
}

std::string GameSettings::NormalizeLanguageCode(std::string_view code) {
    // The namespace is needed: without it the name would find this member, which would call itself
    // without end.
    return vintaro::NormalizeLanguageCode(code);
}

std::string GameSettings::NormalizeUiStyleCode(std::string_view code) {
    // The first supported code, "classic", stands in for an unknown one.
    const bool supported = std::ranges::find(SupportedUiStyleCodes, code) != SupportedUiStyleCodes.end();
    return std::string(supported ? code : SupportedUiStyleCodes.front());
}

std::string GameSettings::NumberRepresentationCodeOf(NumberRepresentationPreference preference) {
    // The number may come from a stored record. A negative one becomes a huge index, so -1 and 12
    // alike fall back to index 0, Decimal.
    const auto index = static_cast<size_t>(preference);
    return std::string(NumberRepresentation::AllCodes[index < kAllPreferences.size() ? index : 0]);
}

NumberRepresentationPreference GameSettings::NumberRepresentationPreferenceOf(std::string_view code) {
    // Reverses NumberRepresentationCodeOf by trying every preference, after bringing the code into
    // its canonical form. No match gives Decimal.
    const std::string canonical = NumberRepresentation::NormalizeCode(code);
    for (const NumberRepresentationPreference preference : kAllPreferences) {
        if (NumberRepresentationCodeOf(preference) == canonical) return preference;
    }
    return Decimal;
}

std::span<const NumberRepresentationPreference> GameSettings::PreferencesForSignMode(vintaro::NumberSignMode mode) {
    if (mode == NumberSignMode::AllIntegers) return kAllPreferences;
    return kStandardPreferences;
}

std::string GameSettings::ResolvedNumberSetCode() const {
    return AllowedNumbers::TryGet(NumberSetCode).value_or(AllowedNumbers::FromNumberSignMode(NumberSignMode));
}

bool GameSettings::SetNumberSetCode(std::string_view code) {
    // Parsed before anything is written, so that a failure leaves set, sign mode and
    // representation as they were.
    const std::optional<NumberSetSpec> set = NumberSet::TryParse(code);
    if (!set) return false;
    NumberSetCode = set->Code;
    NumberSignMode = AllowedNumbers::ToNumberSignMode(set->Code);
    // A finite set is shown in decimal whatever was chosen before. The call after it reads the
    // sign mode, which therefore has to be set by then.
    if (set->IsFinite()) NumberRepresentation = Decimal;
    CoerceNumberRepresentationForSignMode();
    return true;
}

std::string GameSettings::NumberSetCodeForLogic(GameLogicKind kind) const {
    return NumberSet::SanitizeCodeForLogic(ResolvedNumberSetCode(), kind);
}

std::string GameSettings::NumberRepresentationCode() const {
    return NumberRepresentationCodeOf(NumberRepresentation);
}

bool GameSettings::CoerceNumberRepresentationForSignMode() {
    // The member hides the enum of the same name, except before `::`, where only types and
    // namespaces are looked up. So the left side is the value and the right side the enum.
    if (NumberSignMode == NumberSignMode::AllIntegers) return false;
    const NumberRepresentationPreference before = NumberRepresentation;
    NumberRepresentation =
        NumberRepresentationPreferenceOf(NumberRepresentation::ToStandardRadixCode(NumberRepresentationCode()));
    return NumberRepresentation != before;
}

bool GameSettings::RingIsOnlyEnabledLogic() const {
    // Normalised first, because a mask of 0 stands for all kinds and not for none.
    return GameLogicKindInfo::NormalizeMask(GameLogicMask) == GameLogicKindInfo::RingBit;
}

bool GameSettings::TrySetGameLogicEnabled(GameLogicKind kind, bool enabled) {
    // Starting from a raw 0, switching one kind off would leave 0 and be refused, although all the
    // kinds are on.
    const int current = GameLogicKindInfo::NormalizeMask(GameLogicMask);
    const int bit = GameLogicKindInfo::BitOf(kind);
    const int mask = enabled ? current | bit : current & ~bit;
    // Storing 0 would switch all kinds back on. The refusal leaves both mask and number set
    // untouched.
    if (mask == 0) return false;
    GameLogicMask = mask;
    CoerceNumberSetIfRingOnly();
    return true;
}

// Runs by itself only when a kind is switched. SetNumberSetCode does not call it, so a set chosen
// while the ring kind stands alone is checked only by a further call.
void GameSettings::CoerceNumberSetIfRingOnly() {
    if (!RingIsOnlyEnabledLogic()) return;
    const std::string playable = NumberSetCodeForLogic(GameLogicKind::Ring);
    // Set only on a real difference, since SetNumberSetCode can also change the representation.
    if (playable != ResolvedNumberSetCode()) SetNumberSetCode(playable);
}

GameLogicKind GameSettings::PickGeneratedLogic() {
    // The cursor is empty before the first pick. No reset here clears it, so the turn goes on from
    // the last kind handed out, even after the mask has changed.
    generatedLogicCursor_ = GameLogicKindInfo::Next(GameLogicMask, generatedLogicCursor_);
    return *generatedLogicCursor_;
}

Vec2 GameSettings::GetCellScaleMults(bool isSquare) const {
    return isSquare ? Vec2{XSquareScaleMult, YSquareScaleMult} : Vec2{XHexagonScaleMult, YHexagonScaleMult};
}

void GameSettings::ApplyPersistedSettingsDefaults() {
    using S = GameSettings;
    // Assigns only the base part; the members of this class are reset one by one below.
    // `GameLogicMask` and `TotalScore` are not among them and keep their values.
    static_cast<BoardSettings&>(*this) = {};
    ResetMembers(*this, &S::NumberSetCode, &S::NumberSignMode, &S::NumberRepresentation, &S::CurrentGameLevel,
                 &S::LanguageCode, &S::UiStyleCode, &S::ShareFormat, &S::BackgroundMusicVolumePercent,
                 &S::SoundEffectsVolumePercent);
}

void GameSettings::ApplyProgramDefaults() {
    using S = GameSettings;
    ResetMembers(*this, &S::EndOfGameBlinkPeriodSeconds, &S::FocusScaleFactor, &S::ChangingInputAutoConfirmMilliseconds,
                 &S::MaxCellDigitCount);
}

void GameSettings::ApplyGeometryDefaults() {
    using S = GameSettings;
    // The new instance asks for the current game kind, so `PlayFieldHalfRowCount` gets the value
    // for the kind active at this call. Call it after a change of kind, not before.
    ResetMembers(*this, &S::PlayFieldBackgroundFromXPercent, &S::PlayFieldBackgroundToXPercent,
                 &S::PlayFieldBackgroundFromYPercent, &S::PlayFieldBackgroundToYPercent, &S::PlayFieldFromXPercent,
                 &S::PlayFieldToXPercent, &S::PlayFieldFromYPercent, &S::PlayFieldToYPercent, &S::PlayFieldColumnCount,
                 &S::PlayFieldHalfRowCount, &S::MinimalYXRatioPercent, &S::VirtualScreenMarginBrightnessPercent);
}

void GameSettings::ApplyColorDefaults() {
    using S = GameSettings;
    ResetMembers(*this, &S::HexaTypesColors, &S::EndOfGameChangingColorList, &S::PlayFieldBackgroundColor,
                 &S::FocusLensColor);
}

void GameSettings::ApplyLevelDefaults() {
    constexpr BoardSettings kDefaults;
    // Only 0 and negative maxima are replaced; a large one stays.
    if (MaxSourceValue <= 0) MaxSourceValue = kDefaults.MaxSourceValue;
    if (MaxTargetValue <= 0) MaxTargetValue = kDefaults.MaxTargetValue;
    // Level 0 becomes 1 and level 14 becomes 10.
    CurrentGameLevel = std::clamp(CurrentGameLevel, MinGameLevel, MaxGameLevel);
    TotalScore = std::max<int64_t>(0, TotalScore);
}

}  // namespace vintaro
