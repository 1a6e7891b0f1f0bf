// The identity of the application in records and folders, and the kind of the game on screen.
#pragma once

#include <string_view>

#include "base/app_constants.h"
#include "board/rules/game_kind.h"

namespace vintaro::GameApp {

using ApplicationSettings::AppCode;
inline constexpr std::string_view GameSchema = "vintaro.game";
/// The older schema of a single game; only read.
inline constexpr std::string_view PayloadSchema = "vintaro.payload";
inline constexpr std::string_view GameListSchema = "vintaro.gamelist";
inline constexpr std::string_view PayloadAppId = "KELVORA.VINTARO";
/// The protected top folder of the library.
inline constexpr std::string_view SavedGamesRoot = "Vintaro";

/// The play screen sets it for every new game, and screens take their colours and defaults from it. The board itself
/// never reads it: fields and the generator are told their kind, so that they also run on threads without a Runtime.
GameLogicKind Current();
void SetCurrent(GameLogicKind kind);

inline bool IsSquare() {
    return GameLogicKindInfo::IsSquare(Current());
}
inline bool DiagonalProduct() {
    return GameLogicKindInfo::DiagonalProduct(Current());
}

}  // namespace vintaro::GameApp
