// Drives the running competition: hands its tasks to the shell one by one, posts each solution, and after the last one
// records the award and returns to ordinary play.
#pragma once

#include <string>

#include "base/routine.h"
#include "base/ticket.h"
#include "competitions/competition_api.h"
#include "competitions/competition_host.h"

namespace vintaro {

class CompetitionSessionController {
public:
    /// Reloads the mailbox and then the awards. Whatever shows them follows by itself.
    static Routine<> RefreshUiRoutine();
    static bool IsCompetitionFinished(const CompetitionApi::SolveResult& solve, int currentSeq, int gamesTotal);

    /// Does not call the host yet, so the host may hold it as a member.
    explicit CompetitionSessionController(CompetitionHost& host) : host_(host) {}

    /// Has the server start or resume a competition, and puts its first unsolved task on the board. A failure is only
    /// logged: the competition stays in the mailbox.
    Routine<> StartCompetitionRoutine(int competitionId);
    void Begin(int competitionId, int firstSeq, std::string tournamentName, std::string periodKey, int gamesTotal);
    void Clear();

    bool IsActive() const { return run_.competitionId > 0; }
    /// For the message bar; empty while no competition runs.
    std::string FormatStatusLine() const;

    /// Posts the solution in `game`, waits out the fanfare and moves on. When the player has turned to another game
    /// meanwhile, it only refreshes the mailbox and the awards.
    Routine<> HandleSolveRoutine(Game game);

private:
    struct Run {
        int competitionId = 0;
        int currentSeq = 0;
        int gamesTotal = CompetitionApi::kDefaultGamesTotal;
        std::string tournamentName = {};
        std::string periodKey = {};
        bool solvePending = false;
    };

    void Replace(Run run);
    void MoveOn(CompetitionApi::SolveResult solve);
    Routine<> FinishRoutine(CompetitionApi::SolveResult solve);
    void PlayTask(Game task);

    CompetitionHost& host_;
    Run run_;
    /// Renewed by `Begin` and `Clear`.
    TicketSource runs_;
    TicketSource starts_;
    /// Stale once somebody else has asked for a game. The controller's own requests take a fresh one.
    Ticket noForeignGame_;
};

}  // namespace vintaro
