// Plays a game list game by game: hands each to the shell, keeps the player's progress in its own copy of the list,
// and writes that back to the library file it came from.
#pragma once

#include <optional>
#include <string>

#include "base/routine.h"
#include "base/ticket.h"
#include "exchange/game_list.h"
#include "library/library_host.h"

namespace vintaro {

class GameListSessionController {
public:
    /// Does not call the host yet, so the host may hold it as a member.
    explicit GameListSessionController(LibraryHost& host) : host_(host) {}

    /// Ends a running competition and starts the first unsolved game. Solved games are only shown, so a list that is
    /// already solved starts with its first.
    /// Lists from links and from the server have no path.
    void Begin(GameList gameList, std::optional<std::string> path);
    void Clear();

    bool IsActive() const { return !list_.games.empty(); }
    /// Empty while no list is played.
    const GameList& List() const { return list_; }
    int CurrentIndex() const { return currentIndex_; }
    int GamesTotal() const { return list_.Count(); }
    std::string ListMessageForDisplay() const { return list_.msg.value_or(""); }
    void SetListMessage(std::optional<std::string> message) { list_.msg = std::move(message); }
    /// Whether solving the game on the board is an end, as it always is outside list play.
    bool ShouldPlayVictoryFanfare() const;

    /// Keeps the progress on the board and switches games. Refused while a solve is being handled.
    bool SelectGame(int index);
    /// Records and stores the solution, waits for the end-of-game display, and moves on to the first unsolved game.
    Routine<> HandleSolveRoutine(Game solvedGame);

    // Both give nothing when there is nothing to save in that kind. A message replaces the record's own.
    std::optional<GameList> CaptureListForSave(GameLogic& gameLogic, GameSaveKind kind,
                                               const std::optional<std::string>& msg);
    std::optional<Game> CaptureCurrentGameForSave(GameLogic& gameLogic, GameSaveKind kind,
                                                  const std::optional<std::string>& msg) const;

private:
    void Reset(GameList gameList, std::optional<std::string> path);
    void LoadGameAt(int index);
    /// False when the board holds neither a solution nor any cell of the player.
    bool CaptureCurrentPlayProgress(GameLogic& gameLogic);
    void TryAutosave();

    LibraryHost& host_;
    GameList list_;
    std::optional<std::string> sourcePath_;
    int currentIndex_ = 0;
    bool advancing_ = false;
    /// Renewed by `Begin` and `Clear`.
    TicketSource plays_;
};

}  // namespace vintaro
