/*
 * Makes the tournament dialogs on demand, keeps track of which are open and shows invite links as
 * QR codes. The accessors go through Ensure, which hands each new dialog this hub, so that it can
 * reach the others. When a dialog reports that it opened or closed, the list of open ones is
 * updated first, then the QR code is hidden and the host refreshes its bar.
 */
#include "competitions/tournaments/tournament_ui.h"

#include "base/log.h"
#include "competitions/competition_host.h"
#include "competitions/competition_session_controller.h"
#include "competitions/tournaments/dialogs/manual_competition_presenter.h"
#include "competitions/tournaments/dialogs/prize_image_library_presenter.h"
#include "competitions/tournaments/dialogs/tournament_detail_presenter.h"
#include "competitions/tournaments/dialogs/tournament_editor_presenter.h"
#include "competitions/tournaments/dialogs/tournament_join_presenter.h"
#include "competitions/tournaments/dialogs/tournament_list_presenter.h"
#include "competitions/tournaments/tournament_format.h"
#include "exchange/qr/qr_code_encoder.h"
#include "exchange/qr/qr_code_texture_factory.h"
#include "library/sharing/user_games_qr_overlay.h"
#include "scene/scene_object.h"

namespace vintaro {

namespace {

constexpr int kQrPixelsPerModule = 8;

}  // namespace

TournamentUi::TournamentUi(SceneObject& parent, CompetitionHost& host) : parent_(parent), host_(host) {}

// Defined here because destroying the dialogs needs their complete types, which the header only
// declares.
TournamentUi::~TournamentUi() = default;

void TournamentUi::OpenList() {
    List().Open();
}

void TournamentUi::OpenDetail(int tournamentId) {
    Detail().Open(tournamentId);
}

void TournamentUi::OpenInvite(std::string_view inviteCode) {
    Join().OpenInvite(inviteCode);
}

bool TournamentUi::AnyOpen() const {
    return !open_.empty();
}

// A dialog, once made, is kept until the hub is destroyed, so the returned reference stays valid
// that long.
template <typename Dialog>
Dialog& TournamentUi::Ensure(std::unique_ptr<Dialog>& dialog) {
    if (!dialog) dialog = std::make_unique<Dialog>(*this);
    return *dialog;
}

TournamentListPresenter& TournamentUi::List() {
    return Ensure(list_);
}

TournamentDetailPresenter& TournamentUi::Detail() {
    return Ensure(detail_);
}

TournamentEditorPresenter& TournamentUi::Editor() {
    return Ensure(editor_);
}

ManualCompetitionPresenter& TournamentUi::Manual() {
    return Ensure(manual_);
}

PrizeImageLibraryPresenter& TournamentUi::Library() {
    return Ensure(library_);
}

TournamentJoinPresenter& TournamentUi::Join() {
    return Ensure(join_);
}

void TournamentUi::NotifyOpened(const TournamentDialogBase& dialog) {
    // Removing it first keeps a dialog that reports twice from being listed twice, in which case
    // one NotifyClosed still clears it. The pointers own nothing.
    std::erase(open_, &dialog);
    open_.push_back(&dialog);
    HideInviteQr();
    host_.RefreshBarVisibility();
}

void TournamentUi::NotifyClosed(const TournamentDialogBase& dialog) {
    std::erase(open_, &dialog);
    HideInviteQr();
    host_.RefreshBarVisibility();
}

Routine<> TournamentUi::RefreshCompetitionsRoutine() {
    co_await CompetitionSessionController::RefreshUiRoutine();
    // Runs only after the refresh has finished. It makes the list dialog if there is none yet.
    List().Reload();
}

void TournamentUi::ShowInviteQr(std::string_view inviteCode) {
    if (inviteCode.empty()) return;
    const std::string url = TournamentFormat::InviteUrl(inviteCode);
    const ExchangeResult<QrMatrix> matrix = QrCodeEncoder::TryEncode(url);
    if (!matrix) {
        Log::Warning("Invite QR encode failed: {}", matrix.Error());
        return;
    }
    // Made only once a link has been encoded, and then reused. A failed encoding returns before
    // this and leaves an overlay that is already showing as it is.
    if (!qrOverlay_) qrOverlay_ = parent_.AddChild("TournamentQrOverlay", Active::No).Add<UserGamesQrOverlay>();
    qrOverlay_->Show(QrCodeTextureFactory::Create(*matrix, kQrPixelsPerModule),
                     std::string(inviteCode) + "  ·  " + url);
}

bool TournamentUi::HideInviteQr() {
    if (!qrOverlay_ || !qrOverlay_->IsVisible()) return false;
    qrOverlay_->Hide();
    return true;
}

}  // namespace vintaro
