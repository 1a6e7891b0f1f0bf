#include "shell/connectivity_controller.h"

#include "base/scope_guard.h"
#include "server/account/login_profile_controller_script.h"
#include "server/auth_session.h"
#include "server/halden_connectivity_service.h"
#include "server/sync/user_sync_service.h"
#include "server/user_prefs_sync_service.h"
#include "shell/dispatcher_script.h"

namespace vintaro {

ConnectivityController::ConnectivityController(DispatcherScript& dispatcher) : dispatcher_(dispatcher) {
    HaldenConnectivityService::OnlineStateChanged().Listen(*this, [this](bool online) {
        if (online && dispatcher_.IsStartupComplete()) routines_.Start(HandleReconnectRoutine());
    });
    UserSyncService::ViewApplied().Listen(*this, [this] { dispatcher_.ShowReplacedUserState(); });
    UserSyncService::SessionTakenOver().Listen(*this, [this] { routines_.Start(HandleSessionTakenOverRoutine()); });
    AuthSession::Instance().Expired.Listen(*this, [this] { routines_.Start(ShowSessionEndedRoutine()); });
}

ConnectivityController::~ConnectivityController() {
    HaldenConnectivityService::StopMonitoring();
}

void ConnectivityController::OnStartupComplete() {
    HaldenConnectivityService::StartMonitoring();
    // The server came back during start-up, so no change of the online state is left to bring the account online.
    if (HaldenConnectivityService::IsOnline() && AuthSession::Instance().IsOfflineSession()) {
        routines_.Start(HandleReconnectRoutine());
    }
}

Routine<> ConnectivityController::HandleReconnectRoutine() {
    if (reconnectHandling_) co_return;
    const FlagGuard handling(reconnectHandling_);
    co_await UserPrefsSyncService::ReconnectRoutine();
    dispatcher_.RefreshLocalizedUi();
    dispatcher_.Events().CompetitionUiOutdated.Fire();
}

Routine<> ConnectivityController::HandleSessionTakenOverRoutine() {
    if (takeoverHandling_) co_return;
    const FlagGuard handling(takeoverHandling_);
    co_await UserSyncService::CloseAfterTakeoverRoutine();
    // The panel or the mailbox would cover the news, and a question of the panel's would go on to act on the device's
    // library.
    dispatcher_.Library().ClosePanel();
    dispatcher_.Competitions().CloseCompetitionMailbox();
    co_await dispatcher_.AccountScreen().SignOutAfterTakeoverRoutine();
}

/// Wherever the player is, as for a take-over; one that comes during start-up waits for the first screen.
Routine<> ConnectivityController::ShowSessionEndedRoutine() {
    co_await WaitUntil([this] { return dispatcher_.IsStartupComplete(); });
    if (AuthSession::Instance().IsLoggedIn()) co_return;
    dispatcher_.Library().ClosePanel();
    dispatcher_.Competitions().CloseCompetitionMailbox();
    dispatcher_.AccountScreen().ShowSessionEnded();
}

}  // namespace vintaro
