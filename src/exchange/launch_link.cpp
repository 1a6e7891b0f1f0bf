#include "exchange/launch_link.h"

#include "exchange/game_record_io.h"
#include "exchange/game_share_codec.h"
#include "exchange/invite_link.h"

namespace vintaro {
namespace {

ShareTarget ReadPlayableRecord(std::string_view url) {
    ExchangeResult<GameOrList> record = GameRecordIo::TryDeserializeRecord(url);
    if (!record || !IsPlayableRecord(*record)) return {};
    return std::visit([](auto& content) { return ShareTarget(std::move(content)); }, *record);
}

ShareTarget ParseShareTarget(std::string_view url) {
    if (auto id = GameShareCodec::ExtractShortParam(url)) return ShortLinkId{*std::move(id)};
    if (auto id = GameShareCodec::ExtractGameListIdParam(url)) return HostedListId{*std::move(id)};
    if (GameShareCodec::ExtractGParam(url)) return ReadPlayableRecord(url);
    return {};
}

}  // namespace

LaunchLink LaunchLink::Parse(std::string_view url) {
    return {.target = ParseShareTarget(url), .inviteCode = TournamentFormat::TryParseInviteCode(url)};
}

ShareTarget LaunchLink::ParseResolvedTarget(std::string_view target) {
    const std::string query = GameShareCodec::NormalizeTarget(target);
    if (query.starts_with("g=")) return ReadPlayableRecord("?" + query);
    if (auto id = GameShareCodec::HostedListIdOfTarget(query)) return HostedListId{*std::move(id)};
    return {};
}

}  // namespace vintaro
