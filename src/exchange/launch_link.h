// What a link to the share page asks the game to open.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "exchange/game_list.h"

namespace vintaro {

/// The server knows what it stands for.
struct ShortLinkId {
    std::string id;

    bool operator==(const ShortLinkId&) const = default;
};

/// A game list kept on the server.
struct HostedListId {
    std::string id;

    bool operator==(const HostedListId&) const = default;
};

/// A game or list that was read but does not fit on the board. Nothing opens, and the player is told why.
struct OffBoardRecord {
    bool operator==(const OffBoardRecord&) const = default;
};

/// Ids are never blank, and games and lists are playable.
using ShareTarget = std::variant<std::monostate, ShortLinkId, HostedListId, Game, GameList, OffBoardRecord>;

struct LaunchLink {
    /// Of a short id, a hosted list and a record, the first that the link has.
    ShareTarget target;
    std::optional<std::string> inviteCode;

    /// A link to the share page, or a game's or list's text as a share gives it. What cannot be read or played is left
    /// out.
    static LaunchLink Parse(std::string_view url);
    /// What the log may say of it: a link without its query, which may carry codes.
    static std::string LoggedPart(std::string_view url);
    /// What the server answered for a short id: "g=..." or "gl=...". Never another short id.
    static ShareTarget ParseResolvedTarget(std::string_view target);
    /// The record, unless it cannot be opened. One without a target is left out unnoticed.
    static ShareTarget TargetOf(GameOrList record, TargetRule targets);
};

}  // namespace vintaro
