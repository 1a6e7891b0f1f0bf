#include "server/game_list_api.h"

#include "base/bytes.h"
#include "base/text.h"
#include "server/halden_api_client.h"
#include "server/read_answer.h"

namespace vintaro::GameListApi {
namespace {

std::optional<FetchResult> ParseFetch(const Json& answer) {
    if (answer.IsNull()) return std::nullopt;
    // A hosted list need not name its schema, even beside a "game" member that makes it look like a single game.
    Json record = answer;
    if (record.Has("games") && !record.Has("schema") && !GameList::LooksLikeListObject(record)) {
        record.Set("schema", GameList::DefaultSchema);
    }
    ExchangeResult<GameList> list = GameList::TryParse(record.Dump());
    if (!list) return std::nullopt;

    FetchResult fetched{ScalarText(answer["id"]), ScalarText(answer["msg"]), std::move(*list)};
    if (fetched.msg.empty()) fetched.msg = fetched.list.msg.value_or("");
    return fetched;
}

}  // namespace

Routine<ApiAnswer<FetchResult>> Get(const std::string& id) {
    if (IsBlank(id)) return FailLocally<FetchResult>("empty id");
    const std::string path = "/game-lists/" + EscapeUriComponent(Trim(id)) + "?" + HaldenAPIClient::AppQuery();
    return ReadAnswer(HaldenAPIClient::Get(path, UseAuth::No), ParseFetch);
}

}  // namespace vintaro::GameListApi
