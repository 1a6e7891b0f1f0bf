/*
 * Builds the anonymous-player requests and turns their answers into typed records. Each call joins
 * a path with `AppQuery`, adds a JSON body except for the GET, and hands the request to
 * `ReadAnswer` with the reader that fits its answer. The three calls that give back a player share
 * `ReadPlayer` and go out with `UseAuth::No`; only the merge uses `UseAuth::Yes`, since it
 * concerns an account.
 */
#include "server/anonymous_user_api.h"

#include <algorithm>

#include "base/bytes.h"
#include "server/halden_api_client.h"
#include "server/read_answer.h"

namespace vintaro::AnonymousUserApi {
namespace {

using HaldenAPIClient::AppQuery;

std::int64_t ReadTotalScore(const Json& json) {
    // A total that is missing, not an integer or negative counts as 0: -5 gives 0, while 120 stays
    // 120.
    return std::max<std::int64_t>(0, json["total_score"].AsInt64().value_or(0));
}

/// An object without a name is not a player: taking it for one would wipe the stored names and the score.
std::optional<ApiAnonymousUserResponse> ReadPlayer(const Json& json) {
    if (json["short_name"].Text().empty()) return std::nullopt;
    return ApiAnonymousUserResponse{json["short_name"].Text(), json["long_name"].Text(), ReadTotalScore(json)};
}

std::optional<ApiUserPrefsResponse> ReadUserPrefs(const Json& json) {
    // No name is asked for here, so any object passes, and one without a total reads as 0.
    if (!json.IsObject()) return std::nullopt;
    return ApiUserPrefsResponse{ReadTotalScore(json)};
}

}  // namespace

Routine<ApiAnswer<ApiAnonymousUserResponse>> Register(std::string installationId, std::string shortName) {
    const Json body = Json::Object({{"installation_id", installationId}, {"short_name", shortName}});
    return ReadAnswer(HaldenAPIClient::PostJson("/anonymous/register?" + AppQuery(), body.Dump(), UseAuth::No),
                      ReadPlayer);
}

// The path is built before the routine is returned, so the reference need only hold during the
// call itself.
Routine<ApiAnswer<ApiAnonymousUserResponse>> GetMe(const std::string& installationId) {
    const std::string path = "/anonymous/me?installation_id=" + EscapeUriComponent(installationId) + "&" + AppQuery();
    return ReadAnswer(HaldenAPIClient::Get(path, UseAuth::No), ReadPlayer);
}

Routine<ApiAnswer<ApiAnonymousUserResponse>> PutScore(std::string installationId, std::int64_t totalScore) {
    const Json body =
        Json::Object({{"installation_id", installationId}, {"total_score", std::max<std::int64_t>(0, totalScore)}});
    return ReadAnswer(HaldenAPIClient::PutJson("/anonymous/me/score?" + AppQuery(), body.Dump(), UseAuth::No),
                      ReadPlayer);
}

Routine<ApiAnswer<ApiUserPrefsResponse>> Merge(std::string installationId) {
    const Json body = Json::Object({{"installation_id", installationId}});
    return ReadAnswer(HaldenAPIClient::PostJson("/anonymous/merge?" + AppQuery(), body.Dump(), UseAuth::Yes),
                      ReadUserPrefs);
}

}  // namespace vintaro::AnonymousUserApi
