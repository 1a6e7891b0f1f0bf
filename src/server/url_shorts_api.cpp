/*
 * Sends both requests without authentication and accepts an answer only if it holds the field that
 * the caller asked for.
 */
#include "server/url_shorts_api.h"

#include "base/bytes.h"
#include "base/text.h"
#include "server/halden_api_client.h"
#include "server/read_answer.h"

namespace vintaro::UrlShortsApi {
namespace {

std::optional<CreateResult> ReadCreated(const Json& json) {
    CreateResult created{ScalarText(json["short_id"])};
    if (created.short_id.empty()) return std::nullopt;
    return created;
}

std::optional<FetchResult> ReadFetched(const Json& json) {
    FetchResult fetched{ScalarText(json["short_id"]), ScalarText(json["target"])};
    // Only the target is required; `short_id` may come back empty.
    if (fetched.target.empty()) return std::nullopt;
    return fetched;
}

}  // namespace

Routine<ApiAnswer<CreateResult>> Create(const std::string& targetQuery) {
    std::string target = Trim(targetQuery);
    if (target.empty()) return FailLocally<CreateResult>("empty target");
    if (target.starts_with('?')) target.erase(0, 1);
    const std::string path = "/url-shorts?" + HaldenAPIClient::AppQuery();
    const Json body = Json::Object({{"target", target}});
    return ReadAnswer(HaldenAPIClient::PostJson(path, body.Dump(), UseAuth::No), ReadCreated);
}

Routine<ApiAnswer<FetchResult>> Get(const std::string& shortId) {
    if (IsBlank(shortId)) return FailLocally<FetchResult>("empty id");
    // Escaping keeps the id within one path segment: "a/b" becomes "a%2Fb" and cannot address
    // another path.
    const std::string path = "/url-shorts/" + EscapeUriComponent(Trim(shortId)) + "?" + HaldenAPIClient::AppQuery();
    return ReadAnswer(HaldenAPIClient::Get(path, UseAuth::No), ReadFetched);
}

}  // namespace vintaro::UrlShortsApi
