/*
 * Chooses a colour in two steps: the game kind selects one of three constant palettes, then the
 * session mode selects a member of it. The colour functions ask for the current kind on every
 * call, so a change of kind shows at the next call without any reset. ResolveSessionMode derives
 * the mode to pass to them from the game mode and the origin of the game.
 */
#include "settings/field_background_config.h"

#include "board/rules/game_app.h"

namespace vintaro::FieldBackgroundConfig {
namespace {

// The share of the way to white: 0 would keep the tint, 1 would give plain white.
constexpr float kCreatorMessageBarWhitening = 0.28F;

struct FieldTints {
    uint32_t playField;
    uint32_t choiceField;
};

/// The editor swaps the two tints of play.
constexpr Palette MakePalette(FieldTints play, FieldTints competition, uint32_t upperMenuBar) {
    // Generated and own play get the same two tints here. For `kSevrin` the play field is 0xC2FFE0
    // in both, while the editor shows 0xD1FFC2 there.
    return {
        .EditPlayField = Color::FromHex(play.choiceField),
        .EditChoiceField = Color::FromHex(play.playField),
        .GeneratedPlayPlayField = Color::FromHex(play.playField),
        .GeneratedPlayChoiceField = Color::FromHex(play.choiceField),
        .OwnPlayPlayField = Color::FromHex(play.playField),
        .OwnPlayChoiceField = Color::FromHex(play.choiceField),
        .CompetitionPlayPlayField = Color::FromHex(competition.playField),
        .CompetitionPlayChoiceField = Color::FromHex(competition.choiceField),
        .UpperMenuBar = Color::FromHex(upperMenuBar),
    };
}

constexpr Palette kSevrin = MakePalette({0xC2FFE0, 0xD1FFC2}, {0x9EFFCF, 0xB6FF9E}, 0x80FFFF);
constexpr Palette kQuarnel = MakePalette({0xC1FFC1, 0xF0FFC1}, {0x9EFF9E, 0xE7FF9E}, 0x80FFBF);
constexpr Palette kCircane = MakePalette({0xE0FFC2, 0xFFF0C2}, {0xCFFF9E, 0xFFE79E}, 0xFFFF80);

}  // namespace

// Every kind but Tet and Ring falls to the default. The palettes are static, so the reference
// stays valid, but one kept across a change of kind still shows the old kind.
const Palette& For(GameLogicKind kind) {
    switch (kind) {
        case GameLogicKind::Tet:
            return kQuarnel;
        case GameLogicKind::Ring:
            return kCircane;
        default:
            return kSevrin;
    }
}

const Palette& Active() {
    return For(GameApp::Current());
}

Color UpperMenuBar() {
    return Active().UpperMenuBar;
}

Color GetPlayFieldColor(FieldSessionMode mode) {
    switch (mode) {
        case FieldSessionMode::Edit:
            return Active().EditPlayField;
        case FieldSessionMode::OwnPlay:
            return Active().OwnPlayPlayField;
        case FieldSessionMode::CompetitionPlay:
            return Active().CompetitionPlayPlayField;
        default:
            return Active().GeneratedPlayPlayField;
    }
}

Color GetChoiceFieldColor(FieldSessionMode mode) {
    switch (mode) {
        case FieldSessionMode::Edit:
            return Active().EditChoiceField;
        case FieldSessionMode::OwnPlay:
            return Active().OwnPlayChoiceField;
        case FieldSessionMode::CompetitionPlay:
            return Active().CompetitionPlayChoiceField;
        default:
            return Active().GeneratedPlayChoiceField;
    }
}

// In Dorivovada `mode` plays no part: the bar is a lighter form of the editor's play field. A
// component of 0xD1, or 209, rises by 0.28 of the remaining 46 to about 222.
Color GetGameMessageBarColor(FieldSessionMode mode, GameModeType gameMode) {
    if (gameMode != GameModeType::Dorivovada) return GetPlayFieldColor(mode);
    return Lerp(Active().EditPlayField, kWhite, kCreatorMessageBarWhitening);
}

// Never gives CompetitionPlay, which a caller has to name itself. A tutorial counts as own play
// even without a preset game, and so awards no score.
FieldSessionMode ResolveSessionMode(GameModeType gameMode, bool hasPresetGame) {
    const bool isOwnGame = gameMode == GameModeType::Tutorial || hasPresetGame;
    return ResolveVisualSessionMode(gameMode, isOwnGame ? FieldSessionMode::OwnPlay : FieldSessionMode::GeneratedPlay);
}

// Dorivovada overrides whatever mode is passed, competition included.
FieldSessionMode ResolveVisualSessionMode(GameModeType gameMode, FieldSessionMode mode) {
    return gameMode == GameModeType::Dorivovada ? FieldSessionMode::Edit : mode;
}

}  // namespace vintaro::FieldBackgroundConfig
