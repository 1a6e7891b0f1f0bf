/*
 * Chooses the written form for games and lists, and on reading finds out which of the two a text
 * holds. All reading passes through TryDeserializeRecord, which decodes to JSON and hands it to
 * the list or the game reader; the two narrower readers then refuse the other kind.
 */
#include "exchange/game_record_io.h"

#include "base/text.h"
#include "exchange/exchange_json.h"
#include "exchange/game_payload.h"
#include "exchange/game_share_codec.h"

namespace vintaro::GameRecordIo {
namespace {

using ExchangeJson::LocalizedError;

// Serves GamePayload and GameList alike, as both offer the two JSON forms. Links take the compact
// one; every other format gets the full JSON without a page address.
template <typename Record>
std::string Write(const Record& record, const ShareOptions& share) {
    if (share.format != GameShareFormat::Base64Url) return record.ToJson();
    return GameShareCodec::BuildShareUrl(share.sharePage, record.ToCompactUrlJson());
}

template <typename Record>
ExchangeResult<GameOrList> AsEither(ExchangeResult<Record> result) {
    if (!result) return ExchangeError{result.Error()};
    return GameOrList(std::move(*result));
}

// Reading as either kind first lets a list in place of a game get its own message instead of
// passing for a broken game.
template <typename Record>
ExchangeResult<Record> ReadOnly(std::string_view raw, std::string_view otherKindKey) {
    ExchangeResult<GameOrList> record = TryDeserializeRecord(raw);
    if (!record) return ExchangeError{record.Error()};
    if (!std::holds_alternative<Record>(*record)) return LocalizedError(otherKindKey);
    return std::get<Record>(std::move(*record));
}

}  // namespace

std::string Serialize(const Game& game, GameSaveKind kind, const std::optional<CellList>& stateCells,
                      const std::optional<std::string>& msg, const ShareOptions& share) {
    return Write(GamePayload::FromGame(game, kind, stateCells, msg), share);
}

std::string SerializeList(const GameList& list, const ShareOptions& share) {
    return Write(list, share);
}

ExchangeResult<GameOrList> TryDeserializeRecord(std::string_view raw) {
    if (IsBlank(raw)) return LocalizedError("clipboard.empty");
    const ExchangeResult<std::string> json = GameShareCodec::TryDecodeToJson(raw);
    // The codec's errors are short codes, not texts for the player, so they are replaced.
    if (!json) return LocalizedError("clipboard.no_sevrin");
    // Lists are sorted out first because the game reader would turn them away as invalid.
    if (GameList::LooksLikeListJson(*json)) return AsEither(GameList::TryParse(*json));
    return AsEither(GamePayload::TryParseGameFromLegacyOrPayload(*json));
}

ExchangeResult<Game> TryDeserialize(std::string_view raw) {
    return ReadOnly<Game>(raw, "gamelist.not_a_single_game");
}

ExchangeResult<GameList> TryDeserializeList(std::string_view raw) {
    return ReadOnly<GameList>(raw, "gamelist.not_a_list");
}

}  // namespace vintaro::GameRecordIo
