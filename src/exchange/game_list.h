// An ordered set of puzzles with a message: what the library stores, links carry, list play runs through and the
// editor builds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "board/rules/game.h"
#include "board/rules/game_app.h"
#include "exchange/exchange_result.h"

namespace vintaro {

struct GameList {
    /// The readers, uniting and the editor enforce it; `Append` does not.
    static constexpr int MaxGames = 30;
    static constexpr std::string_view DefaultSchema = GameApp::GameListSchema;

    std::vector<Game> games;
    std::optional<std::string> msg;
    /// A list that was read keeps the schema it came with.
    std::string schema{DefaultSchema};
    int v = 1;

    /// A list with the clamped message; nothing without games.
    static std::optional<GameList> CreateFromGames(std::vector<Game> games, std::string_view msg);

    int Count() const { return static_cast<int>(games.size()); }
    /// The first game without a solution; `Count` when all have one.
    int CurrentIndex() const;
    /// Not empty, and every game has a solution.
    bool IsSolved() const;
    /// Not empty, and every game has a target.
    bool IsPlayable() const;

    // An index outside the list gives null or false and changes nothing.
    const Game* GetGameAt(int index) const;
    void MarkSolved(int index, std::optional<CellList> solution);
    void MarkState(int index, std::optional<CellList> state);
    void Append(Game game);
    bool RemoveAt(int index);
    /// `toIndex` is the game's index afterwards.
    bool Move(int fromIndex, int toIndex);
    void ReplaceAt(int index, Game game);

    /// With `WithState` the games already solved keep their solution, and the others the player's cells.
    void ApplyLoadSaveKind(GameSaveKind kind);

    std::string ToJson() const;
    /// Without schema and version, for share links.
    std::string ToCompactUrlJson() const;

    static bool IsGameListSchema(std::string_view schema);
    static bool LooksLikeListObject(const Json& object);
    static bool LooksLikeListJson(std::string_view text);
    /// Reads a list object or a bare array of games. The error is a text for the player.
    static ExchangeResult<GameList> TryParse(std::string_view raw);

    /// Whether solving the game at `solvingIndex` is the end: of the list, or of a game played on its own.
    static bool ShouldPlayVictoryFanfare(bool gameListActive, const GameList* list, int solvingIndex);

    friend bool operator==(const GameList&, const GameList&) = default;
};

/// What a stored, pasted or linked text holds.
using GameOrList = std::variant<Game, GameList>;

/// The game, or every game of the list, has a target.
bool IsPlayableRecord(const GameOrList& record);

/// Whether a game without a target may be opened, as it may in the editor, where targets are added.
enum class TargetRule { Required, Optional };
/// Why a game or list from outside is not opened.
enum class RecordRefusal { MissingTarget, OffBoard };

/// Nothing when the record may be opened. Every game must fit on its board, which a refusal logs with the cell that
/// does not.
std::optional<RecordRefusal> FindRefusalToOpen(const GameOrList& record, TargetRule targets);
/// What the player is told.
std::string RefusalText(RecordRefusal refusal);

namespace GameListUnite {

/// The target's games, then the source's. The error is a text for the player.
ExchangeResult<GameList> TryUnite(const GameOrList& source, const GameOrList& target, std::string_view msg);

}  // namespace GameListUnite
}  // namespace vintaro
