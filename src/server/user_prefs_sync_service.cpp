#include "server/user_prefs_sync_service.h"

#include "base/log.h"
#include "base/runtime.h"
#include "server/account_api.h"
#include "server/anonymous_player.h"
#include "server/anonymous_user_service.h"
#include "server/auth_runtime.h"
#include "server/auth_session.h"
#include "server/halden_api_client.h"
#include "server/halden_connectivity_service.h"
#include "server/stay_logged_in_storage.h"
#include "server/sync/user_sync_service.h"
#include "server/token_refresh.h"

namespace vintaro::UserPrefsSyncService {
namespace {

using TokenRefresh::Outcome;

struct State {
    RoutineHandle retries;
};

Routine<> RunWithTimeout(Routine<> attempt) {
    RoutineHost host;
    const RoutineHandle handle = host.Start(std::move(attempt));
    const double deadline = Now::Seconds() + SilentRestoreTimeoutSeconds;
    co_await WaitUntil([handle, deadline] { return !handle.IsRunning() || Now::Seconds() >= deadline; });
    if (!handle.IsRunning()) co_return;

    // Tokens that came later would sign in a player whom start-up has gone on without.
    if (!AuthSession::Instance().IsLoggedIn()) TokenRefresh::Cancel();
    Log::Warning("UserPrefsSyncService: silent restore timed out; continuing startup.");
}

Routine<> CompleteSilentLogin() {
    AuthSession& session = AuthSession::Instance();
    const Ticket player = session.PlayerTicket();
    session.ExitOfflineSession();
    const auto profile = co_await AccountApi::GetProfile();
    if (!player.IsCurrent()) co_return;
    if (profile.record) session.SetCurrentUser(profile.record);
    UserSyncService::OpenForCurrentUser();
    co_await UserSyncService::SyncNowRoutine();
}

void ContinueOffline() {
    AuthSession::Instance().EnterOfflineSession();
    UserSyncService::OpenForCurrentUser();
}

void ReportTakeover() {
    if (AuthSession::Instance().RestoreForTakeoverUpload()) UserSyncService::OpenForCurrentUser();
    UserSyncService::RaiseSessionTakenOver();
}

Routine<> SilentCredentialLoginRoutine(StayLoggedInStorage::Credentials credentials) {
    const auto answer = co_await AccountApi::Login(credentials.login, credentials.password);
    if (answer.record) {
        AuthSession::Instance().SignIn(*answer.record, PersistSession::Yes);
        co_await CompleteSilentLogin();
    } else if (answer.result.IsNetworkError() || answer.result.Success) {
        ContinueOffline();
    } else {
        StayLoggedInStorage::Clear();
        AuthSession::Instance().Clear();
    }
}

void StartRetries();

/// The refresh of an offline session, and what follows from its outcome.
Routine<Outcome> RestoreOnline() {
    AuthSession& session = AuthSession::Instance();
    if (!session.IsOfflineSession()) co_return Outcome::Dropped;
    session.LoadPersistedRefreshToken();
    if (session.RefreshToken().empty()) co_return Outcome::Dropped;

    const Outcome outcome = (co_await TokenRefresh::Run()).outcome;
    if (outcome == Outcome::Renewed) co_await CompleteSilentLogin();
    if (outcome == Outcome::TakenOver) ReportTakeover();
    if (outcome == Outcome::Rejected) HaldenAPIClient::SignOutAfterRejectedRefresh();
    co_return outcome;
}

/// A server that answers without judging the token stays reachable, so no reconnection comes to try again.
Routine<> RetryRoutine() {
    do {
        co_await WaitSeconds(RestoreRetrySeconds);
        if (!AuthSession::Instance().IsOfflineSession()) co_return;
        // Unreachable, the server is tried again as soon as it is back.
    } while (!HaldenConnectivityService::IsOnline() || co_await RestoreOnline() == Outcome::NoVerdict);
    AuthRuntime::Host().RefreshLevelInfo();
    AuthRuntime::Host().RefreshCompetitionUi();
}

void StartRetries() {
    RoutineHandle& retries = Runtime::Service<State>().retries;
    if (!retries.IsRunning()) retries = AuthRuntime::RoutineHost().Start(RetryRoutine());
}

Routine<> SilentRefreshRestoreRoutine() {
    switch ((co_await TokenRefresh::Run()).outcome) {
        case Outcome::Renewed:
            co_await CompleteSilentLogin();
            break;
        case Outcome::NoAnswer:
            ContinueOffline();
            break;
        case Outcome::NoVerdict:
            ContinueOffline();
            StartRetries();
            break;
        case Outcome::TakenOver:
            ReportTakeover();
            break;
        case Outcome::Rejected:
            AuthSession::Instance().Clear();
            AuthSession::Instance().Expired.Fire();
            break;
        case Outcome::Dropped:
            break;
    }
}

}  // namespace

Routine<> TrySilentRestoreRoutine() {
    AuthSession& session = AuthSession::Instance();
    session.LoadOfflineSessionIfNeeded();
    if (session.IsOfflineSession()) {
        UserSyncService::OpenForCurrentUser();
    } else if (const auto credentials = StayLoggedInStorage::TryLoad()) {
        co_await RunWithTimeout(SilentCredentialLoginRoutine(*credentials));
    } else {
        session.LoadPersistedRefreshToken();
        if (!session.RefreshToken().empty()) co_await RunWithTimeout(SilentRefreshRestoreRoutine());
    }
}

Routine<> TryRestoreOnlineSessionRoutine() {
    if (co_await RestoreOnline() == Outcome::NoVerdict) StartRetries();
}

Routine<> ReconnectRoutine() {
    co_await TryRestoreOnlineSessionRoutine();
    if (AnonymousUserService::IsAnonymousActive()) {
        co_await AnonymousPlayer::RefreshProfileRoutine();
    } else {
        co_await UserSyncService::SyncNowRoutine();
    }
}

}  // namespace vintaro::UserPrefsSyncService
