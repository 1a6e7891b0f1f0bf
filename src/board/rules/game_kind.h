// The three kinds of game that share the rules engine.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "board/grid/cell_index.h"

namespace vintaro {

/// `Tet` and `Ring` are played on the square grid; in `Ring` the diagonal lines multiply.
enum class GameLogicKind { Hex = 0, Tet = 1, Ring = 2 };

/// What a target tells the player.
enum class TargetingMode { ValueAndPosition = 0, PositionOnly = 1, ValueOnly = 2 };

namespace GameLogicKindInfo {

inline constexpr std::array AllKinds{GameLogicKind::Hex, GameLogicKind::Tet, GameLogicKind::Ring};

inline constexpr std::string_view CodeHex = "hex";
inline constexpr std::string_view CodeTet = "tet";
inline constexpr std::string_view CodeRing = "ring";

inline constexpr int HexBit = 1;
inline constexpr int TetBit = 2;
inline constexpr int RingBit = 4;
inline constexpr int AllMask = HexBit | TetBit | RingBit;

/// Columns of the play field, in every kind.
inline constexpr int ColumnCount = 10;

constexpr bool IsSquare(GameLogicKind kind) {
    return kind != GameLogicKind::Hex;
}
constexpr bool DiagonalProduct(GameLogicKind kind) {
    return kind == GameLogicKind::Ring;
}
constexpr GridShape ShapeOf(GameLogicKind kind) {
    return IsSquare(kind) ? GridShape::Square : GridShape::Hexagonal;
}

/// Half rows of the hexagonal play field, rows of the square one.
constexpr int HalfRowCount(GameLogicKind kind) {
    return IsSquare(kind) ? 12 : 22;
}

int BitOf(GameLogicKind kind);
std::string CodeOf(GameLogicKind kind);
std::string TitleName(GameLogicKind kind);
std::string LogoCaption(GameLogicKind kind);

/// Accepts a kind's code or title, trimmed and in any case.
std::optional<GameLogicKind> TryParse(std::string_view code);

/// The kind that an exchange schema such as "quarnel.game" stands for; `Hex` for any other.
GameLogicKind FromSchema(std::string_view schema);

/// A mask without any kind's bit means all kinds.
int NormalizeMask(int mask);
bool Contains(int mask, GameLogicKind kind);

/// The next kind of the mask after `previous`, in the cycle hex, tet, ring.
GameLogicKind Next(int mask, std::optional<GameLogicKind> previous);

/// The name of the key pad layout, such as "TETPLAYER_BASE16".
std::string ChoiceFieldKey(GameLogicKind kind, bool isPlayLikeMode, bool base16);

}  // namespace GameLogicKindInfo
}  // namespace vintaro
