// The shell as competitions, tournaments and awards see it. It keeps the running competition, the mailbox, the
// tournament dialogs and the awards bar, and stands for the competition towards the play screen.
#pragma once

#include "competitions/competition_host.h"
#include "competitions/competition_session_controller.h"
#include "competitions/mailbox/competition_mailbox_overlay_presenter.h"
#include "competitions/tournaments/tournament_ui.h"
#include "play/new_game_request.h"

namespace vintaro {

class AwardsBarController;
class ConfirmDialog;
class DispatcherScript;

class ShellCompetitionHost final : public CompetitionHost, private GameSeries, public Trackable {
public:
    explicit ShellCompetitionHost(DispatcherScript& dispatcher);

    const CompetitionSessionController& Session() const { return session_; }
    /// Reloads the mailbox and then shows it; nothing while the server is unreachable.
    void OpenCompetitionMailbox();
    /// Hides the mailbox, and keeps one that is being reloaded from showing, so that it covers no news of a sign-out.
    void CloseCompetitionMailbox();
    /// The join dialog itself waits for the server.
    void JoinTournamentByCode(std::string_view inviteCode) { tournamentUi_.OpenInvite(inviteCode); }

    void StartCompetitionTask(Game task) override;
    void StartGeneratedGame() override;
    Ticket NewGameTicket() const override;
    Ticket ClaimBoard() override;
    void ReleaseBoard(const Ticket& claim) override;
    void ShowPlayScreen() override;
    void Tell(std::string text) override;
    double VictoryFanfareSeconds() const override;
    void DismissEndOfGameUi() override;
    void AbortTutorial() override;
    void RefreshCompetitionStatus() override;
    void RefreshBarVisibility() override;
    void OpenTournamentList() override;
    void OpenTournamentDetail(int tournamentId) override;

private:
    Kind SeriesKind() const override { return Kind::Competition; }
    bool IsActive() const override { return session_.IsActive(); }
    bool ShouldPlayVictoryFanfare() const override { return true; }
    void HandleSolve(const Game& game, int complexity) override;
    void Clear() override { session_.Clear(); }

    Routine<> OpenMailboxRoutine();

    DispatcherScript& dispatcher_;
    CompetitionSessionController session_{*this};
    CompetitionMailboxOverlayPresenter mailbox_;
    TournamentUi tournamentUi_;
    AwardsBarController& awardsBar_;
    RoutineHandle mailboxOpening_;
    ConfirmDialog* notice_ = nullptr;
    RoutineHost routines_;
};

}  // namespace vintaro
