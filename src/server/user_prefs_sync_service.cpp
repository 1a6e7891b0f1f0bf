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
#include "server/retry_pause.h"
#include "server/stay_logged_in_storage.h"
#include "server/sync/user_sync_service.h"
#include "server/token_refresh.h"

namespace vintaro::UserPrefsSyncService {
namespace {

using TokenRefresh::Outcome;

struct State {
    RoutineHandle retries;
    Event<> waitingChanged;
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
    WaitingChanged().Fire();
    const auto profile = co_await AccountApi::GetProfile();
    if (!player.IsCurrent()) co_return;
    if (profile.record) session.SetCurrentUser(profile.record);
    UserSyncService::OpenForCurrentUser();
    co_await UserSyncService::SyncNowRoutine();
}

void ContinueOffline() {
    AuthSession::Instance().EnterOfflineSession();
    UserSyncService::OpenForCurrentUser();
    WaitingChanged().Fire();
}

void ReportTakeover() {
    if (AuthSession::Instance().RestoreForTakeoverUpload()) UserSyncService::OpenForCurrentUser();
    UserSyncService::RaiseSessionTakenOver();
}

/// The login and password that an older version left behind, sent once more. They are given up only when the server
/// has taken or refused them; what the outcome means for the session is up to the caller, as for a refresh.
Routine<Outcome> CredentialLogin(StayLoggedInStorage::Credentials credentials) {
    const Ticket player = AuthSession::Instance().PlayerTicket();
    const auto answer = co_await AccountApi::Login(credentials.login, credentials.password);
    if (!player.IsCurrent()) co_return Outcome::Dropped;
    switch (answer.Kind()) {
        case AnswerKind::Accepted:
            StayLoggedInStorage::ForgetOldLogin();
            AuthSession::Instance().SignIn(*answer.record, PersistSession::Yes);
            co_return Outcome::Renewed;
        case AnswerKind::Refused:
            StayLoggedInStorage::Clear();
            co_return Outcome::Rejected;
        case AnswerKind::TryLater:
            co_return Outcome::NoVerdict;
        case AnswerKind::NoAnswer:
            break;
    }
    co_return Outcome::NoAnswer;
}

/// The refresh of an offline session, or the older login where that is what was stored, and what follows from its
/// outcome.
Routine<Outcome> RestoreOnline() {
    AuthSession& session = AuthSession::Instance();
    if (!session.IsOfflineSession()) co_return Outcome::Dropped;
    Outcome outcome = Outcome::Dropped;
    if (const auto credentials = StayLoggedInStorage::TryLoad()) {
        outcome = co_await CredentialLogin(*credentials);
    } else {
        session.LoadPersistedRefreshToken();
        if (session.RefreshToken().empty()) co_return Outcome::Dropped;
        outcome = (co_await TokenRefresh::Run()).outcome;
    }
    if (outcome == Outcome::Renewed) co_await CompleteSilentLogin();
    if (outcome == Outcome::TakenOver) ReportTakeover();
    if (outcome == Outcome::Rejected) HaldenAPIClient::SignOutAfterRejectedRefresh();
    co_return outcome;
}

/// Neither a server that answers without judging the session nor an answer that was lost brings a reconnection that
/// would try again, since the server stays reachable; a server that is away is waited for.
Routine<> RetryRoutine() {
    RetryPause pause(FirstRestoreRetrySeconds, RestoreRetrySeconds);
    Outcome outcome = Outcome::NoVerdict;
    do {
        co_await pause.Wait();
        if (!AuthSession::Instance().IsOfflineSession()) co_return;
        co_await WaitUntil(HaldenConnectivityService::IsOnline);
        outcome = co_await RestoreOnline();
    } while (outcome == Outcome::NoVerdict || outcome == Outcome::NoAnswer);
    AuthRuntime::Host().RefreshLevelInfo();
    AuthRuntime::Host().RefreshCompetitionUi();
}

void StartRetries() {
    RoutineHandle& retries = Runtime::Service<State>().retries;
    if (!retries.IsRunning()) retries = AuthRuntime::RoutineHost().Start(RetryRoutine());
}

/// The session waits offline, and is taken online as soon as the server judges it.
void WaitOffline() {
    ContinueOffline();
    StartRetries();
}

/// What the start makes of the verdict on the stored session, whether its token or an older login was sent.
Routine<> FollowVerdictAtStart(Outcome outcome) {
    switch (outcome) {
        case Outcome::Renewed:
            co_await CompleteSilentLogin();
            break;
        case Outcome::NoAnswer:
        case Outcome::NoVerdict:
            WaitOffline();
            break;
        case Outcome::TakenOver:
            ReportTakeover();
            break;
        case Outcome::Rejected:
            // The player reads that the server no longer knows this login.
            AuthSession::Instance().Clear();
            AuthSession::Instance().Expired.Fire();
            break;
        case Outcome::Dropped:
            break;
    }
}

Routine<> SilentCredentialLoginRoutine(StayLoggedInStorage::Credentials credentials) {
    co_await FollowVerdictAtStart(co_await CredentialLogin(std::move(credentials)));
}

Routine<> SilentRefreshRestoreRoutine() {
    co_await FollowVerdictAtStart((co_await TokenRefresh::Run()).outcome);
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
    const Outcome outcome = co_await RestoreOnline();
    if (outcome == Outcome::NoVerdict || outcome == Outcome::NoAnswer) StartRetries();
}

std::optional<TextKey> WaitingText() {
    const AuthSession& session = AuthSession::Instance();
    // An online session whose token could not be renewed sends no more than an offline one does.
    const bool waits = session.IsOfflineSession() || TokenRefresh::AwaitsVerdict();
    if (!HaldenConnectivityService::IsOnline() || !waits || !session.IsLoggedIn()) return std::nullopt;
    return TextKey("connection.online_session_waiting");
}

Event<>& WaitingChanged() {
    return Runtime::Service<State>().waitingChanged;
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
