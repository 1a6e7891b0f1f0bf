/*
 * Sends the competition requests and reads their answers into records. The calls share QuerySuffix
 * and UseAuth to say who the player is, and the parsers share a set of lenient readers that fall
 * back to a default where a single member is missing or unreadable. Tasks are treated more
 * strictly: one that cannot be read or shown makes ParseStart and ParseSolve give nothing, so that
 * no damaged board reaches the player.
 */
#include "competitions/competition_api.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/core.h>

#include "base/bytes.h"
#include "base/json.h"
#include "base/text.h"
#include "exchange/exchange_json.h"
#include "server/anonymous_user_service.h"
#include "server/auth_session.h"
#include "server/read_answer.h"

namespace vintaro::CompetitionApi {
namespace {

/// x, y and value.
constexpr size_t kCellRowLength = 3;
/// A target may be a bare value.
constexpr size_t kShortestTargetRow = 1;

/// Leaves out what is not a row of at least `minRowLength` values.
Json ReadRows(const Json& rows, size_t minRowLength) {
    // With a minimum of 3, the row [4, 5] is left out and [4, 5, 6, 7] is cut to [4, 5, 6]; with a
    // minimum of 1, [9] stays as it is. A kept row with an unreadable element throws instead of
    // being skipped, because a task without that row would be a different puzzle.
    Json kept = Json::Array();
    for (const Json& row : rows.Items()) {
        if (row.Items().size() < minRowLength) continue;
        Json numbers = Json::Array();
        for (size_t i = 0; i < std::min(row.Items().size(), kCellRowLength); ++i) {
            const std::optional<int> number = ConvertToInt(row.Items()[i]);
            if (!number) throw GameFormatError("A task holds something that is not an integer.");
            numbers.Push(*number);
        }
        kept.Push(std::move(numbers));
    }
    return kept;
}

/// False when the block holds a task that is of no use, which spoils the whole answer.
bool TryReadGameBlock(const Json& block, std::optional<CompetitionGameTask>& game) {
    // A missing block is normal, for instance after the last task, and leaves the game empty. A
    // block without a task object gives a game without a task, which HasNextTask reports as none.
    if (!block.IsObject()) return true;
    game = CompetitionGameTask{.seq = ReadInt(block, "seq"), .game_id = ReadString(block, "game_id")};
    try {
        if (block["task"].IsObject()) game->task = ParseTaskGame(block["task"]);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

ActiveCompetition ReadActiveCompetition(const Json& item) {
    return {
        .id = ReadInt(item, "id"),
        .tournament_id = ReadInt(item, "tournament_id"),
        .tournament_code = ReadString(item, "tournament_code"),
        .tournament_name = ReadString(item, "tournament_name"),
        .period_kind = ReadString(item, "period_kind"),
        .period_key = ReadString(item, "period_key"),
        .complexity_level = ReadInt(item, "complexity_level"),
        .prize_collectible_code = ReadString(item, "prize_collectible_code"),
        .prize_collectible_name = ReadString(item, "prize_collectible_name"),
        .next_seq = ReadInt(item, "next_seq", 1),
        .games_total = ReadInt(item, "games_total", kDefaultGamesTotal),
        .starts_at = ReadDateTime(item, "starts_at"),
        .ends_at = ReadDateTime(item, "ends_at"),
        .started_at = ReadDateTime(item, "started_at"),
        .prize_image_url = ReadString(item, "prize_image_url"),
        .title = ReadString(item, "title"),
        .is_owner = ReadBool(item, "is_owner"),
    };
}

// Adds the "?" itself, so paths are passed without a query. The default body is an empty JSON
// object, for calls that have nothing to say beyond their path.
Routine<ApiResult> Post(const std::string& path, std::string body = "{}") {
    return HaldenAPIClient::PostJson(path + "?" + QuerySuffix(), std::move(body), UseAuth());
}

}  // namespace

Routine<ApiAnswer<std::vector<ActiveCompetition>>> GetActive() {
    return ReadAnswer(HaldenAPIClient::Get("/competitions/active?" + QuerySuffix(), UseAuth()), ParseActiveList);
}

Routine<ApiAnswer<StartResult>> Start(int competitionId) {
    return ReadAnswer(Post(fmt::format("/competitions/{}/start", competitionId)), ParseStart);
}

Routine<ApiAnswer<SolveResult>> Solve(int competitionId, int seq, const Game& game) {
    const std::string path = fmt::format("/competitions/{}/games/{}/solve", competitionId, seq);
    return ReadAnswer(Post(path, BuildSolveBody(game)), ParseSolve);
}

Routine<ApiResult> Cancel(int competitionId) {
    return Post(fmt::format("/competitions/{}/cancel", competitionId));
}

Routine<ApiResult> UnsubscribeTournament(int tournamentId) {
    return Post(fmt::format("/tournaments/{}/unsubscribe", tournamentId));
}

// Has neither "?" nor "&" in front; the caller joins it to its path. It asks IsLoggedIn just as
// UseAuth does, so a request names its player either by the login or by the installation id.
std::string QuerySuffix() {
    if (AuthSession::Instance().IsLoggedIn()) return HaldenAPIClient::AppQuery();
    return HaldenAPIClient::AppQuery() +
           "&installation_id=" + EscapeUriComponent(AnonymousUserService::EnsureInstallationId());
}

// The return type is qualified because this function hides the type of the same name inside the
// namespace. In front of "::" the language ignores functions, so UseAuth::Yes still finds the
// type.
vintaro::UseAuth UseAuth() {
    return AuthSession::Instance().IsLoggedIn() ? UseAuth::Yes : UseAuth::No;
}

std::optional<std::vector<ActiveCompetition>> ParseActiveList(const Json& answer) {
    if (answer.IsNull()) return std::nullopt;
    std::vector<ActiveCompetition> items;
    for (const Json& item : answer["items"].Items()) {
        if (!item.IsObject()) continue;
        ActiveCompetition competition = ReadActiveCompetition(item);
        // A missing games_total was read as 3 and passes; an explicit 0 or a negative number drops
        // the competition from the list.
        if (competition.HasPlayableTasks()) items.push_back(std::move(competition));
    }
    return items;
}

std::optional<StartResult> ParseStart(const Json& answer) {
    StartResult start{
        .competition_id = ReadInt(answer, "competition_id"),
        .tournament_id = ReadInt(answer, "tournament_id"),
        .tournament_name = ReadString(answer, "tournament_name"),
        .period_key = ReadString(answer, "period_key"),
        .games_total = ReadInt(answer, "games_total", kDefaultGamesTotal),
        .next_seq = ReadInt(answer, "next_seq", 1),
    };
    if (!answer.IsObject() || !TryReadGameBlock(answer["game"], start.game)) return std::nullopt;
    return start;
}

std::optional<SolveResult> ParseSolve(const Json& answer) {
    // An answer with "solved_seq": 2 and nothing else is accepted, as not completed and without a
    // next game. An empty object reads as solved_seq 0 and gives nothing.
    SolveResult solve{
        .competition_id = ReadInt(answer, "competition_id"),
        .solved_seq = ReadInt(answer, "solved_seq"),
        .next_seq = ReadInt(answer, "next_seq"),
        .completed = ReadBool(answer, "completed"),
        .awarded_collectible_code = ReadString(answer, "awarded_collectible_code"),
        .awarded_quantity = ReadInt(answer, "awarded_quantity"),
        .tournament_name = ReadString(answer, "tournament_name"),
        .period_key = ReadString(answer, "period_key"),
        .games_total = ReadInt(answer, "games_total", kDefaultGamesTotal),
    };
    // A solution that the server took always names the task it took; an answer without that is none, whatever its
    // status. The other members are read as leniently as ever: a missing "completed" is false.
    if (!answer.IsObject() || solve.solved_seq <= 0 || !TryReadGameBlock(answer["next_game"], solve.next_game)) {
        return std::nullopt;
    }
    return solve;
}

Game ParseTaskGame(const Json& task) {
    // The record is built anew from chosen members instead of copying the task, which is what
    // keeps a solution or message in the answer out of the game.
    Json record = Json::Object({
        {"t", ReadRows(task["t"], kShortestTargetRow)},
        {"s", ReadRows(task["s"], kCellRowLength)},
        {"tm", ReadInt(task, "tm")},
    });
    for (const std::string_view key : {"r", "n", "gl"}) {
        // An empty code is left out, so Game::FromDict sees the member as absent rather than as
        // empty text.
        if (std::string code = ReadString(task, key); !code.empty()) record.Set(key, std::move(code));
    }
    Game game = Game::FromDict(record);
    // Throws for values that cannot be displayed; TryReadGameBlock catches this together with the
    // errors of reading.
    ExchangeJson::EnsureValuesCanBeShown(game);
    return game;
}

std::string BuildSolveBody(const Game& game) {
    if (!game.HasSolution()) return "{}";
    // Plain integers, whatever notation the game is played in.
    std::vector<std::string> rows;
    // Two cells (0, 1, 5) and (2, 3, 4) become {"solution":{"sol":[[0, 1, 5], [2, 3, 4]]}}.
    for (const CellValue& cell : *game.sol) rows.push_back(fmt::format("[{}, {}, {}]", cell.x, cell.y, cell.value));
    return R"({"solution":{"sol":[)" + Join(rows, ", ") + "]}}";
}

std::optional<int> ConvertToInt(const Json& value) {
    if (const std::optional<bool> flag = value.AsBool()) return *flag ? 1 : 0;
    // Fractions are rounded to the nearest integer, with halves going to the even neighbour in the
    // default rounding mode: 2.6 gives 3 and 2.5 gives 2. The result passes through Json again so
    // that AsInt can turn down what does not fit an int.
    if (const std::optional<double> number = value.AsDouble()) return Json(std::nearbyint(*number)).AsInt();
    return ParseInt(value.Text());
}

int ReadInt(const Json& record, std::string_view key, int fallback) {
    return ConvertToInt(record[key]).value_or(fallback);
}

std::string ReadString(const Json& record, std::string_view key) {
    return ScalarText(record[key]);
}

bool ReadBool(const Json& record, std::string_view key) {
    // Compared as text, so a JSON flag and the string "True" both count, while the number 1 does
    // not.
    return EqualsIgnoreCase(ReadString(record, key), "true");
}

std::optional<IsoTime> ReadDateTime(const Json& record, std::string_view key) {
    return ParseIsoTime(Trim(record[key].Text()));
}

}  // namespace vintaro::CompetitionApi
