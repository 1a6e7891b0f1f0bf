/*
 * Reads, writes and edits lists of games, and decides whether a record can be opened. Text goes
 * through TryParse to ReadList, which accepts a bare array or a list object and checks each game
 * as it is read. The readers below signal bad input by throwing, and TryParse turns that into a
 * logged warning and a text for the player. Functions that take either a game or a list use
 * ExpandToGames to treat both as a row of games.
 */
#include "exchange/game_list.h"

#include <algorithm>
#include <array>

#include "base/log.h"
#include "base/text.h"
#include "board/rules/game_placement.h"
#include "exchange/exchange_json.h"
#include "localization/hex_localization.h"

namespace vintaro {
namespace {

using ExchangeJson::LocalizedError;
using ExchangeJson::TextOf;

// Each of these marks a list when reading. A list keeps the name that it was read with, and ToJson
// writes the default only in place of an empty one.
constexpr std::array<std::string_view, 4> kListSchemas{GameList::DefaultSchema, "sevrin.gamelist", "quarnel.gamelist",
                                                       "circane.gamelist"};

// The shared end of both written forms: the caller passes the leading members, and the message and
// games follow. A message for which Clamp gives nothing is left out altogether.
std::string DumpWithContent(Json object, const GameList& list) {
    if (const auto message = GameMessage::Clamp(list.msg.value_or(""))) object.Set("msg", *message);
    Json games = Json::Array();
    for (const Game& game : list.games) games.Push(ExchangeJson::ToObject(game));
    object.Set("games", std::move(games));
    return object.Dump();
}

// One game that is not an object, cannot be read or has values that cannot be shown refuses the
// whole list, so a player never gets a list with silent gaps.
std::vector<Game> ReadGames(const Json& array) {
    if (!array.IsArray()) throw GameFormatError("Game list has no games array");
    std::vector<Game> games;
    for (const Json& element : array.Items()) {
        if (!element.IsObject()) throw GameFormatError("Game list element must be an object");
        games.push_back(Game::FromDict(element));
        ExchangeJson::EnsureValuesCanBeShown(games.back());
    }
    return games;
}

ExchangeResult<GameList> ReadList(const Json& json) {
    GameList list;
    // A bare array carries no schema, version or message, so these keep their defaults.
    if (json.IsArray()) {
        list.games = ReadGames(json);
    } else {
        if (!json.IsObject()) return LocalizedError("clipboard.invalid_json");
        if (!GameList::LooksLikeListObject(json)) return LocalizedError("clipboard.no_sevrin");
        list.schema = TextOf(json["schema"]).value_or(list.schema);
        // Going through text accepts the version as a number or as a string: 2 and "2" give the
        // same. A missing or unreadable one leaves the default.
        list.v = ParseInt(TextOf(json["v"]).value_or("")).value_or(list.v);
        list.msg = GameMessage::Clamp(TextOf(json["msg"]).value_or(""));
        list.games = ReadGames(json["games"]);
    }
    if (list.games.empty()) return LocalizedError("gamelist.empty");
    if (list.Count() > GameList::MaxGames) return LocalizedError("gamelist.too_many");
    return list;
}

// The detail goes to the log only; the player gets one general text for every kind of unreadable
// list.
ExchangeError ReportUnreadable(std::string_view kind, const std::exception& error) {
    Log::Warning("GameList.TryParse: {}: {}", kind, error.what());
    return LocalizedError("clipboard.not_valid");
}

// Returns copies, so TryUnite can move games out of the result without changing the record.
std::vector<Game> ExpandToGames(const GameOrList& record) {
    if (const auto* list = std::get_if<GameList>(&record)) return list->games;
    return {std::get<Game>(record)};
}

}  // namespace

std::optional<GameList> GameList::CreateFromGames(std::vector<Game> games, std::string_view msg) {
    if (games.empty()) return std::nullopt;
    return GameList{.games = std::move(games), .msg = GameMessage::Clamp(msg)};
}

// The first game without a solution. With games 0 and 1 solved and game 2 not, this is 2. When all
// are solved it equals the count, for which GetGameAt gives null, and for an empty list it is 0.
int GameList::CurrentIndex() const {
    return static_cast<int>(std::ranges::find_if_not(games, &Game::HasSolution) - games.begin());
}

bool GameList::IsSolved() const {
    // The test for an empty list is needed because all_of is true for an empty range.
    return !games.empty() && std::ranges::all_of(games, &Game::HasSolution);
}

bool GameList::IsPlayable() const {
    return !games.empty() && std::ranges::all_of(games, &Game::IsPlayableTask);
}

// The pointer is good only until the list of games changes. The other methods also use this as
// their range check.
const Game* GameList::GetGameAt(int index) const {
    return index >= 0 && index < Count() ? &games[index] : nullptr;
}

// The solution takes the place of a saved state; MarkState does the reverse. An index outside the
// list is ignored.
void GameList::MarkSolved(int index, std::optional<CellList> solution) {
    if (GetGameAt(index) == nullptr) return;
    games[index].sol = std::move(solution);
    games[index].StripState();
}

void GameList::MarkState(int index, std::optional<CellList> state) {
    if (GetGameAt(index) == nullptr) return;
    games[index].st = std::move(state);
    games[index].StripSolution();
}

void GameList::Append(Game game) {
    games.push_back(std::move(game));
}

bool GameList::RemoveAt(int index) {
    if (GetGameAt(index) == nullptr) return false;
    games.erase(games.begin() + index);
    return true;
}

// The target is the position that the game has afterwards: moving 0 to 2 in A, B, C, D gives B, C,
// A, D. Both indexes are checked before anything changes, so a refused move leaves the list as it
// was.
bool GameList::Move(int fromIndex, int toIndex) {
    if (GetGameAt(fromIndex) == nullptr || GetGameAt(toIndex) == nullptr) return false;
    Game moved = std::move(games[fromIndex]);
    RemoveAt(fromIndex);
    // After the removal, the highest allowed target equals the new size, which inserts at the end.
    games.insert(games.begin() + toIndex, std::move(moved));
    return true;
}

void GameList::ReplaceAt(int index, Game game) {
    if (GetGameAt(index) != nullptr) games[index] = std::move(game);
}

void GameList::ApplyLoadSaveKind(GameSaveKind kind) {
    for (Game& game : games) {
        // A solved game is part of the progress: it stays solved, and play goes on after it.
        const bool keepsSolution = kind == GameSaveKind::WithState && game.HasSolution();
        game.ApplyLoadSaveKind(keepsSolution ? GameSaveKind::WithSolution : kind);
    }
}

std::string GameList::ToJson() const {
    return DumpWithContent(Json::Object({{"schema", schema.empty() ? DefaultSchema : schema}, {"v", v}}), *this);
}

// Leaves out schema and version to keep the link short. LooksLikeListObject still recognizes the
// result by its games array.
std::string GameList::ToCompactUrlJson() const {
    return DumpWithContent(Json::Object(), *this);
}

bool GameList::IsGameListSchema(std::string_view schema) {
    return std::ranges::find(kListSchemas, schema) != kListSchemas.end();
}

// A known schema is enough even if the games are missing; ReadGames then refuses the list.
bool GameList::LooksLikeListObject(const Json& object) {
    // An object with "game" is the compact form of a single game.
    return IsGameListSchema(object["schema"].Text()) || (object["games"].IsArray() && !object.Has("game"));
}

bool GameList::LooksLikeListJson(std::string_view text) {
    const std::string trimmed = Trim(text);
    // Only a list starts with a bracket, so that is answered without parsing, and malformed text
    // can pass here. A brace may also begin a single game, so an object has to be parsed.
    if (!trimmed.starts_with('{')) return trimmed.starts_with('[');
    try {
        return LooksLikeListObject(ExchangeJson::Parse(trimmed));
    } catch (const JsonError&) {
        return false;
    }
}

ExchangeResult<GameList> GameList::TryParse(std::string_view raw) {
    if (IsBlank(raw)) return LocalizedError("clipboard.empty");
    try {
        return ReadList(ExchangeJson::Parse(Trim(raw)));
    } catch (const JsonError& error) {
        return ReportUnreadable("JsonError", error);
    } catch (const GameFormatError& error) {
        return ReportUnreadable("GameFormatError", error);
    }
}

// Without an active list every solved game earns the fanfare. Within one, only the game that
// completes the list does: with games 0 and 1 of three solved, solving game 2 gives true, but
// solving game 2 while 1 is open gives false.
bool GameList::ShouldPlayVictoryFanfare(bool gameListActive, const GameList* list, int solvingIndex) {
    if (!gameListActive || list == nullptr || list->games.empty()) return true;
    const Game* solving = list->GetGameAt(solvingIndex);
    // The game being solved counts as solved whether or not its solution is stored yet. It is
    // recognized by its address, so an equal game elsewhere in the list does not pass for it.
    return solving != nullptr &&
           std::ranges::all_of(list->games, [&](const Game& game) { return &game == solving || game.HasSolution(); });
}

bool IsPlayableRecord(const GameOrList& record) {
    if (const auto* list = std::get_if<GameList>(&record)) return list->IsPlayable();
    return std::get<Game>(record).IsPlayableTask();
}

// The fit on the board is checked under either target rule and comes first, so a record with both
// defects is reported as off the board.
std::optional<RecordRefusal> FindRefusalToOpen(const GameOrList& record, TargetRule targets) {
    for (const Game& game : ExpandToGames(record)) {
        if (const std::optional<CellIndex> cell = FindCellOffBoard(game)) {
            Log::Warning("Game record: refused a game that does not fit on the board; a {} board has no cell ({}, {}).",
                         GameLogicKindInfo::CodeOf(game.LogicKind()), cell->x, cell->y);
            return RecordRefusal::OffBoard;
        }
    }
    if (targets == TargetRule::Required && !IsPlayableRecord(record)) return RecordRefusal::MissingTarget;
    return std::nullopt;
}

std::string RefusalText(RecordRefusal refusal) {
    const std::string_view reason =
        refusal == RecordRefusal::OffBoard ? "clipboard.off_board" : "clipboard.missing_target";
    return HexLocalization::Format("msg.cannot_parse_game", {{"detail", HexLocalization::Get(reason)}});
}

// The games of the target come first: a target of A and B with a source of C gives A, B, C. The
// messages of the two records are not carried over; the united list gets the one passed in.
ExchangeResult<GameList> GameListUnite::TryUnite(const GameOrList& source, const GameOrList& target,
                                                 std::string_view msg) {
    std::vector<Game> games = ExpandToGames(target);
    for (Game& game : ExpandToGames(source)) games.push_back(std::move(game));

    std::optional<GameList> united = GameList::CreateFromGames(std::move(games), msg);
    // Reached only when neither record holds a game.
    if (!united) return LocalizedError("gamelist.unite_failed");
    if (united->Count() > GameList::MaxGames) {
        return ExchangeError{HexLocalization::Format("gamelist.unite_too_many", {{"max", GameList::MaxGames}})};
    }
    return *std::move(united);
}

}  // namespace vintaro
