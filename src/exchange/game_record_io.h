// The one door for every game or list that is saved, shared, pasted or opened from a link.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/exchange_result.h"
#include "exchange/game_list.h"
#include "exchange/game_share_format.h"

namespace vintaro::GameRecordIo {

/// See `GamePayload::FromGame` for what goes along.
std::string Serialize(const Game& game, GameSaveKind kind, const std::optional<CellList>& stateCells,
                      const std::optional<std::string>& msg, const ShareOptions& share);
std::string SerializeList(const GameList& list, const ShareOptions& share);

/// Reads JSON text, a share link, "g=..." or a bare token. Short links and hosted lists need the server and are not
/// resolved here. The errors are texts for the player.
ExchangeResult<GameOrList> TryDeserializeRecord(std::string_view raw);
ExchangeResult<Game> TryDeserialize(std::string_view raw);
ExchangeResult<GameList> TryDeserializeList(std::string_view raw);

}  // namespace vintaro::GameRecordIo
