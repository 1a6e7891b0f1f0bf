/*
 * Joins the running competition to the rest of the shell. Games go out as requests to the
 * dispatcher, with this object as their series, and a solved one comes back through HandleSolve to
 * the session. Events of the shell make it send solutions that are still unsent and bring the
 * competition display up to date. The mailbox and the tournament list and details open only while
 * the server is reachable, and what is open decides whether the bars are covered.
 */
#include "shell/hosts/shell_competition_host.h"

#include <utility>

#include "competitions/awards/awards_bar_controller.h"
#include "competitions/awards/player_awards.h"
#include "competitions/tournaments/tournament_ui.h"
#include "localization/hex_localization.h"
#include "play/bars/play_bars.h"
#include "play/game_audio_controller.h"
#include "play/game_controller_script.h"
#include "server/halden_connectivity_service.h"
#include "shell/dispatcher_script.h"
#include "tutorial/tutorial_service.h"
#include "ui/overlays/confirm_dialog.h"

namespace vintaro {
namespace {

/// Above the mailbox and the tournament dialogs, since what it tells may come while one of them is open.
constexpr int kNoticeSortOrder = TournamentUi::JoinSortingOrder + 10;

}  // namespace

ShellCompetitionHost::ShellCompetitionHost(DispatcherScript& dispatcher)
    : dispatcher_(dispatcher),
      mailbox_(dispatcher.Object(), *this, session_),
      tournamentUi_(dispatcher.Object(), *this),
      awardsBar_(AwardsBarController::Create(dispatcher.Screens().UpperMenuControllerGO, dispatcher.Object(), *this,
                                             dispatcher.Library())) {
    // Whenever the server may have come back, or another player has come, solutions may wait for it.
    dispatcher.Events().CompetitionUiOutdated.Listen(*this, [this] {
        session_.SendUnsentSolves();
        routines_.Start(CompetitionSessionController::RefreshUiRoutine());
    });
    dispatcher.Events().PlayerChanged.Listen(*this, [this] {
        PlayerAwards::BeginPlayerChangeRefresh();
        session_.SendUnsentSolves();
    });
    // The status line is finished text once it is set, so a new language needs it formatted again.
    HexLocalization::LanguageChanged().Listen(*this, [this] { RefreshCompetitionStatus(); });
    dispatcher.GameController().EndOfGameStopped.Listen(*this, [this] { awardsBar_.HideGallery(); });
}

void ShellCompetitionHost::OpenCompetitionMailbox() {
    // The handle keeps a second tap during the reload from starting another one.
    if (!HaldenConnectivityService::IsOnline() || mailboxOpening_.IsRunning()) return;
    mailboxOpening_ = routines_.Start(OpenMailboxRoutine());
}

void ShellCompetitionHost::CloseCompetitionMailbox() {
    // Stopped before hiding, or a routine still waiting for its reload could show the mailbox
    // again afterwards.
    mailboxOpening_.Stop();
    mailbox_.Hide();
}

Routine<> ShellCompetitionHost::OpenMailboxRoutine() {
    co_await CompetitionSessionController::RefreshUiRoutine();
    // The reload may have met a take-over, whose news the mailbox must not cover.
    if (!dispatcher_.Screens().IsShown(Screen::Account)) mailbox_.Show();
}

void ShellCompetitionHost::StartCompetitionTask(Game task) {
    // GameFlow compares the series by address: a second task brings the same one, so the session
    // goes on, while a game without it clears the session.
    dispatcher_.RequestNewGame({.presetGame = std::move(task), .series = this});
}

void ShellCompetitionHost::StartGeneratedGame() {
    // Carries no series, so a competition that is still active ends with this request.
    dispatcher_.RequestNewGame({});
}

Ticket ShellCompetitionHost::NewGameTicket() const {
    return dispatcher_.NewGameTicket();
}

Ticket ShellCompetitionHost::ClaimBoard() {
    // The later request for the awaited game renews the tickets and so uses up the claim.
    // ReleaseBoard is for the case that no game comes.
    return dispatcher_.ClaimBoard();
}

void ShellCompetitionHost::ReleaseBoard(const Ticket& claim) {
    dispatcher_.ReleaseBoard(claim);
}

void ShellCompetitionHost::ShowPlayScreen() {
    dispatcher_.ShowScreen(Screen::Play);
}

void ShellCompetitionHost::Tell(std::string text) {
    // Built at the first message and then used again for later ones.
    if (notice_ == nullptr) {
        notice_ = &ConfirmDialog::Create(dispatcher_.Screens().UiOverlayRoot, "CompetitionRefusal", kNoticeSortOrder);
    }
    notice_->Tell(std::move(text));
}

double ShellCompetitionHost::VictoryFanfareSeconds() const {
    return dispatcher_.Audio().VictoryFanfareDurationSeconds();
}

void ShellCompetitionHost::DismissEndOfGameUi() {
    dispatcher_.DismissEndOfGameUi();
}

void ShellCompetitionHost::AbortTutorial() {
    dispatcher_.AbortTutorialSession();
    // Marked even if no tutorial was running, since the call above does nothing in that case.
    TutorialService::MarkCompleted();
}

void ShellCompetitionHost::RefreshCompetitionStatus() {
    dispatcher_.Bars().SetCompetitionStatus(session_.FormatStatusLine());
}

// Each cause is reported by itself. If the mailbox closes while a tournament dialog is open, only
// the mailbox's cover is lifted, and the awards bar stays hidden until neither is open.
void ShellCompetitionHost::RefreshBarVisibility() {
    dispatcher_.Bars().SetCovered(BarCover::Mailbox, mailbox_.IsVisible());
    dispatcher_.Bars().SetCovered(BarCover::TournamentDialog, tournamentUi_.AnyOpen());
    awardsBar_.SetBarVisible(!mailbox_.IsVisible() && !tournamentUi_.AnyOpen());
}

void ShellCompetitionHost::OpenTournamentList() {
    if (HaldenConnectivityService::IsOnline()) tournamentUi_.OpenList();
}

void ShellCompetitionHost::OpenTournamentDetail(int tournamentId) {
    if (HaldenConnectivityService::IsOnline()) tournamentUi_.OpenDetail(tournamentId);
}

void ShellCompetitionHost::HandleSolve(const Game& game, int /*complexity*/) {
    // Runs in this host's own routines, so the caller does not wait for the session to finish with
    // the solution.
    routines_.Start(session_.HandleSolveRoutine(game));
}

}  // namespace vintaro
