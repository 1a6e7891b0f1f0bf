// A single puzzle on its way out of or into the program: the task, and what the save kind lets go along with it.
// Other copies of the game read these texts, so member names and their order are fixed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "board/rules/game.h"
#include "board/rules/game_app.h"
#include "exchange/exchange_result.h"

namespace vintaro {

struct GamePayload {
    static constexpr std::string_view DefaultSchema = GameApp::GameSchema;

    std::string schema{DefaultSchema};
    int v = 1;
    // Read when present, never written.
    std::optional<std::string> appId;
    std::optional<std::string> appName;
    std::optional<std::string> appBuild;
    std::optional<std::string> createdUtc;
    std::optional<std::string> kind;

    std::optional<Game> game;
    std::optional<CellList> sol;
    std::optional<CellList> st;
    std::optional<std::string> gameId;
    std::optional<std::string> msg;

    /// `stateCells` count only for `WithState`. Without `msg` the game's own message goes along; an empty one
    /// removes it.
    static GamePayload FromGame(const Game& g, GameSaveKind saveKind, const std::optional<CellList>& stateCells,
                                const std::optional<std::string>& msg);
    /// Throws GameFormatError.
    static GamePayload FromDict(const Json& object);

    /// The form that the library stores.
    std::string ToJson() const;
    /// The form that share links carry.
    std::string ToCompactUrlJson() const;

    static bool IsGameSchema(std::string_view schema);
    static bool IsLegacyPayloadSchema(std::string_view schema);
    static bool IsPayload(const Json& object);
    static bool IsCompactUrlFormat(const Json& object);

    /// Reads either written form, an older payload or a plain game record. Throws std::invalid_argument for a blank
    /// text, JsonError for a malformed one and GameFormatError for one that is no game.
    static Game ParseGameFromLegacyOrPayload(std::string_view raw);
    /// The same, with a text for the player in place of the exception.
    static ExchangeResult<Game> TryParseGameFromLegacyOrPayload(std::string_view raw);

    /// "sha256:" and a digest of the task alone: solution, state and message do not change it.
    static std::string ComputeGameId(const Game& taskOnly);
};

}  // namespace vintaro
