// Every tunable value of the game, with its default. The user state loads the stored record into the one shared
// instance, the settings screen edits it, and the board and the screens read it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "base/language.h"
#include "board/cell/hexa_state.h"
#include "board/cell/hexa_text_attr.h"
#include "board/rules/board_settings.h"
#include "board/rules/game_app.h"
#include "exchange/game_share_format.h"
#include "settings/choice_field_layouts.h"

namespace vintaro {

/// Stored as integers; in the order of `NumberRepresentation::AllCodes`.
enum class NumberRepresentationPreference {
    Decimal,
    Base2,
    Base2C6,
    Base4,
    Base4C4,
    Base8,
    Base8C4,
    Base8C3S,
    Base8C2,
    Base16,
    Base16C4,
    Base16C2,
};

/// Percentages are of the virtual screen, from its bottom left.
class GameSettings : public BoardSettings {
public:
    /// The largest pointer travel of a click, x and y summed, and its longest press.
    static constexpr int CLICK_DEFINITION_MAX_PIXELS_DIFF_FOR_CLICK = 40;
    static constexpr double CLICK_DEFINITION_MAX_SECONDS_DIFF_FOR_CLICK = 0.7;
    static constexpr int CHANGING_INPUT_AUTO_CONFIRM_MILLISECONDS = 3150;

    static constexpr float TargetInfoBarFromYPercent = 83;
    static constexpr float TargetInfoBarToYPercent = 87.5F;
    static constexpr float GameMessageBarFromYPercent = 87.5F;
    static constexpr float GameMessageBarToYPercent = 91;
    static constexpr float AwardsBarFromYPercent = 91;
    static constexpr float AwardsBarToYPercent = 95;

    static constexpr int MinGameLevel = 1;
    static constexpr int MaxGameLevel = 10;
    static constexpr int MaxVolumePercent = 100;

    static constexpr auto SupportedLanguageCodes = kLanguageCodes;
    static constexpr std::array<std::string_view, 3> SupportedUiStyleCodes{"classic", "dark", "dynamic"};

    /// The shared instance.
    static GameSettings& Standard();

    // Codes are compared exactly; any other gives the default.
    static std::string NormalizeLanguageCode(std::string_view code);
    static std::string NormalizeUiStyleCode(std::string_view code);

    static std::string NumberRepresentationCodeOf(NumberRepresentationPreference preference);
    static NumberRepresentationPreference NumberRepresentationPreferenceOf(std::string_view code);
    /// Complement forms are offered only where there are negative numbers.
    static std::span<const NumberRepresentationPreference> PreferencesForSignMode(vintaro::NumberSignMode mode);

    /// The canonical `NumberSetCode`, or the set of the sign mode when that code is unusable.
    std::string ResolvedNumberSetCode() const;
    /// Also brings sign mode and representation in line with the set. An unknown code changes nothing.
    bool SetNumberSetCode(std::string_view code);
    /// The set to play in a game of that kind.
    std::string NumberSetCodeForLogic(GameLogicKind kind) const;
    std::string NumberRepresentationCode() const;
    /// Without negative numbers a complement form becomes its plain base. Returns whether that changed it.
    bool CoerceNumberRepresentationForSignMode();

    bool RingIsOnlyEnabledLogic() const;
    /// Refuses to switch off the last kind.
    bool TrySetGameLogicEnabled(GameLogicKind kind, bool enabled);
    /// The ring kind cannot be played over permutations.
    void CoerceNumberSetIfRingOnly();
    /// Hands out the enabled kinds in turn, one for each generated game.
    GameLogicKind PickGeneratedLogic();

    Vec2 GetCellScaleMults(bool isSquare) const;

    /// Resets what the player chooses, except the enabled game kinds.
    void ApplyPersistedSettingsDefaults();
    // These three reset what is never stored.
    void ApplyProgramDefaults();
    void ApplyGeometryDefaults();
    void ApplyColorDefaults();
    /// Brings the two maxima, the level and the total score into their ranges.
    void ApplyLevelDefaults();

    // What the player chooses, beside the members of `BoardSettings`.
    std::string NumberSetCode = "Z";
    vintaro::NumberSignMode NumberSignMode = vintaro::NumberSignMode::AllIntegers;
    NumberRepresentationPreference NumberRepresentation = NumberRepresentationPreference::Decimal;
    /// Bits of `GameLogicKindInfo`; 0 means all kinds.
    int GameLogicMask = 0;
    int CurrentGameLevel = MinGameLevel;
    std::string LanguageCode = "en";
    std::string UiStyleCode = "classic";
    GameShareFormat ShareFormat = GameShareFormat::Classic;
    int BackgroundMusicVolumePercent = MaxVolumePercent;
    int SoundEffectsVolumePercent = MaxVolumePercent;

    /// Stored apart from the settings record.
    int64_t TotalScore = 0;

    float EndOfGameBlinkPeriodSeconds = 0.1F;
    float FocusScaleFactor = 1.1F;
    /// The idle time after which typing confirms itself; 0 or less never does.
    int ChangingInputAutoConfirmMilliseconds = CHANGING_INPUT_AUTO_CONFIRM_MILLISECONDS;
    int MaxCellDigitCount = 6;

    float PlayFieldBackgroundFromXPercent = 0;
    float PlayFieldBackgroundToXPercent = 100;
    float PlayFieldBackgroundFromYPercent = 28;
    float PlayFieldBackgroundToYPercent = 83;
    // The inner rectangle, in which the cells are laid out.
    float PlayFieldFromXPercent = 0.2F;
    float PlayFieldToXPercent = 99.8F;
    float PlayFieldFromYPercent = 28.1F;
    float PlayFieldToYPercent = 82.9F;
    int PlayFieldColumnCount = GameLogicKindInfo::ColumnCount;
    int PlayFieldHalfRowCount = GameLogicKindInfo::HalfRowCount(GameApp::Current());
    ChoiceFieldLayouts ChoiceFields = DefaultChoiceFields();
    float XHexagonScaleMult = 1;
    float YHexagonScaleMult = 0.8660254F;
    float XSquareScaleMult = 0.95F;
    float YSquareScaleMult = 0.95F;
    /// The least height of the virtual screen, in percent of its width.
    float MinimalYXRatioPercent = 100;
    /// The grey of the margins beside the virtual screen.
    float VirtualScreenMarginBrightnessPercent = 35;

    /// Has an entry for every state.
    std::map<HexaState, HexaTextAttr> HexaTypesColors = DefaultCellColors();
    std::vector<Color> EndOfGameChangingColorList{{0.25F, 1, 1}, {1, 1, 0.25F}, {1, 0.25F, 1}};
    Color PlayFieldBackgroundColor{0.75F, 1, 0.75F};
    Color FocusLensColor = kWhite;

private:
    static std::map<HexaState, HexaTextAttr> DefaultCellColors();

    std::optional<GameLogicKind> generatedLogicCursor_;
};

}  // namespace vintaro
