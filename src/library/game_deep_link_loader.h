// Holds what a launch link asked for until the shell is ready to act on it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/launch_link.h"
#include "library/library_host.h"

namespace vintaro {

/// Readies a game from the library or a link for player mode. Only a game with a solution and no player's cells keeps
/// its solution, and opens showing it.
OpenGameAs PrepareLoadedGameForPlay(Game& game);

/// At most one share target is pending, and beside it an invite code.
class GameDeepLinkLoader {
public:
    static GameDeepLinkLoader& Instance();

    /// Captures the link that the game was started with, until `RetireApplicationUrl` is called.
    bool TryCaptureFromApplicationUrl();
    /// Start-up has handed that link over; running start-up again, as a logout does, must not open it once more.
    void RetireApplicationUrl() { applicationUrlRetired_ = true; }
    /// Replaces all pending values, unless the address is blank. True when something is pending because of it.
    bool TryCaptureFromUrl(std::string_view url);
    /// Makes pending what the server answered for the short id, which the caller has consumed.
    bool TryApplyResolvedTarget(std::string_view target);

    bool HasPendingGame() const { return std::holds_alternative<Game>(pending_.target); }
    bool HasPendingList() const { return std::holds_alternative<GameList>(pending_.target); }
    bool HasPendingHostedListId() const { return std::holds_alternative<HostedListId>(pending_.target); }
    bool HasPendingShortId() const { return std::holds_alternative<ShortLinkId>(pending_.target); }
    /// Any of the four above, or a record that does not fit on the board, of which the player has not been told.
    bool HasPendingSharedLink() const { return !std::holds_alternative<std::monostate>(pending_.target); }
    bool HasPendingInviteCode() const { return pending_.inviteCode.has_value(); }

    // Ids and codes are never blank.
    std::optional<std::string> PendingHostedListId() const;
    std::optional<std::string> PendingShortId() const;
    std::optional<std::string> ConsumePendingHostedListId();
    std::optional<std::string> ConsumePendingShortId();
    std::optional<std::string> TryConsumePendingInviteCode();

    /// Forgets the game or list of the pending link; an invite stays.
    void DropPendingSharedLink() { pending_.target = {}; }
    /// Ends a competition and list play, and starts the pending game in player mode.
    bool TryConsumePendingGame(LibraryHost& host);
    bool TryConsumePendingList(LibraryHost& host);
    /// The hosted list that the server sent for the pending id, which the caller has consumed, is pending now unless it
    /// does not fit on the board.
    void TakeFetchedList(GameList list);
    /// True once for a record that was refused because it does not fit on the board.
    bool TryConsumeOffBoardRecord();

private:
    template <typename Target>
    std::optional<Target> Take();

    LaunchLink pending_;
    bool applicationUrlRetired_ = false;
};

}  // namespace vintaro
