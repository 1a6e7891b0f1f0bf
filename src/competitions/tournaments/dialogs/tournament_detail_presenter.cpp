/*
 * Shows one tournament and carries out what its players and its owner may do with it.
 * `LoadRoutine` fills `detail_`, and `BuildBody` draws the sections from it, depending on whether
 * the tournament is active and whether the player owns it. Nearly all changes go through
 * `ChangeRoutine`, which sends the request, refreshes the competitions and loads the tournament
 * again, so the dialog shows the server's state and never edits `detail_` itself. While `detail_`
 * holds no tournament, the body has no buttons and at most a loading text.
 */
#include "competitions/tournaments/dialogs/tournament_detail_presenter.h"

#include "competitions/competition_api.h"
#include "competitions/tournaments/dialogs/dialog_body_builder.h"
#include "competitions/tournaments/dialogs/manual_competition_presenter.h"
#include "competitions/tournaments/dialogs/tournament_editor_presenter.h"
#include "competitions/tournaments/tournament_api.h"
#include "competitions/tournaments/tournament_format.h"
#include "competitions/tournaments/tournament_ui.h"
#include "library/sharing/platform_game_io.h"
#include "scene/label.h"
#include "ui/overlays/confirm_dialog.h"

namespace vintaro {

namespace {

using HexLocalization::Format;
using TournamentApi::ResultOf;

constexpr float kInviteCodeFontScale = 1.15F;
constexpr Color kRunningBackground{0.88F, 0.95F, 0.70F};
constexpr Color kLostBackground{0.85F, 0.80F, 0.78F};

Color StatusColor(const TournamentApi::HistoryItem& item) {
    if (item.status == "completed") return ListRow::kMarked;
    if (item.IsRunning()) return kRunningBackground;
    if (item.status == "cancelled" || item.status == "missed") return kLostBackground;
    // Also the colour of any status not named above, so an unfamiliar one from the server still
    // gets a row.
    return ListRow::kPlain;
}

}  // namespace

TournamentDetailPresenter::TournamentDetailPresenter(TournamentUi& ui)
    : TournamentDialogBase(ui, "TournamentDetailRoot", TournamentUi::DetailSortingOrder) {}

void TournamentDetailPresenter::Open(int tournamentId) {
    if (tournamentId <= 0) return;
    tournamentId_ = tournamentId;
    // Emptied before the dialog opens, so that the previous tournament does not appear under the
    // new id.
    detail_ = {};
    OpenDialog();
    Reload();
}

void TournamentDetailPresenter::Reload() {
    // Other dialogs and finished requests may ask for this after the dialog has closed, when there
    // is nothing to load for.
    if (IsOpen()) Run(LoadRoutine());
}

std::string TournamentDetailPresenter::Title() const {
    return detail_.tournament ? Shown().name : HexLocalization::Get("tournament.detail.title");
}

void TournamentDetailPresenter::BuildFooter() {
    AddCloseButton("dialog.close");
}

void TournamentDetailPresenter::BuildBody(DialogBodyBuilder& body) {
    if (!detail_.tournament) {
        // Shown on a first load only: a reload keeps the old content in view until the answer
        // comes. After a failed load the body stays empty beside the error.
        if (loading_) body.AddKeyText("tournament.loading");
        return;
    }
    BuildDescription(body);
    if (Shown().active) BuildPlayerActions(body);
    // Does not depend on `active`, because the owner needs this section to activate the tournament
    // again.
    if (Shown().is_owner) BuildOwnerSection(body);
    BuildHistory(body);
    // `BuildMembers` takes the list with `value()`, which throws if there is none, so both
    // conditions are needed.
    if (Shown().is_owner && detail_.members) BuildMembers(body);
}

void TournamentDetailPresenter::BuildDescription(DialogBodyBuilder& body) {
    const TournamentApi::Tournament& tournament = Shown();
    // Has no `onClick`, so it serves as a heading and cannot be pressed.
    body.AddListRow({.title = tournament.name,
                     .detail = TournamentFormat::SummaryLine(tournament),
                     .prize = RowPrize{tournament.prize_image_url, tournament.prize_collectible_code}});
    if (!tournament.description.empty()) body.AddText(tournament.description);
    body.AddText(TournamentFormat::GenerationSummary(tournament));
    if (!tournament.PrizeName().empty()) {
        body.AddText(Format("tournament.detail.prize", {{"name", tournament.PrizeName()}}));
    }
}

void TournamentDetailPresenter::BuildPlayerActions(DialogBodyBuilder& body) {
    SceneObject& row = body.AddRow("SubscribeRow");
    // The label reads the flag when drawn and the handler when pressed. They agree because
    // `LoadRoutine` rebuilds the body whenever it replaces `detail_`.
    body.AddKeyButton(row, Shown().subscribed ? "tournament.unsubscribe" : "tournament.subscribe",
                      [this] { Change(TournamentApi::SetSubscribed(tournamentId_, !Shown().subscribed)); });
    if (Shown().IsHidden()) {
        body.AddKeyButton(row, "tournament.unhide", [this] { Change(ResultOf(TournamentApi::Unhide(tournamentId_))); });
        body.AddText(TournamentFormat::HiddenUntilLabel(Shown().hidden_until));
    }
    if (const TournamentApi::HistoryItem* running = detail_.RunningCompetition()) {
        // Takes the id by value, since `running` belongs to data that the next load replaces.
        body.AddKeyButton(body.AddRow("CancelRow"), "tournament.cancel_current",
                          [this, id = running->competition_id] { Change(CompetitionApi::Cancel(id)); });
    }
}

void TournamentDetailPresenter::BuildOwnerSection(DialogBodyBuilder& body) {
    body.AddSectionTitle(HexLocalization::Get("tournament.detail.manage"));
    SceneObject& row = body.AddRow("OwnerRow1");
    body.AddKeyButton(row, "tournament.edit", [this] { Ui().Editor().Open(Shown()); });
    if (Shown().IsManual() && Shown().active) {
        body.AddKeyButton(row, "tournament.add_competition", [this] { Ui().Manual().Open(Shown()); });
    }
    if (Shown().IsPrivate() && !Shown().invite_code.empty()) BuildInvite(body);
    body.AddKeyButton(body.AddRow("OwnerRow3"), Shown().active ? "tournament.deactivate" : "tournament.activate",
                      [this] { SetActive(!Shown().active); });
}

void TournamentDetailPresenter::BuildInvite(DialogBodyBuilder& body) {
    body.AddText(Format("tournament.invite_code", {{"code", Shown().invite_code}}), kInviteCodeFontScale).SetBold();
    SceneObject& row = body.AddRow("InviteRow");
    body.AddKeyButton(row, "tournament.invite_qr", [this] { Ui().ShowInviteQr(Shown().invite_code); });
    body.AddKeyButton(row, "tournament.invite_copy", [this] { CopyInviteLink(); });
    body.AddKeyButton(row, "tournament.invite_regenerate",
                      [this] { Change(ResultOf(TournamentApi::RegenerateInvite(tournamentId_))); });
}

void TournamentDetailPresenter::BuildHistory(DialogBodyBuilder& body) {
    body.AddSectionTitle(HexLocalization::Get("tournament.detail.history"));
    if (detail_.history.empty()) body.AddKeyText("tournament.detail.no_history");
    for (const TournamentApi::HistoryItem& item : detail_.history) {
        body.AddListRow({.title = TournamentFormat::HistoryLine(item),
                         .detail = TournamentFormat::EndsLabel(item.ends_at),
                         .background = StatusColor(item)});
    }
}

void TournamentDetailPresenter::BuildMembers(DialogBodyBuilder& body) {
    const std::vector<TournamentApi::Member>& members = detail_.members.value();
    body.AddSectionTitle(Format("tournament.detail.members", {{"count", members.size()}}));
    for (const TournamentApi::Member& member : members) {
        ListRow row{
            .title = TournamentFormat::MemberLine(member, static_cast<int>(detail_.history.size())),
            .detail = HexLocalization::Get(member.subscribed ? "tournament.subscribed" : "tournament.unsubscribed")};
        if (member.name != Shown().owner_name) {
            // Copies the member's id, because the handler outlives the loop and the list it walks.
            const auto remove = [this, playerId = member.app_player_id] {
                Change(TournamentApi::RemoveMember(tournamentId_, playerId));
            };
            row.action = RowAction{"tournament.member_remove", remove};
        }
        body.AddListRow(std::move(row));
    }
}

void TournamentDetailPresenter::CopyInviteLink() {
    // Copying can fail, so success is announced only once it is confirmed.
    if (PlatformGameIO::CopyPayloadToClipboard(TournamentFormat::InviteUrl(Shown().invite_code))) {
        SetStatus(TextKey("tournament.invite_copied"));
    } else {
        SetError(TextKey("tournament.error.generic"));
    }
}

void TournamentDetailPresenter::SetActive(bool active) {
    // Sends a record in which only `active` is filled in. Activating needs no confirmation, so it
    // leaves here.
    if (active) return Change(ResultOf(TournamentApi::Update(tournamentId_, {.active = true})));
    // It ends what its members are playing, so the owner is asked first.
    if (!question_) question_ = ConfirmDialog::Create(Root(), "DeactivateQuestion");
    // The request is created inside the handler, so nothing is sent until the owner agrees. The
    // question itself is created once and used again with the current name.
    question_->Ask(TextKey("tournament.confirm_deactivate", {{"name", Shown().name}}),
                   [this] { Change(ResultOf(TournamentApi::Deactivate(tournamentId_))); });
}

// Takes the request by value, so that the coroutine owns it for as long as it waits.
Routine<> TournamentDetailPresenter::ChangeRoutine(Routine<ApiResult> request) {
    const Ticket opening = Opening();
    const ApiResult result = co_await request;
    if (!result.Success) {
        if (opening.IsCurrent()) SetError(result);
        // A failed request changed nothing to show, so neither the refresh nor the reload follows.
        co_return;
    }
    // Needed even if the dialog has been closed, because the change may affect competitions shown
    // elsewhere. Only the reload depends on the same opening.
    co_await Ui().RefreshCompetitionsRoutine();
    if (opening.IsCurrent()) Reload();
}

Routine<> TournamentDetailPresenter::LoadRoutine() {
    // Only the newest load may fill `detail_`. If another tournament is opened during the wait,
    // the late answer for the first is dropped.
    const Ticket load = loads_.Renew();
    loading_ = true;
    RebuildBody();
    auto answer = co_await TournamentApi::Get(tournamentId_);
    if (!load.IsCurrent()) co_return;

    loading_ = false;
    if (answer.record) {
        detail_ = std::move(*answer.record);
        // Removes a message left from before, such as the error of an earlier load.
        SetStatus("");
    } else {
        // The old record goes too, so no button can act on a state that could not be confirmed.
        // The title falls back to the general one.
        detail_ = {};
        SetError(answer.result);
    }
    RebuildBody();
}

}  // namespace vintaro
