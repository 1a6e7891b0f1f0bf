// Drives the running competition: hands its tasks to the shell one by one, posts each solution, and after the last one
// records the award and returns to ordinary play. A solution that the server cannot take yet is kept until it can.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/routine.h"
#include "base/ticket.h"
#include "base/weak.h"
#include "competitions/competition_api.h"
#include "competitions/competition_host.h"
#include "competitions/unsent_solves.h"

namespace vintaro {

class CompetitionSessionController {
public:
    /// Reloads the mailbox and then the awards. Whatever shows them follows by itself.
    static Routine<> RefreshUiRoutine();
    static bool IsCompetitionFinished(const CompetitionApi::SolveResult& solve, int currentSeq, int gamesTotal);

    /// Does not call the host yet, so the host may hold it as a member.
    explicit CompetitionSessionController(CompetitionHost& host);

    /// Has the server start or resume a competition, and puts its first unsolved task on the board. A failure is only
    /// logged: the competition stays in the mailbox.
    Routine<> StartCompetitionRoutine(int competitionId);
    void Begin(int competitionId, int firstSeq, std::string tournamentName, std::string periodKey, int gamesTotal);
    void Clear();

    bool IsActive() const { return run_.competitionId > 0; }
    /// For the message bar; empty while no competition runs.
    std::string FormatStatusLine() const;

    /// Keeps the solution in `game` until the server has it, waits out the fanfare and the answer, and moves on. While
    /// no answer comes, the status line says that the solution waits for the server. When the player has turned to
    /// another game meanwhile, the answer only refreshes the mailbox and the awards.
    Routine<> HandleSolveRoutine(Game game);
    /// Sends the current player's solutions that the server has not taken yet, from this or an earlier run of the
    /// game, as soon as it can be reached.
    void SendUnsentSolves();

private:
    struct Run {
        int competitionId = 0;
        int currentSeq = 0;
        int gamesTotal = CompetitionApi::kDefaultGamesTotal;
        std::string tournamentName = {};
        std::string periodKey = {};
        bool solvePending = false;
        /// The solution of the current task has found no server yet.
        bool solveWaiting = false;
    };

    /// The server's last word on a solution: an answer, or a refusal.
    struct Outcome {
        UnsentSolve solve;
        ApiResult result;
        std::optional<CompetitionApi::SolveResult> answer;
    };
    /// The solution that a `HandleSolveRoutine` waits for, and where the outcome goes. Once the routine has ended, or
    /// its run, the outcome is taken as a late one.
    struct Awaited {
        UnsentSolve solve;
        Ticket run;
        std::weak_ptr<std::optional<Outcome>> outcome;

        bool IsFor(const UnsentSolve& other) const;
    };

    void Replace(Run run);
    Routine<> SendUnsentSolvesRoutine();
    void ShowWaiting(const UnsentSolve& solve);
    /// For a solution whose run has ended meanwhile.
    Routine<> TakeLateOutcomeRoutine(Outcome outcome);
    void TellRefusal(const Outcome& outcome);
    void MoveOn(CompetitionApi::SolveResult solve);
    Routine<> FinishRoutine(CompetitionApi::SolveResult solve);
    Routine<> ReturnToOrdinaryPlayRoutine();
    void PlayTask(Game task);
    /// A running competition that the mailbox no longer lists may have been ended by others, as when its tournament
    /// was deactivated: the server is asked to resume it, and when it refuses, the player is told why and the run ends.
    void CheckStillListed();
    Routine<> CheckVanishedRoutine();

    CompetitionHost& host_;
    Run run_;
    /// Renewed by `Begin` and `Clear`.
    TicketSource runs_;
    TicketSource starts_;
    /// Stale once somebody else has asked for a game. The controller's own requests take a fresh one.
    Ticket noForeignGame_;
    std::optional<Awaited> awaited_;
    RoutineHandle sender_;
    RoutineHandle vanishCheck_;
    Trackable subscriptions_;
    RoutineHost routines_;
};

}  // namespace vintaro
