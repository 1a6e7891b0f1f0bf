// What competitions, tournaments and awards need of the application around them.
#pragma once

#include <string>

#include "base/ticket.h"
#include "board/rules/game.h"

namespace vintaro {

class CompetitionHost {
public:
    virtual ~CompetitionHost() = default;

    /// Asks for a new game in player mode with this task. The competition must go on through it.
    virtual void StartCompetitionTask(Game task) = 0;
    /// Asks for an ordinary new game in player mode.
    virtual void StartGeneratedGame() = 0;
    /// Goes stale as soon as anybody asks for a new game or claims the board.
    virtual Ticket NewGameTicket() const = 0;
    /// Keeps the board for a task that the server has still to send: nothing else waiting to start a game takes it
    /// meanwhile, and a later request or claim overtakes this one.
    virtual Ticket ClaimBoard() = 0;
    /// The task of the claim is not coming; an overtaken claim is left alone.
    virtual void ReleaseBoard(const Ticket& claim) = 0;
    /// Closes whatever screen the mailbox was opened over.
    virtual void ShowPlayScreen() = 0;
    /// Tells the player why what they asked for did not happen, in a box that they close.
    virtual void Tell(std::string text) = 0;

    virtual double VictoryFanfareSeconds() const = 0;
    virtual void DismissEndOfGameUi() = 0;
    /// Ends a running tutorial. Either way the tutorial counts as completed from now on.
    virtual void AbortTutorial() = 0;

    /// A competition began, moved on or ended: the message bar reads its status line again.
    virtual void RefreshCompetitionStatus() = 0;
    /// The mailbox or a tournament dialog has opened or closed. The bars are hidden while any of them is open.
    virtual void RefreshBarVisibility() = 0;

    // These two do nothing while the server is unreachable.
    virtual void OpenTournamentList() = 0;
    virtual void OpenTournamentDetail(int tournamentId) = 0;
};

}  // namespace vintaro
