/*
 * Takes the player through one competition at a time, from the claimed board over its tasks to the
 * prize. A solution is stored first and then sent by a single sender loop, which hands the outcome
 * to the waiting HandleSolveRoutine or, once that run is over, deals with it itself. Replacing the
 * run makes its ticket stale, so a routine that resumes after a wait has to check its ticket
 * before it touches run_. noForeignGame_ is taken again after every game requested here, since the
 * request itself outdates the old ticket.
 */
#include "competitions/competition_session_controller.h"

#include <algorithm>
#include <utility>

#include "base/log.h"
#include "base/runtime.h"
#include "base/scope_guard.h"
#include "competitions/awards/player_awards.h"
#include "competitions/mailbox/competition_mailbox_service.h"
#include "competitions/tournaments/tournament_format.h"
#include "localization/hex_localization.h"
#include "server/auth_session.h"
#include "server/halden_connectivity_service.h"
#include "server/retry_pause.h"

namespace vintaro {
namespace {

using CompetitionApi::kDefaultGamesTotal;
using CompetitionApi::SolveResult;

/// The pause before a solution is sent again doubles from the first to the longest.
constexpr double kFirstRetrySeconds = 1;
constexpr double kLongestRetrySeconds = HaldenConnectivityService::PollIntervalSeconds;

std::string TextOr(std::string text, std::string fallback) {
    return text.empty() ? std::move(fallback) : std::move(text);
}

int PositiveOr(int number, int fallback) {
    return number > 0 ? number : fallback;
}

/// An account that works offline has no token to send.
bool CanReachServer() {
    return HaldenConnectivityService::IsOnline() && !AuthSession::Instance().IsOfflineSession();
}

/// No answer, one to try later (a server that is busy, stopping or out of room, a proxy's page, a success that does not
/// read), or a login that has to be renewed first: the same solution may well be taken later. Only the server's
/// refusal of it is its last word.
bool MayBeTakenLater(const ApiAnswer<SolveResult>& answer) {
    return answer.ShouldRetry() || answer.result.RefusedWith(HttpStatus::kUnauthorized);
}

}  // namespace

CompetitionSessionController::CompetitionSessionController(CompetitionHost& host) : host_(host) {
    CompetitionMailboxService::Changed().Listen(subscriptions_, [this] { CheckStillListed(); });
}

bool CompetitionSessionController::Awaited::IsFor(const UnsentSolve& other) const {
    // The outcome is held weakly here and owned by HandleSolveRoutine, so it expires when that
    // routine ends or is stopped. The sender then no longer counts on anybody to pick the answer
    // up.
    return run.IsCurrent() && !outcome.expired() && solve.IsSameTask(other);
}

Routine<> CompetitionSessionController::RefreshUiRoutine() {
    co_await CompetitionMailboxService::RefreshRoutine();
    co_await PlayerAwards::RefreshRoutine();
}

bool CompetitionSessionController::IsCompetitionFinished(const SolveResult& solve, int currentSeq, int gamesTotal) {
    if (solve.completed) return true;
    if (solve.HasNextTask()) return false;
    // Without a next task the count decides. If the answer says 0 games and the run has 4, the
    // total is 4: solving task 4 finishes the competition, while after task 2 it is not finished
    // and the caller reports a missing game. With neither count positive, the default of 3
    // applies.
    const int total = PositiveOr(solve.games_total, PositiveOr(gamesTotal, kDefaultGamesTotal));
    return solve.solved_seq >= total || currentSeq >= total;
}

Routine<> CompetitionSessionController::StartCompetitionRoutine(int competitionId) {
    // Renewing outdates any earlier start still waiting for its answer, so only the latest one may
    // begin a run or report a failure.
    const Ticket start = starts_.Renew();
    const Ticket claim = noForeignGame_ = host_.ClaimBoard();
    // Also when the routine is stopped: whoever waits for the board must not wait for ever.
    const ScopeExit release([this, claim] { host_.ReleaseBoard(claim); });
    auto [result, started] = co_await CompetitionApi::Start(competitionId);
    if (!started || !started->game || !started->game->task) {
        Log::Warning("Competition start failed: {}", TextOr(result.DetailText(), "unknown"));
        if (start.IsCurrent()) host_.Tell(TournamentFormat::ApiErrorText(result));
        co_return;
    }

    // The first ticket rules out a newer start, the second another game that took the board during
    // the request. PlayTask then overtakes this routine's own claim, so the release on leaving
    // does not disturb the new game.
    if (start.IsCurrent() && noForeignGame_.IsCurrent()) {
        Begin(competitionId, started->game->seq, started->tournament_name, started->period_key, started->games_total);
        PlayTask(std::move(*started->game->task));
        host_.ShowPlayScreen();
    }
    // Runs even if the board was lost, because the server has started the competition all the same
    // and the mailbox should show that.
    co_await RefreshUiRoutine();
}

void CompetitionSessionController::Begin(int competitionId, int firstSeq, std::string tournamentName,
                                         std::string periodKey, int gamesTotal) {
    Replace({
        .competitionId = competitionId,
        .currentSeq = firstSeq,
        .gamesTotal = PositiveOr(gamesTotal, kDefaultGamesTotal),
        .tournamentName = std::move(tournamentName),
        .periodKey = std::move(periodKey),
    });
}

void CompetitionSessionController::Clear() {
    Replace({});
}

void CompetitionSessionController::Replace(Run run) {
    run_ = std::move(run);
    // Wakes a HandleSolveRoutine that waits on the old run, and makes a vanish check for it give
    // up. The status line is refreshed last, when it can read the new run.
    runs_.Renew();
    host_.RefreshCompetitionStatus();
}

std::string CompetitionSessionController::FormatStatusLine() const {
    if (!IsActive()) return {};
    if (run_.solveWaiting) {
        return HexLocalization::Format("messages.solve_waiting",
                                       {{"seq", run_.currentSeq}, {"total", run_.gamesTotal}});
    }
    // The name goes in last, so that braces in it are not taken for placeholders.
    return HexLocalization::Format("messages.play_status", {{"seq", run_.currentSeq},
                                                            {"total", run_.gamesTotal},
                                                            {"key", TextOr(run_.periodKey, "—")},
                                                            {"name", TextOr(run_.tournamentName, "—")}});
}

Routine<> CompetitionSessionController::HandleSolveRoutine(Game game) {
    // A second call while the first still waits would send the same task twice and leave two
    // routines to advance one run.
    if (!IsActive() || run_.solvePending) co_return;
    const Ticket run = runs_.Current();
    // Measured from now, so the time the server takes counts towards the fanfare instead of being
    // added to it.
    const double fanfareEnd = Now::Seconds() + host_.VictoryFanfareSeconds();

    run_.solvePending = true;
    UnsentSolve solve{UnsentSolves::CurrentPlayer(), run_.competitionId, run_.currentSeq,
                      game.sol.value_or(CellList{})};
    // Stored before it is sent, so that neither a lost answer nor the end of the game loses it.
    UnsentSolves::Keep(solve);
    const auto outcome = std::make_shared<std::optional<Outcome>>();
    // Set before the sender is started, because the sender looks here to find out who takes the
    // outcome. If the sender is already busy with older solutions, it comes to this one in its
    // loop.
    awaited_ = Awaited{std::move(solve), run, outcome};
    SendUnsentSolves();

    // The fanfare plays to its end even when the answer is already there. Both waits also end when
    // the run is replaced, so the routine never hangs on a game the player has left.
    co_await WaitUntil([&] { return !run.IsCurrent() || Now::Seconds() >= fanfareEnd; });
    if (run.IsCurrent()) {
        host_.DismissEndOfGameUi();
        co_await WaitUntil([&] { return !run.IsCurrent() || outcome->has_value(); });
    }
    // An outcome may have been delivered while the run was current and the fanfare still playing.
    // The sender has then let go of it, so it has to be dealt with here or its refusal or prize
    // would go unseen.
    if (!run.IsCurrent()) {
        // The player has turned to another game. A later outcome is the sender's to take.
        if (*outcome) co_await TakeLateOutcomeRoutine(std::move(**outcome));
        co_return;
    }

    run_.solvePending = false;
    run_.solveWaiting = false;
    if (!(*outcome)->answer) {
        // The run cannot go on from a solved board; the mailbox offers the competition again while it is open.
        TellRefusal(**outcome);
        co_await ReturnToOrdinaryPlayRoutine();
        co_return;
    }
    SolveResult answer = std::move(*(*outcome)->answer);
    if (IsCompetitionFinished(answer, run_.currentSeq, run_.gamesTotal)) {
        co_await FinishRoutine(std::move(answer));
    } else if (answer.HasNextTask()) {
        MoveOn(std::move(answer));
    } else {
        Log::Warning("Competition next game missing");
        host_.RefreshCompetitionStatus();
    }
}

void CompetitionSessionController::SendUnsentSolves() {
    // One loop at a time: a second one would pick the same first solution and send it twice.
    if (!sender_.IsRunning()) sender_ = routines_.Start(SendUnsentSolvesRoutine());
}

Routine<> CompetitionSessionController::SendUnsentSolvesRoutine() {
    RetryPause pause(kFirstRetrySeconds, kLongestRetrySeconds);
    bool waitLogged = false;
    // The player is asked for on every pass, so after a change of account the loop goes on with
    // the new player's solutions and leaves the other's stored.
    while (const std::optional<UnsentSolve> solve = UnsentSolves::FirstOf(UnsentSolves::CurrentPlayer())) {
        if (!CanReachServer()) {
            ShowWaiting(*solve);
            co_await WaitUntil(CanReachServer);
            continue;
        }
        auto sent = co_await CompetitionApi::Solve(solve->competitionId, solve->seq, solve->Task());
        if (MayBeTakenLater(sent)) {
            // Logged once per spell of waiting, not at every retry; a final answer arms it again.
            if (!std::exchange(waitLogged, true)) {
                Log::Warning("Competition solve waits for the server: {}",
                             TextOr(sent.result.DetailText(), "no answer"));
            }
            ShowWaiting(*solve);
            co_await pause.Wait();
            continue;
        }
        pause.Reset();
        waitLogged = false;
        // Forgotten only after a final answer, taken or refused. Until then it stays first in
        // line, and later solutions wait behind it.
        UnsentSolves::Forget(*solve);
        Outcome outcome{*solve, std::move(sent.result), std::move(sent.record)};
        // Checked after the request, since the run may have been replaced while it was under way.
        const auto awaiting = awaited_ && awaited_->IsFor(*solve) ? awaited_->outcome.lock() : nullptr;
        if (awaiting) {
            *awaiting = std::move(outcome);
        } else {
            co_await TakeLateOutcomeRoutine(std::move(outcome));
        }
    }
}

void CompetitionSessionController::ShowWaiting(const UnsentSolve& solve) {
    // A solution left over from an earlier run does not change the status line of the current one.
    if (!awaited_ || !awaited_->IsFor(solve) || run_.solveWaiting) return;
    run_.solveWaiting = true;
    host_.RefreshCompetitionStatus();
}

Routine<> CompetitionSessionController::TakeLateOutcomeRoutine(Outcome outcome) {
    if (outcome.answer) {
        co_await RefreshUiRoutine();
    } else {
        TellRefusal(outcome);
    }
}

void CompetitionSessionController::TellRefusal(const Outcome& outcome) {
    Log::Warning("Competition solve failed: {}", TextOr(outcome.result.DetailText(), "unknown"));
    host_.Tell(HexLocalization::Format(
        "messages.solve_refused",
        {{"seq", outcome.solve.seq}, {"reason", TournamentFormat::ApiErrorText(outcome.result)}}));
}

void CompetitionSessionController::MoveOn(SolveResult solve) {
    // Needs an answer with a next task, which the caller has checked. What the answer leaves empty
    // keeps its old value. The run's ticket is not renewed, because this is still the same run.
    run_.tournamentName = TextOr(solve.tournament_name, run_.tournamentName);
    run_.periodKey = TextOr(solve.period_key, run_.periodKey);
    run_.gamesTotal = PositiveOr(solve.games_total, run_.gamesTotal);
    run_.currentSeq = solve.next_seq;
    host_.RefreshCompetitionStatus();
    PlayTask(std::move(*solve.next_game->task));
}

Routine<> CompetitionSessionController::FinishRoutine(SolveResult solve) {
    // Counted locally before the refresh, so the prize shows even if the server cannot be reached
    // for the new list. An answer without a code or with quantity 0 adds nothing.
    PlayerAwards::ApplyGrantedAward(solve.awarded_collectible_code, solve.awarded_quantity);
    co_await ReturnToOrdinaryPlayRoutine();
}

Routine<> CompetitionSessionController::ReturnToOrdinaryPlayRoutine() {
    Clear();
    // Taken before the refresh: if the player asks for another game while it runs, the ticket is
    // stale and no generated game replaces theirs.
    const Ticket boardUnclaimed = host_.NewGameTicket();
    co_await RefreshUiRoutine();
    if (!boardUnclaimed.IsCurrent()) co_return;
    host_.StartGeneratedGame();
    noForeignGame_ = host_.NewGameTicket();
}

void CompetitionSessionController::PlayTask(Game task) {
    host_.StartCompetitionTask(std::move(task));
    // Must come after the request, which makes every earlier ticket stale; in the other order the
    // competition's own game would look like a foreign one.
    noForeignGame_ = host_.NewGameTicket();
}

void CompetitionSessionController::CheckStillListed() {
    // A solution under way decides by itself whether the run goes on.
    if (!IsActive() || run_.solvePending || vanishCheck_.IsRunning()) return;
    const auto& items = CompetitionMailboxService::ActiveItems();
    if (std::ranges::any_of(items, [this](const auto& item) { return item.id == run_.competitionId; })) return;
    // Absence from the list alone does not end the run; the server is asked first.
    vanishCheck_ = routines_.Start(CheckVanishedRoutine());
}

Routine<> CompetitionSessionController::CheckVanishedRoutine() {
    const Ticket run = runs_.Current();
    const int competitionId = run_.competitionId;
    // Starting also resumes, so this asks whether the competition can still be played without
    // changing the board. Only a refusal ends the run: a lost connection proves nothing, and a
    // solution sent meanwhile settles the matter itself.
    const auto [result, started] = co_await CompetitionApi::Start(competitionId);
    if (!result.IsRefused() || !run.IsCurrent() || run_.solvePending) co_return;
    Log::Info("Competition {} can no longer be played: {}", competitionId, TextOr(result.DetailText(), "no reason"));
    host_.Tell(TournamentFormat::ApiErrorText(result));
    co_await ReturnToOrdinaryPlayRoutine();
}

}  // namespace vintaro
