/*
 * Carries a single game between memory and its written texts. On the way out, FromGame reduces the
 * game to its task and sets solution, state and message beside it as the save kind allows; ToJson
 * folds them back into one flat record, while ToCompactUrlJson keeps the task nested under "game".
 * On the way in, ReadGame tells the forms apart, and input it can't use travels as an exception up
 * to TryParseGameFromLegacyOrPayload, which answers with a text for the player.
 */
#include "exchange/game_payload.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/bytes.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/text.h"
#include "exchange/exchange_json.h"
#include "exchange/game_share_codec.h"

namespace vintaro {
namespace {

using ExchangeJson::LocalizedError;
using ExchangeJson::TextOf;

// The first is written by default, the others are accepted on reading. A payload that was read
// keeps its schema, and ToJson writes that one back.
constexpr std::array<std::string_view, 4> kGameSchemas{GamePayload::DefaultSchema, "sevrin.game", "quarnel.game",
                                                       "circane.game"};
// With one of these, FromDict takes the nested game even when a task also stands at the top level.
constexpr std::array<std::string_view, 4> kLegacySchemas{GameApp::PayloadSchema, "sevrin.payload", "quarnel.payload",
                                                         "circane.payload"};

// Leaves out solution, state and message. The targeting mode is resolved here, so the copy states
// it even where the game left it open.
Game TaskOf(const Game& game) {
    return {.t = game.t, .s = game.s, .r = game.r, .n = game.n, .gl = game.gl, .tm = game.TargetingModeResolved()};
}

/// The payload's game with the solution, state and message that travel beside it.
Game Assemble(const GamePayload& payload) {
    if (!payload.game) throw GameFormatError("Payload has no game.");
    Game game = *payload.game;
    // What travels beside the game wins, but an absent part leaves the game's own in place. The
    // same holds for a message that clamps to nothing.
    if (payload.sol) game.sol = payload.sol;
    if (payload.st) game.st = payload.st;
    if (auto message = GameMessage::Clamp(payload.msg.value_or(""))) game.msg = std::move(message);
    return game;
}

bool HasTask(const Json& object) {
    return object.Has("t") && object.Has("s");
}

int SafeInt(const Json& value, int fallback) {
    // Fractions are cut toward zero, so 2.9 reads as 2. A value that is no number is tried as text
    // before the fallback applies.
    if (const auto number = value.AsDouble()) return RoundToInt(std::trunc(*number));
    return ParseInt(value.Text()).value_or(fallback);
}

std::optional<std::string> ReadMessage(const Json& object) {
    return GameMessage::Clamp(TextOf(object["msg"]).value_or(""));
}

CellList ParseTriples(const Json& cells, const NumberRepresentation::Spec& representation) {
    // Null passes as a list without cells; text, numbers and objects are refused.
    if (!cells.IsNull() && !cells.IsArray()) throw GameFormatError("Expected an array.");
    return Game::ParseTriplesList(cells, representation);
}

/// Older payloads wrap their cells in an object of their own: {"solution": {"sol": [...]}}.
void ReadCells(const Json& object, std::string_view wrapperName, std::string_view name,
               const NumberRepresentation::Spec& representation, std::optional<CellList>& cells) {
    // A wrapper object replaces cells that were already read. The bare array counts only while
    // there are none, so it can't override what came with the game.
    if (const Json& wrapper = object[wrapperName]; wrapper.IsObject()) {
        if (wrapper.Has(name)) cells = ParseTriples(wrapper[name], representation);
    } else if (!cells && object[name].IsArray()) {
        cells = ParseTriples(object[name], representation);
    }
}

Game ParseCompactUrlFormat(const Json& object) {
    // The game comes first because its representation decides how the cells beside it are read.
    // Those members then replace the game's own whenever they are present.
    Game game = Game::FromDict(object["game"]);
    if (object.Has("msg")) game.msg = ReadMessage(object);
    if (object.Has("sol")) game.sol = ParseTriples(object["sol"], game.Representation());
    if (object.Has("st")) game.st = ParseTriples(object["st"], game.Representation());
    return game;
}

Game ReadGame(const Json& object) {
    if (!object.IsObject()) throw GameFormatError("Input is not a JSON object.");
    // The schema is asked first: a payload with a nested game would also pass for the compact
    // form, which knows neither the wrappers nor the schema fallback.
    if (GamePayload::IsPayload(object)) return Assemble(GamePayload::FromDict(object));
    if (GamePayload::IsCompactUrlFormat(object)) return ParseCompactUrlFormat(object);
    return Game::FromDict(object);
}

// Game ids are hashed from this text, so not a byte of it may ever change.
std::string CanonicalTaskText(const Game& game) {
    std::string text = R"({"t":)";
    Game::AppendXyValueArr(text, game.t, game.Representation());
    text += R"(,"s":)";
    Game::AppendXyValueArr(text, game.s, game.Representation());
    // Members at their default are left out, so a plain decimal task hashes as "t" and "s" alone.
    // Writing a default explicitly would give existing games new ids.
    if (!game.IsDecimalRepresentation()) text += R"(,"r":)" + Json::Quote(game.RepresentationCode());
    if (!game.IsDefaultAllowedNumbers()) text += R"(,"n":)" + Json::Quote(game.AllowedNumbersCode());
    if (const TargetingMode mode = game.TargetingModeResolved(); mode != TargetingMode::ValueAndPosition) {
        text += R"(,"tm":)" + std::to_string(static_cast<int>(mode));
    }
    if (!game.IsDefaultGameLogic()) text += R"(,"gl":)" + Json::Quote(game.LogicCode());
    return text + "}";
}

}  // namespace

GamePayload GamePayload::FromGame(const Game& g, GameSaveKind saveKind, const std::optional<CellList>& stateCells,
                                  const std::optional<std::string>& msg) {
    // An empty `msg` still counts as given, so the game's own message is not used in its place.
    GamePayload payload{.game = TaskOf(g), .msg = GameMessage::Clamp(msg.value_or(g.msg.value_or("")))};
    if (saveKind == GameSaveKind::WithSolution) {
        payload.sol = g.sol;
    } else {
        payload.game->OmitPositionOnlyTargetValues();
    }
    // Without cells the state is an empty list, not absent, so the record still has its "st". A
    // solution the game holds does not go along.
    if (saveKind == GameSaveKind::WithState) payload.st = stateCells.value_or(CellList{});
    return payload;
}

GamePayload GamePayload::FromDict(const Json& object) {
    GamePayload payload{
        .schema = TextOf(object["schema"]).value_or(std::string(DefaultSchema)),
        .v = SafeInt(object["v"], 1),
        .appId = TextOf(object["appId"]),
        .appName = TextOf(object["appName"]),
        .appBuild = TextOf(object["appBuild"]),
        .createdUtc = TextOf(object["createdUtc"]),
        .kind = TextOf(object["kind"]),
        .gameId = TextOf(object["gameId"]),
        .msg = ReadMessage(object),
    };

    // Three outcomes: the nested game, the object itself as a flat record, or no game at all. The
    // last is not refused here; Assemble throws for it later.
    if (object["game"].IsObject() && (IsLegacyPayloadSchema(payload.schema) || !HasTask(object))) {
        payload.game = Game::FromDict(object["game"]);
    } else if (HasTask(object)) {
        payload.game = Game::FromDict(object);
        // Lifted out so that ReadCells sees them as already read.
        payload.sol = payload.game->sol;
        payload.st = payload.game->st;
    }

    const auto& representation = payload.game ? payload.game->Representation() : NumberRepresentation::Decimal();
    ReadCells(object, "solution", "sol", representation, payload.sol);
    ReadCells(object, "state", "st", representation, payload.st);

    if (payload.game) {
        // The fallback must come before the id, which is computed from the finished task. An id
        // that came with the text is kept.
        payload.game->ApplySchemaFallback(payload.schema);
        ExchangeJson::EnsureValuesCanBeShown(*payload.game);
        if (IsBlank(payload.gameId.value_or(""))) payload.gameId = ComputeGameId(*payload.game);
    }
    return payload;
}

std::string GamePayload::ToJson() const {
    Json object = Json::Object({{"schema", IsBlank(schema) ? DefaultSchema : schema}, {"v", v}});
    // Assemble throws when there is no game, so nothing is written without one.
    const Json record = ExchangeJson::ToObject(Assemble(*this));
    for (const auto& [name, value] : record.Members()) object.Set(name, value);
    return object.Dump();
}

std::string GamePayload::ToCompactUrlJson() const {
    // This also guards the use of `*game` below, as Assemble throws without a game. The cells are
    // taken from this full record, while the nested game is the bare task, so they are written
    // once.
    const Json record = ExchangeJson::ToObject(Assemble(*this));
    Json object = Json::Object();
    if (!IsBlank(msg.value_or(""))) object.Set("msg", *msg);
    object.Set("game", ExchangeJson::ToObject(TaskOf(*game)));
    if (sol) object.Set("sol", record["sol"]);
    if (st) object.Set("st", record["st"]);
    return object.Dump();
}

bool GamePayload::IsGameSchema(std::string_view schema) {
    return std::ranges::find(kGameSchemas, schema) != kGameSchemas.end();
}

bool GamePayload::IsLegacyPayloadSchema(std::string_view schema) {
    return std::ranges::find(kLegacySchemas, schema) != kLegacySchemas.end();
}

bool GamePayload::IsPayload(const Json& object) {
    return IsGameSchema(object["schema"].Text()) || IsLegacyPayloadSchema(object["schema"].Text());
}

bool GamePayload::IsCompactUrlFormat(const Json& object) {
    return HasTask(object["game"]);
}

Game GamePayload::ParseGameFromLegacyOrPayload(std::string_view raw) {
    if (IsBlank(raw)) throw std::invalid_argument("Empty input");
    Game game = ReadGame(ExchangeJson::Parse(raw));
    // FromDict checked its game before solution and state were put in; this check sees the
    // finished game, whichever form it came in.
    ExchangeJson::EnsureValuesCanBeShown(game);
    return game;
}

ExchangeResult<Game> GamePayload::TryParseGameFromLegacyOrPayload(std::string_view raw) {
    const std::string text = Trim(raw);
    if (text.empty()) return LocalizedError("clipboard.empty");
    // A bare array ends here too: lists have their own reader.
    if (!text.starts_with('{')) return LocalizedError("clipboard.no_sevrin");
    try {
        return ParseGameFromLegacyOrPayload(text);
    } catch (const JsonError&) {
        return LocalizedError("clipboard.invalid_json");
    } catch (const GameFormatError&) {
        // Malformed JSON and texts that are no game are ordinary for pasted input and are not
        // logged; only other exceptions are.
        return LocalizedError("clipboard.not_valid");
    } catch (const std::exception& error) {
        Log::Warning("TryParseGameFromLegacyOrPayload: exception: {}", error.what());
        return LocalizedError("clipboard.not_valid");
    }
}

std::string GamePayload::ComputeGameId(const Game& taskOnly) {
    return "sha256:" + GameShareCodec::Base64UrlEncode(Sha256(CanonicalTaskText(taskOnly)));
}

}  // namespace vintaro
