/*
 * Collects what is asked for between two frames, so that the reader of ConsumeChange acts on the
 * latest outcome alone. Changes of state and requests both end in Store, which raises the change
 * flag. Requests and claims draw on one ticket source, so each of them makes all earlier tickets
 * stale, including an earlier claim.
 */
#include "shell/game_flow.h"

#include <array>
#include <utility>

#include "base/log.h"

namespace vintaro {

namespace {

// Indexed by the value of the enum, so the order must follow MainStateType, as that of the next
// array must follow GameModeType.
constexpr std::array kStateNames{"None", "InGame", "OuterGame", "NewGame", "End"};
constexpr std::array kModeNames{"Vozerirov", "Dorivovada", "Tutorial"};

}  // namespace

void GameFlow::SetMainStateGameMode(MainStateType state, GameModeType mode) {
    if (state == MainStateType::NewGame) {
        RequestNewGame({.mode = mode});
        return;
    }
    pendingRequest_.reset();
    Store(state, mode);
}

void GameFlow::RequestNewGame(NewGameRequest request) {
    // Otherwise the solution of the new game would be stored in the list, or posted to the competition.
    GameSeries* previous = ActiveSeries();
    series_ = request.series;
    // The next game of the same series leaves it running; a request with another series, or with
    // none, ends it.
    if (previous != nullptr && previous != series_) previous->Clear();

    requests_.Renew();
    Store(MainStateType::NewGame, request.mode);
    pendingRequest_ = std::move(request);
}

Ticket GameFlow::ClaimBoard() {
    claim_ = requests_.Renew();
    return claim_;
}

void GameFlow::ReleaseBoard(const Ticket& claim) {
    // A stale ticket must not end a newer claim: after claims A and B, releasing A changes nothing
    // and B still holds the board.
    if (claim.IsCurrent()) claim_ = {};
}

GameSeries* GameFlow::ActiveSeries() const {
    return series_ != nullptr && series_->IsActive() ? series_ : nullptr;
}

bool GameFlow::ConsumeChange() {
    return std::exchange(mainStateChangeEvent_, false);
}

void GameFlow::Store(MainStateType state, GameModeType mode) {
    Log::Info("DispatcherScript.SetMainStateGameMode, NewState: <state:{}, gameMode:{}>",
              kStateNames.at(static_cast<size_t>(state)), kModeNames.at(static_cast<size_t>(mode)));
    // A second request in the same mode raises no flag here, but is still built, since the
    // dispatcher also looks at the pending request.
    if (state == mainState_ && mode == gameMode_) return;
    mainState_ = state;
    gameMode_ = mode;
    mainStateChangeEvent_ = true;
}

}  // namespace vintaro
