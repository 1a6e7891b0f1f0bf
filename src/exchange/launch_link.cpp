/*
 * Turns a link, a record's text or a server's answer into the one thing to open. Parse looks for
 * the two kinds of id first and decodes a record only when neither is there. ParseResolvedTarget
 * accepts just a record or a hosted list. Records on both paths go through TargetOf, which checks
 * that they can be opened.
 */
#include "exchange/launch_link.h"

#include "exchange/game_record_io.h"
#include "exchange/game_share_codec.h"
#include "exchange/invite_link.h"

namespace vintaro {
namespace {

ShareTarget ReadRecord(std::string_view url) {
    // A record that cannot be read gives the empty target, the same as a link without one.
    ExchangeResult<GameOrList> record = GameRecordIo::TryDeserializeRecord(url);
    if (!record) return {};
    return LaunchLink::TargetOf(*std::move(record), TargetRule::Required);
}

ShareTarget ParseShareTarget(std::string_view url) {
    if (auto id = GameShareCodec::ExtractShortParam(url)) return ShortLinkId{*std::move(id)};
    if (auto id = GameShareCodec::ExtractGameListIdParam(url)) return HostedListId{*std::move(id)};
    if (GameShareCodec::ExtractGParam(url)) return ReadRecord(url);
    return {};
}

}  // namespace

LaunchLink LaunchLink::Parse(std::string_view url) {
    // A game's text opens as the library's paste opens it. Its message may hold what looks like a query, so nothing of
    // it is read as one.
    if (GameShareCodec::IsJsonText(url)) return {.target = ReadRecord(url)};
    return {.target = ParseShareTarget(url), .inviteCode = TournamentFormat::TryParseInviteCode(url)};
}

std::string LaunchLink::LoggedPart(std::string_view url) {
    if (GameShareCodec::IsJsonText(url)) return "a game's text";
    return std::string(url.substr(0, url.find('?')));
}

ShareTarget LaunchLink::ParseResolvedTarget(std::string_view target) {
    const std::string query = GameShareCodec::NormalizeTarget(target);
    // NormalizeTarget has removed a leading "?", so it is put back and ReadRecord gets a query as
    // in a link.
    if (query.starts_with("g=")) return ReadRecord("?" + query);
    if (auto id = GameShareCodec::HostedListIdOfTarget(query)) return HostedListId{*std::move(id)};
    return {};
}

ShareTarget LaunchLink::TargetOf(GameOrList record, TargetRule targets) {
    if (const std::optional<RecordRefusal> refusal = FindRefusalToOpen(record, targets)) {
        // Only the off-board refusal keeps a marker of its own; the others become the empty
        // target.
        return refusal == RecordRefusal::OffBoard ? ShareTarget(OffBoardRecord{}) : ShareTarget();
    }
    return std::visit([](auto& content) { return ShareTarget(std::move(content)); }, record);
}

}  // namespace vintaro
