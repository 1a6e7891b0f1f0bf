// What the application is doing with the board: shared by the rules, the screens and the shell.
#pragma once

namespace vintaro {

enum class MainStateType {
    None = 0,
    InGame = 1,
    /// The game is won and still on the board.
    OuterGame = 2,
    NewGame = 3,
    End = 4,
};

enum class GameModeType {
    /// Player mode.
    Vozerirov = 0,
    /// Creator mode: the puzzle editor.
    Dorivovada = 1,
    Tutorial = 2,
};

constexpr bool IsPlayLikeMode(GameModeType mode) {
    return mode != GameModeType::Dorivovada;
}

/// How the game came onto the board. It decides the colours of the fields and whether a win scores.
enum class FieldSessionMode { Edit = 0, GeneratedPlay = 1, OwnPlay = 2, CompetitionPlay = 3 };

}  // namespace vintaro
