// The tints of the play screen, which tell the player what kind of game is on the board and how it came there.
#pragma once

#include "base/color.h"
#include "board/rules/game_kind.h"
#include "board/rules/game_mode.h"

namespace vintaro::FieldBackgroundConfig {

struct Palette {
    Color EditPlayField;
    Color EditChoiceField;
    Color GeneratedPlayPlayField;
    Color GeneratedPlayChoiceField;
    Color OwnPlayPlayField;
    Color OwnPlayChoiceField;
    Color CompetitionPlayPlayField;
    Color CompetitionPlayChoiceField;
    Color UpperMenuBar;
};

const Palette& For(GameLogicKind kind);
/// The palette of the current game kind, from which all the colours below come.
const Palette& Active();

Color UpperMenuBar();
Color GetPlayFieldColor(FieldSessionMode mode);
Color GetChoiceFieldColor(FieldSessionMode mode);
Color GetGameMessageBarColor(FieldSessionMode mode, GameModeType gameMode);

/// A preset game is one that was loaded, shared or picked rather than generated.
FieldSessionMode ResolveSessionMode(GameModeType gameMode, bool hasPresetGame);
FieldSessionMode ResolveVisualSessionMode(GameModeType gameMode, FieldSessionMode mode);

constexpr bool AwardsScore(FieldSessionMode mode) {
    return mode == FieldSessionMode::GeneratedPlay;
}

}  // namespace vintaro::FieldBackgroundConfig
