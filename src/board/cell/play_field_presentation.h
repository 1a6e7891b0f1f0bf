// How a cell's state and the player's settings decide whether the cell takes input and which colours it shows.
#pragma once

#include <string_view>

#include "base/color.h"
#include "board/cell/hexa_state.h"
#include "board/rules/board_settings.h"
#include "board/rules/game_mode.h"

namespace vintaro {

/// The board, or the key pad below it.
enum class FieldType { PlayField = 0, ChooseField = 1 };

namespace PlayFieldPresentation {

inline constexpr Color TargetBullseyeTint{1, 0, 1, 0.5F};
inline constexpr std::string_view TargetBullseyeResource = "PlayField/target";

bool IsReadOnly(HexaState state, const BoardSettings& settings, FieldType field, bool isStrictConstructionLocked);

/// The state whose entry in the colour table the cell shows.
HexaState VisualStateForColors(HexaState state, const BoardSettings& settings, FieldType field,
                               bool isStrictConstructionLocked);

/// The state of a filled cell that grounding does not reach.
HexaState UngroundedFilledState(const BoardSettings& settings, GameModeType mode);

bool ShouldShowTargetBullseye(HexaState state, FieldType field, GameModeType mode);

}  // namespace PlayFieldPresentation
}  // namespace vintaro
