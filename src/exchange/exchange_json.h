// What the game reader and the list reader share: capped parsing, and the checks on a game that has been read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "board/rules/game.h"
#include "exchange/exchange_result.h"

namespace vintaro::ExchangeJson {

/// Throws JsonError for malformed text, and for one far larger or deeper than any record.
Json Parse(std::string_view text);

/// A string's own text, or any other value as JSON; nothing for null.
std::optional<std::string> TextOf(const Json& value);

/// The game's record as a JSON object.
Json ToObject(const Game& game);

/// Throws GameFormatError for a value that the game could neither show nor write again, and for far more targets
/// or cells than a board has.
void EnsureValuesCanBeShown(const Game& game);

/// The player's text for a key.
ExchangeError LocalizedError(std::string_view key);

}  // namespace vintaro::ExchangeJson
