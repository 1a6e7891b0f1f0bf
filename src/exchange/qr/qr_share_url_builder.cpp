/*
 * Fixes the link format for games and lists that go to the serializer. For ready-made text it
 * decides by the prefix whether that is already an address or must first be wrapped into a share
 * link.
 */
#include "exchange/qr/qr_share_url_builder.h"

#include "base/text.h"
#include "exchange/game_record_io.h"
#include "exchange/game_share_codec.h"

namespace vintaro::QrShareUrlBuilder {
namespace {

ShareOptions AsLink(std::string_view sharePage) {
    return {GameShareFormat::Base64Url, std::string(sharePage)};
}

}  // namespace

std::string BuildFromGame(std::string_view sharePage, const Game& game, GameSaveKind kind,
                          const std::optional<CellList>& stateCells, const std::optional<std::string>& msg) {
    return GameRecordIo::Serialize(game, kind, stateCells, msg, AsLink(sharePage));
}

std::string BuildFromList(std::string_view sharePage, const GameList& list) {
    return GameRecordIo::SerializeList(list, AsLink(sharePage));
}

bool IsWebAddress(std::string_view text) {
    return StartsWithIgnoreCase(text, "http://") || StartsWithIgnoreCase(text, "https://");
}

std::string EnsurePlayableUrl(std::string_view sharePage, std::string_view payload) {
    // Trimming would leave nothing of a blank payload, and an empty text cannot be encoded into a
    // link.
    if (IsBlank(payload)) return std::string(payload);
    const std::string trimmed = Trim(payload);
    // Any web address is kept, not only one that starts with the share page.
    return IsWebAddress(trimmed) ? trimmed : GameShareCodec::BuildShareUrl(sharePage, trimmed);
}

}  // namespace vintaro::QrShareUrlBuilder
