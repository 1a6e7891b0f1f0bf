// The main state, the game mode and the request for the next game. Anybody may change them at any time; the dispatcher
// acts on the outcome once a frame.
#pragma once

#include <optional>

#include "base/ticket.h"
#include "play/new_game_request.h"

namespace vintaro {

class GameFlow {
public:
    MainStateType MainState() const { return mainState_; }
    GameModeType GameMode() const { return gameMode_; }

    /// `NewGame` requests an ordinary new game; any other state withdraws a pending request.
    void SetMainStateGameMode(MainStateType state, GameModeType mode);
    /// Replaces a pending request, and ends the list play or competition that the new game does not belong to.
    void RequestNewGame(NewGameRequest request);

    /// Present exactly while the main state is `NewGame`, which lasts until the play screen is shown.
    const std::optional<NewGameRequest>& PendingRequest() const { return pendingRequest_; }
    /// The list play or competition of the latest request, unless that has ended by itself.
    GameSeries* ActiveSeries() const;
    /// Goes stale with the next request or claim.
    Ticket NewGameTicket() const { return requests_.Current(); }
    /// For a game that is on its way, as from the server: earlier tickets go stale as at a request. The claim lasts
    /// until the next request or claim, or until it is released with its ticket still current.
    Ticket ClaimBoard();
    void ReleaseBoard(const Ticket& claim);
    bool IsBoardClaimed() const { return claim_.IsCurrent(); }

    /// True once after state or mode have changed.
    bool ConsumeChange();

private:
    void Store(MainStateType state, GameModeType mode);

    MainStateType mainState_ = MainStateType::None;
    GameModeType gameMode_ = GameModeType::Vozerirov;
    bool mainStateChangeEvent_ = false;
    std::optional<NewGameRequest> pendingRequest_;
    GameSeries* series_ = nullptr;
    TicketSource requests_;
    /// Current while the latest request is a claim that has not been released.
    Ticket claim_;
};

}  // namespace vintaro
