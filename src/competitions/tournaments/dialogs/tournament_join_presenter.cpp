/*
 * Lets a player join a tournament, either with a typed code or from an invite that is loaded and
 * previewed first. Both ways share the Submit button, which normalizes the code and starts
 * JoinRoutine. Loading and joining repeat their request while the answer asks for a retry and the
 * dialog is still open. A successful join closes the dialog, refreshes the competitions and opens
 * the tournament.
 */
#include "competitions/tournaments/dialogs/tournament_join_presenter.h"

#include "competitions/tournaments/dialogs/dialog_body_builder.h"
#include "competitions/tournaments/tournament_api.h"
#include "competitions/tournaments/tournament_format.h"
#include "competitions/tournaments/tournament_ui.h"
#include "exchange/invite_link.h"
#include "scene/button.h"
#include "scene/text_input.h"
#include "server/halden_connectivity_service.h"
#include "server/retry_pause.h"
#include "ui/input/tarvo_dialog_input_scope.h"
#include "ui/widgets/buttons.h"

namespace vintaro {

namespace {

constexpr int kMaxCodeLength = 16;
constexpr double kFirstRetrySeconds = 1;
constexpr double kLongestRetrySeconds = HaldenConnectivityService::PollIntervalSeconds;
// Shorter than the first retry pause, so that a connection that comes back is noticed soon.
constexpr double kOfflinePollSeconds = 0.5;

}  // namespace

TournamentJoinPresenter::TournamentJoinPresenter(TournamentUi& ui)
    : TournamentDialogBase(ui, "TournamentJoinRoot", TournamentUi::JoinSortingOrder) {}

void TournamentJoinPresenter::Open() {
    OpenAs(Mode::Typed, "");
}

void TournamentJoinPresenter::OpenInvite(std::string_view inviteCode) {
    std::string code = TournamentFormat::NormalizeInviteCode(inviteCode);
    // A code of which nothing is left after normalizing opens no dialog at all.
    if (code.empty()) return;
    OpenAs(Mode::Invite, std::move(code));
    // Comes after OpenAs, because the routine takes the ticket of the opening that it belongs to.
    Run(LoadInviteRoutine());
}

// The state is set before OpenDialog, as the title and the body depend on it. The label comes
// after, because the cancel button does not exist until the first opening has built the footer.
void TournamentJoinPresenter::OpenAs(Mode mode, std::string code) {
    mode_ = mode;
    code_ = std::move(code);
    loadingInvite_ = mode == Mode::Invite;
    invite_.reset();
    OpenDialog();
    TarvoDialogScaffold::SetButtonLabel(
        *cancelButton_, TextKey(mode == Mode::Invite ? "tournament.join.decline" : "tournament.cancel"));
}

std::string TournamentJoinPresenter::Title() const {
    return HexLocalization::Get(mode_ == Mode::Invite ? "tournament.join.invite_title" : "tournament.join.title");
}

std::vector<std::string_view> TournamentJoinPresenter::Problems() const {
    // Asks for the normalized code, so input that normalizes to nothing counts as empty.
    if (TournamentFormat::NormalizeInviteCode(code_).empty()) return {"tournament.join.empty"};
    return {};
}

void TournamentJoinPresenter::BuildFooter() {
    AddFooterButton("tournament.join.submit", [this] { Submit(); });
    cancelButton_ = AddCloseButton("tournament.cancel");
}

void TournamentJoinPresenter::BuildBody(DialogBodyBuilder& body) {
    if (loadingInvite_) {
        body.AddKeyText("tournament.loading");
    } else if (invite_) {
        BuildInviteBody(body, *invite_);
    } else {
        // Also reached when an invite could not be loaded. The field then holds the invite's code,
        // which the player can correct and submit.
        BuildTypedBody(body);
    }
}

void TournamentJoinPresenter::BuildTypedBody(DialogBodyBuilder& body) {
    body.AddKeyText("tournament.join.hint");
    TextInput& field = body.AddTextField("tournament.join.code", code_, kMaxCodeLength,
                                         [this](const std::string& text) { code_ = text; });
    field.submitted.Listen([this](const std::string&) { Submit(); });
    Scope().SetFirstFocus(field);
}

void TournamentJoinPresenter::BuildInviteBody(DialogBodyBuilder& body, const TournamentApi::Tournament& invite) {
    body.AddKeyText("tournament.join.invite_intro");
    body.AddSectionTitle(invite.name);
    body.AddText(TournamentFormat::SummaryLine(invite));
    if (!invite.description.empty()) body.AddText(invite.description);
    if (!invite.PrizeName().empty()) {
        body.AddPrizeRow({invite.prize_image_url, invite.prize_collectible_code}, invite.PrizeName());
    }
    body.AddText(HexLocalization::Format("tournament.invite_code", {{"code", code_}}));
    if (invite.subscribed) body.AddKeyText("tournament.join.already_member");
}

void TournamentJoinPresenter::ShowRefusal(const ApiResult& result) {
    if (result.RefusedWith(HttpStatus::kNotFound)) {
        // An unknown code is the player's to correct, so this error goes at the next edit. Other
        // failures stay through edits.
        SetFieldError(TextKey("tournament.join.not_found"));
    } else {
        SetError(result);
    }
}

void TournamentJoinPresenter::Submit() {
    // Does nothing while an invite is loading, so the player cannot join before seeing what it is
    // for.
    if (!loadingInvite_ && !ShowProblem()) RunUnlessBusy(JoinRoutine(TournamentFormat::NormalizeInviteCode(code_)));
}

// Takes the code by value, since the player may edit the field while the request is under way.
Routine<> TournamentJoinPresenter::JoinRoutine(std::string code) {
    const Ticket opening = Opening();
    SetStatus(TextKey("tournament.loading"));
    RetryPause pause(kFirstRetrySeconds, kLongestRetrySeconds);
    while (IsStillOpen(opening)) {
        const auto answer = co_await TournamentApi::Join(code);
        if (answer.record) {
            // A player who has left meanwhile has joined all the same, but is not shown the tournament.
            const bool isAwaited = IsStillOpen(opening);
            if (isAwaited) Close();
            co_await Ui().RefreshCompetitionsRoutine();
            // Closing leaves the ticket current, so this asks only whether the dialog was opened
            // again during the refresh.
            if (isAwaited && opening.IsCurrent()) Ui().OpenDetail(answer.record->id);
            co_return;
        }
        if (!answer.ShouldRetry()) {
            if (IsStillOpen(opening)) ShowRefusal(answer.result);
            co_return;
        }
        // The loop then checks the opening again, so a player who leaves during the pause causes
        // no further request.
        co_await pause.Wait();
    }
}

Routine<> TournamentJoinPresenter::LoadInviteRoutine() {
    const Ticket opening = Opening();
    // Once only: starting it again would cut short a probe that a slow server is about to answer.
    if (!HaldenConnectivityService::IsOnline()) HaldenConnectivityService::StartMonitoring();
    RetryPause pause(kFirstRetrySeconds, kLongestRetrySeconds);
    while (IsStillOpen(opening)) {
        // While offline no preview is requested. The loop probes and looks again every half
        // second, without using up the retry pause.
        if (!HaldenConnectivityService::IsOnline()) {
            HaldenConnectivityService::ProbeNow();
            co_await WaitSeconds(kOfflinePollSeconds);
            continue;
        }
        auto answer = co_await TournamentApi::PreviewInvite(code_);
        // Checked before any member is touched, because a newer opening has its own loading flag
        // and invite.
        if (!IsStillOpen(opening)) co_return;
        if (!answer.ShouldRetry()) {
            // BuildBody tests this flag first, so it must be down before the rebuild for the
            // result to show.
            loadingInvite_ = false;
            invite_ = std::move(answer.record);
            RebuildBody();
            if (!invite_) ShowRefusal(answer.result);
            co_return;
        }
        co_await pause.Wait();
    }
}

}  // namespace vintaro
