#include "competitions/competition_session_controller.h"

#include <utility>

#include "base/log.h"
#include "base/runtime.h"
#include "base/scope_guard.h"
#include "competitions/awards/player_awards.h"
#include "competitions/mailbox/competition_mailbox_service.h"
#include "competitions/tournaments/tournament_format.h"
#include "localization/hex_localization.h"

namespace vintaro {
namespace {

using CompetitionApi::kDefaultGamesTotal;
using CompetitionApi::SolveResult;

std::string TextOr(std::string text, std::string fallback) {
    return text.empty() ? std::move(fallback) : std::move(text);
}

int PositiveOr(int number, int fallback) {
    return number > 0 ? number : fallback;
}

}  // namespace

Routine<> CompetitionSessionController::RefreshUiRoutine() {
    co_await CompetitionMailboxService::RefreshRoutine();
    co_await PlayerAwards::RefreshRoutine();
}

bool CompetitionSessionController::IsCompetitionFinished(const SolveResult& solve, int currentSeq, int gamesTotal) {
    if (solve.completed) return true;
    if (solve.HasNextTask()) return false;
    const int total = PositiveOr(solve.games_total, PositiveOr(gamesTotal, kDefaultGamesTotal));
    return solve.solved_seq >= total || currentSeq >= total;
}

Routine<> CompetitionSessionController::StartCompetitionRoutine(int competitionId) {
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

    if (start.IsCurrent() && noForeignGame_.IsCurrent()) {
        Begin(competitionId, started->game->seq, started->tournament_name, started->period_key, started->games_total);
        PlayTask(std::move(*started->game->task));
        host_.ShowPlayScreen();
    }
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
    runs_.Renew();
    host_.RefreshCompetitionStatus();
}

std::string CompetitionSessionController::FormatStatusLine() const {
    if (!IsActive()) return {};
    // The name goes in last, so that braces in it are not taken for placeholders.
    return HexLocalization::Format("messages.play_status", {{"seq", run_.currentSeq},
                                                            {"total", run_.gamesTotal},
                                                            {"key", TextOr(run_.periodKey, "—")},
                                                            {"name", TextOr(run_.tournamentName, "—")}});
}

Routine<> CompetitionSessionController::HandleSolveRoutine(Game game) {
    if (!IsActive() || run_.solvePending) co_return;
    const Ticket run = runs_.Current();
    const double fanfareEnd = Now::Seconds() + host_.VictoryFanfareSeconds();

    run_.solvePending = true;
    auto [result, solve] = co_await CompetitionApi::Solve(run_.competitionId, run_.currentSeq, game);
    if (run.IsCurrent()) run_.solvePending = false;
    if (!solve) Log::Warning("Competition solve failed: {}", TextOr(result.DetailText(), "unknown"));

    co_await WaitUntil([&] { return !run.IsCurrent() || Now::Seconds() >= fanfareEnd; });
    if (!run.IsCurrent()) {
        co_await RefreshUiRoutine();
        co_return;
    }

    host_.DismissEndOfGameUi();
    if (!solve) co_return;
    if (IsCompetitionFinished(*solve, run_.currentSeq, run_.gamesTotal)) {
        co_await FinishRoutine(std::move(*solve));
    } else if (solve->HasNextTask()) {
        MoveOn(std::move(*solve));
    } else {
        Log::Warning("Competition next game missing");
    }
}

void CompetitionSessionController::MoveOn(SolveResult solve) {
    run_.tournamentName = TextOr(solve.tournament_name, run_.tournamentName);
    run_.periodKey = TextOr(solve.period_key, run_.periodKey);
    run_.gamesTotal = PositiveOr(solve.games_total, run_.gamesTotal);
    run_.currentSeq = solve.next_seq;
    host_.RefreshCompetitionStatus();
    PlayTask(std::move(*solve.next_game->task));
}

Routine<> CompetitionSessionController::FinishRoutine(SolveResult solve) {
    PlayerAwards::ApplyGrantedAward(solve.awarded_collectible_code, solve.awarded_quantity);
    Clear();

    const Ticket boardUnclaimed = host_.NewGameTicket();
    co_await RefreshUiRoutine();
    if (!boardUnclaimed.IsCurrent()) co_return;
    host_.StartGeneratedGame();
    noForeignGame_ = host_.NewGameTicket();
}

void CompetitionSessionController::PlayTask(Game task) {
    host_.StartCompetitionTask(std::move(task));
    noForeignGame_ = host_.NewGameTicket();
}

}  // namespace vintaro
