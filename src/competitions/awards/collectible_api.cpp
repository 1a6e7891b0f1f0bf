/*
 * Fetches the player's collectibles and turns the server's JSON into records. GetCollectibles
 * sends the request with the same player identification as the competition calls and hands the
 * answer to ParseList, which reads the entries, the tournaments behind them and their grant times.
 */
#include "competitions/awards/collectible_api.h"

#include <algorithm>

#include "base/json.h"
#include "competitions/competition_api.h"
#include "server/read_answer.h"

namespace vintaro::CollectibleApi {
namespace {

using CompetitionApi::ReadInt;
using CompetitionApi::ReadString;

std::optional<UnixMs> ReadGrantTime(const Json& record) {
    // The server's time is kept as a UTC instant; a missing or unreadable one stays absent instead
    // of turning into time zero.
    const std::optional<IsoTime> time = CompetitionApi::ReadDateTime(record, "last_granted_at");
    return time ? std::optional(time->Utc()) : std::nullopt;
}

std::vector<CollectibleSource> ParseSources(const Json& list) {
    std::vector<CollectibleSource> sources;
    for (const Json& source : list.Items()) {
        if (!source.IsObject()) continue;
        sources.push_back({
            .tournament_id = ReadInt(source, "tournament_id"),
            .tournament_name = ReadString(source, "tournament_name"),
            .prize_name = ReadString(source, "prize_name"),
            .quantity = ReadInt(source, "quantity"),
            .last_granted_at = ReadGrantTime(source),
        });
    }
    return sources;
}

}  // namespace

Routine<ApiAnswer<CollectibleList>> GetCollectibles() {
    const std::string path = "/collectibles?" + CompetitionApi::QuerySuffix();
    return ReadAnswer(HaldenAPIClient::Get(path, CompetitionApi::UseAuth()), ParseList);
}

std::optional<CollectibleList> ParseList(const Json& answer) {
    // Null is a failed read, while an answer without items is a valid empty list; PlayerAwards
    // replaces its entries only for the latter.
    if (answer.IsNull()) return std::nullopt;
    CollectibleList entries;
    for (const Json& item : answer["items"].Items()) {
        if (!item.IsObject()) continue;
        entries.push_back({
            .id = ReadInt(item, "id"),
            .code = ReadString(item, "code"),
            .name = ReadString(item, "name"),
            .rating = ReadInt(item, "rating"),
            .image_url = ReadString(item, "image_url"),
            .quantity = ReadInt(item, "quantity"),
            .last_granted_at = ReadGrantTime(item),
            .sources = ParseSources(item["sources"]),
        });
    }
    // The sort is not stable, so entries of equal rating come in no guaranteed order.
    std::ranges::sort(entries, {}, &CollectibleEntry::rating);
    return entries;
}

}  // namespace vintaro::CollectibleApi
