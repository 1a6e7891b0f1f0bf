/*
 * Turns calls into HTTP requests on the tournament and prize-image paths, and their answers into
 * records. The public functions choose the path, the body and the parser, while the four Send
 * helpers add the query suffix and the authentication setting from CompetitionApi; a request that
 * went around them would have to bring both itself. Calls with a record to return go through
 * ReadAnswer, the others hand back the bare result. Games for a manual competition are written as
 * JSON tasks by TaskJson.
 */
#include "competitions/tournaments/tournament_api.h"

#include <algorithm>

#include "base/bytes.h"
#include "base/json.h"
#include "base/text.h"
#include "competitions/competition_api.h"
#include "server/halden_api_client.h"
#include "server/read_answer.h"

namespace vintaro::TournamentApi {

namespace {

constexpr std::string_view kUnnamedPrize = "Prize";

std::string TournamentPath(int tournamentId) {
    return "/tournaments/" + std::to_string(tournamentId);
}

std::string PrizeImagePath(int imageId) {
    return "/prize-images/" + std::to_string(imageId);
}

// The list path already has a "?filter=" part, so the suffix is joined to it with "&". A path such
// as "/tournaments/7" gets "?" instead.
std::string WithQuery(const std::string& path) {
    return path + (Contains(path, "?") ? "&" : "?") + CompetitionApi::QuerySuffix();
}

Routine<ApiResult> SendGet(const std::string& path) {
    return HaldenAPIClient::Get(WithQuery(path), CompetitionApi::UseAuth());
}

Routine<ApiResult> SendPost(const std::string& path, std::string body) {
    return HaldenAPIClient::PostJson(WithQuery(path), std::move(body), CompetitionApi::UseAuth());
}

Routine<ApiResult> SendPatch(const std::string& path, std::string body) {
    return HaldenAPIClient::PatchJson(WithQuery(path), std::move(body), CompetitionApi::UseAuth());
}

Routine<ApiResult> SendDelete(const std::string& path) {
    return HaldenAPIClient::Delete(WithQuery(path), CompetitionApi::UseAuth());
}

// For the POST requests that are answered with a tournament. Where there is nothing to send, as in
// Subscribe, the body is still an empty JSON object.
Routine<ApiAnswer<Tournament>> PostTournament(const std::string& path, std::string body = "{}") {
    return ReadAnswer(SendPost(path, std::move(body)), ParseTournament);
}

// One row for each cell, in the order of the list: x 2, y 5 and value 7 give [2,5,7].
Json Rows(const CellList& cells) {
    Json rows = Json::Array();
    for (const CellValue& cell : cells) rows.Push(Json::Array({cell.x, cell.y, cell.value}));
    return rows;
}

// The length of a row tells which parts the target has: position 2, 5 with value 7 gives [2,5,7],
// the position alone [2,5], and the value alone [7]. A target with neither gives an empty row, so
// that the rows still match the list one for one.
Json Rows(const TargetList& targets) {
    Json rows = Json::Array();
    for (const GameTarget& target : targets) {
        Json row = target.position ? Json::Array({target.position->x, target.position->y}) : Json::Array();
        if (target.value) row.Push(*target.value);
        rows.Push(std::move(row));
    }
    return rows;
}

}  // namespace

Routine<ApiAnswer<std::vector<Tournament>>> List(std::string_view filter) {
    return ReadAnswer(SendGet("/tournaments?filter=" + EscapeUriComponent(filter)), ParseList);
}

Routine<ApiAnswer<Detail>> Get(int tournamentId) {
    return ReadAnswer(SendGet(TournamentPath(tournamentId)), ParseDetail);
}

Routine<ApiAnswer<Tournament>> Subscribe(int tournamentId) {
    return PostTournament(TournamentPath(tournamentId) + "/subscribe");
}

Routine<ApiResult> Unsubscribe(int tournamentId) {
    return CompetitionApi::UnsubscribeTournament(tournamentId);
}

Routine<ApiResult> SetSubscribed(int tournamentId, bool subscribed) {
    // Subscribe answers with a tournament and Unsubscribe with a bare result. ResultOf drops the
    // record, so that both branches have the same type.
    return subscribed ? ResultOf(Subscribe(tournamentId)) : Unsubscribe(tournamentId);
}

Routine<ApiAnswer<Tournament>> Unhide(int tournamentId) {
    return PostTournament(TournamentPath(tournamentId) + "/unhide");
}

Routine<ApiAnswer<Tournament>> Join(std::string_view code) {
    return PostTournament("/tournaments/join", Json::Object({{"code", code}}).Dump());
}

Routine<ApiAnswer<Tournament>> PreviewInvite(std::string_view code) {
    // The code becomes part of the path here and has to be escaped for it. Join sends the code
    // inside JSON, where Dump does the quoting.
    return ReadAnswer(SendGet("/tournaments/invite/" + EscapeUriComponent(code)), ParseTournament);
}

Routine<ApiAnswer<Tournament>> Create(const Draft& draft) {
    return PostTournament("/tournaments", draft.ToJson());
}

Routine<ApiAnswer<Tournament>> Update(int tournamentId, const Draft& draft) {
    return ReadAnswer(SendPatch(TournamentPath(tournamentId), draft.ToJson()), ParseTournament);
}

Routine<ApiAnswer<Tournament>> Deactivate(int tournamentId) {
    // The request is a DELETE, but its answer is read as a tournament record, unlike those of
    // RemoveMember and DeletePrizeImage.
    return ReadAnswer(SendDelete(TournamentPath(tournamentId)), ParseTournament);
}

Routine<ApiAnswer<Tournament>> RegenerateInvite(int tournamentId) {
    return PostTournament(TournamentPath(tournamentId) + "/invite-code");
}

Routine<ApiResult> RemoveMember(int tournamentId, int appPlayerId) {
    return SendDelete(TournamentPath(tournamentId) + "/members/" + std::to_string(appPlayerId));
}

Routine<ApiResult> CreateManualCompetition(int tournamentId, std::string_view title, int durationHours,
                                           const std::vector<Game>& games) {
    return SendPost(TournamentPath(tournamentId) + "/competitions",
                    BuildManualCompetitionBody(title, durationHours, games));
}

Routine<ApiAnswer<std::vector<PrizeImage>>> ListPrizeImages() {
    return ReadAnswer(SendGet("/prize-images"), ParsePrizeImages);
}

Routine<ApiAnswer<PrizeImage>> UploadPrizeImage(std::string_view name, std::string_view imageBytes) {
    // The fallback is chosen before trimming: a name of blanks is sent as "Prize", and " Cup " as
    // "Cup".
    const Json body =
        Json::Object({{"name", Trim(IsBlank(name) ? kUnnamedPrize : name)}, {"data_base64", EncodeBase64(imageBytes)}});
    return ReadAnswer(SendPost("/prize-images", body.Dump()), ParsePrizeImage);
}

Routine<ApiAnswer<PrizeImage>> RenamePrizeImage(int imageId, std::string_view name) {
    return ReadAnswer(SendPatch(PrizeImagePath(imageId), Json::Object({{"name", Trim(name)}}).Dump()), ParsePrizeImage);
}

Routine<ApiResult> DeletePrizeImage(int imageId) {
    return SendDelete(PrizeImagePath(imageId));
}

// A duration below one hour is raised to 1, so 0 and -5 are both sent as 1; there is no upper
// limit. The tasks keep the order of the games, and an empty vector gives an empty array.
std::string BuildManualCompetitionBody(std::string_view title, int durationHours, const std::vector<Game>& games) {
    Json tasks = Json::Array();
    for (const Game& game : games) tasks.Push(TaskJson(game));
    return Json::Object({{"title", title}, {"duration_hours", std::max(1, durationHours)}, {"tasks", tasks}}).Dump();
}

// "t" and "s" are written for every game, the other keys only where the game has a solution or
// departs from a default. A missing "r", "n", "tm" or "gl" thus stands for the default, and
// changing a default changes what a short task means.
Json TaskJson(const Game& game) {
    Json task = Json::Object({{"t", Rows(game.t)}, {"s", Rows(game.s)}});
    if (game.HasSolution()) task.Set("sol", Rows(*game.sol));
    if (!game.IsDecimalRepresentation()) task.Set("r", game.RepresentationCode());
    if (!game.IsDefaultAllowedNumbers()) task.Set("n", game.AllowedNumbersCode());
    if (const TargetingMode mode = game.TargetingModeResolved(); mode != TargetingMode::ValueAndPosition) {
        // Sent as the number of the enumerator, so reordering TargetingMode would change what is
        // sent.
        task.Set("tm", static_cast<int>(mode));
    }
    if (!game.IsDefaultGameLogic()) task.Set("gl", game.LogicCode());
    return task;
}

}  // namespace vintaro::TournamentApi
