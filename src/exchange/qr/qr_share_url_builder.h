// Makes sure that what goes into a QR code is a link which the share page can open, whatever the share format.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/game_list.h"

namespace vintaro::QrShareUrlBuilder {

std::string BuildFromGame(std::string_view sharePage, const Game& game, GameSaveKind kind,
                          const std::optional<CellList>& stateCells, const std::optional<std::string>& msg);
std::string BuildFromList(std::string_view sharePage, const GameList& list);

/// Whether the text begins with "http://" or "https://", in any case.
bool IsWebAddress(std::string_view text);
/// A web address stays, trimmed; so does a blank text. Anything else is taken as JSON and wrapped into a link.
std::string EnsurePlayableUrl(std::string_view sharePage, std::string_view payload);

}  // namespace vintaro::QrShareUrlBuilder
