// The flows that sign a player in and out. A request may itself end the session, by a take-over or a refused refresh;
// the sign-out then reports that, and the flow that finds its ticket stale ends without a word.
#include "base/app_constants.h"
#include "base/text.h"
#include "server/account/account_flows.h"
#include "server/account/account_host.h"
#include "server/account_api.h"
#include "server/agreement_services.h"
#include "server/anonymous_player.h"
#include "server/anonymous_user_service.h"
#include "server/auth_runtime.h"
#include "server/auth_session.h"
#include "server/device_tokens.h"
#include "server/halden_connectivity_service.h"
#include "server/stay_logged_in_storage.h"
#include "server/sync/user_sync_service.h"

namespace vintaro {
namespace {

// Settles what the stay-logged-in choice leaves on the device before the session starts, and hands
// SignIn the same choice. A login without it also clears what an earlier one had stored.
void ApplyLoginPersistenceChoice(const ApiTokenResponse& tokens, PersistSession persistSession) {
    if (persistSession == PersistSession::Yes) {
        StayLoggedInStorage::Save();
    } else {
        StayLoggedInStorage::Clear();
    }
    AuthSession::Instance().SignIn(tokens, persistSession);
}

Routine<> ReRegisterAnonymousAfterLogoutRoutine() {
    const std::string shortName = AnonymousUserService::ShortName();
    // Without a stored name or a connection nothing is registered here; FinishLocalSignOutRoutine
    // then asks NeedsRegistration to decide what comes next.
    if (!shortName.empty() && HaldenConnectivityService::IsOnline()) {
        co_await AnonymousPlayer::RegisterRoutine(shortName);
    }
}

}  // namespace

Routine<> AccountFlows::LoginRoutine() {
    if (TryBlockAuthWhenOffline()) co_return;
    ShowWorking();
    const std::string login = Trim(state_.Text(AccountField::Login));
    const std::string password = state_.Text(AccountField::LoginPassword);
    const PersistSession persist = state_.IsOn(AccountOption::StayLoggedIn) ? PersistSession::Yes : PersistSession::No;

    co_await AnonymousPlayer::FlushScoreRoutine();
    const auto answer = co_await AccountApi::Login(login, password);
    if (!answer.record) {
        ShowLoginFailure(answer.result);
        co_return;
    }
    const auto& tokens = answer.record;
    state_.ResetPasswordFields({AccountField::LoginPassword});
    ApplyLoginPersistenceChoice(*tokens, persist);
    DeviceAgreementService::AcceptLocally(AppConstants::CurrentDeviceAgreementVersion);
    // Taken after SignIn, so it stands for the player who has just logged in.
    const Ticket player = AuthSession::Instance().PlayerTicket();
    co_await CompleteLoginRoutine();
    const std::optional<ApiUserProfileResponse>& account = AuthSession::Instance().CurrentUser();
    // Relies on the profile that CompleteLoginRoutine fetches; while there is no current user,
    // nothing is shared.
    if (player.IsCurrent() && account) DeviceTokens::ShareWith(login, {account->username, account->email});
}

// The steps run in a fixed order: the profile first, then the merge of the anonymous player, and
// only then the sync session. The ticket is checked again along the way, because a request may
// itself end the session.
Routine<> AccountFlows::CompleteLoginRoutine() {
    AuthSession& session = AuthSession::Instance();
    const Ticket player = session.PlayerTicket();

    const auto profile = co_await AccountApi::GetProfile();
    if (!player.IsCurrent()) co_return;
    if (profile.record) session.SetCurrentUser(profile.record);

    co_await AnonymousPlayer::MergeIntoAccountRoutine();
    if (!player.IsCurrent()) co_return;

    UserSyncService::OpenForCurrentUser();
    const bool synced = co_await UserSyncService::SyncNowRoutine();
    co_await UserAgreementService::AutoAcceptSilentlyIfNeeded();
    if (!player.IsCurrent()) co_return;

    RefreshAwardsForCurrentPlayer();
    AuthRuntime::Host().RefreshLevelInfo();
    // Plain means that the sync succeeded and the session is not unstored. loggedIn gets the
    // opposite: such a login fires false, while a failed sync fires true, so listeners hear of the
    // login in both cases.
    const bool plain = synced && !session.IsUnstored();
    if (synced) {
        state_.ShowStatus(plain ? "auth.status_logged_in" : "auth.status_logged_in_unstored");
    } else if (const std::string refusal = UserSyncService::RefusalText(); !refusal.empty()) {
        state_.ShowStatus("auth.error_sync_refused", refusal);
    } else {
        state_.ShowStatus("auth.error_sync_failed");
    }
    loggedIn.Fire(!plain);
}

void AccountFlows::ShowLoginFailure(const ApiResult& result) {
    // Both the status and the detail must match. The player is then led to the code form instead
    // of reading a plain login failure.
    if (result.RefusedWith(HttpStatus::kForbidden) && result.ErrorDetail == AccountApi::kEmailNotVerified) {
        // A player who has gone on to another form is not taken away from it.
        if (!state_.IsOnRequestPanel()) return;
        state_.SetText(AccountField::ResendEmail, state_.Text(AccountField::RegisterEmail));
        state_.ShowVerifyForm();
        state_.BeginRequest();
        state_.ShowStatus("auth.error_email_not_verified");
    } else {
        ShowFailure(state_, result, "auth.error_login_failed");
    }
}

Routine<> AccountFlows::LogoutWithSyncCheckRoutine() {
    const Ticket player = AuthSession::Instance().PlayerTicket();
    ShowWorking();
    // Also with nothing queued: the server may have lost what it confirmed, as after a restore from an older copy,
    // which only a sync finds out and mends before the account's files on the device go.
    const bool checked = co_await UserSyncService::SyncNowRoutine();
    if (!player.IsCurrent()) co_return;
    // The question says what the wait found; a "No" leaves nothing to read of it.
    state_.ShowStatus("");
    // Entries still waiting outweigh a failed sync, because that question can name their number.
    // Only a successful sync with an empty queue logs out without asking.
    if (const int unsent = UserSyncService::PendingCount(); unsent > 0) {
        Ask("auth.confirm_logout_unsynced", unsent, &AccountFlows::LogoutRoutine);
    } else if (!checked) {
        Ask("auth.confirm_logout_unchecked", 0, &AccountFlows::LogoutRoutine);
    } else {
        co_await LogoutRoutine();
    }
}

Routine<> AccountFlows::LogoutRoutine() {
    if (TryBlockAuthWhenOffline()) co_return;
    // Counted before the request and compared after it. With 2 waiting at first and 3 afterwards,
    // something was added and the data is kept; with 2 or fewer it is deleted.
    const int givenUp = UserSyncService::PendingCount();
    const std::string refreshToken = AuthSession::Instance().RefreshToken();
    // The result is not looked at: the sign-out on the device goes on even if the server refused
    // or did not answer.
    if (!refreshToken.empty()) co_await AccountApi::Logout(refreshToken);

    // The player may have gone back to the game and saved something while the server took its time.
    UserSyncService::CloseSession(UserSyncService::PendingCount() > givenUp ? SyncData::Keep : SyncData::Delete);
    co_await FinishLocalSignOutRoutine("auth.status_logged_out");
}

Routine<> AccountFlows::AskToDeleteAccountRoutine() {
    if (!TryBlockAuthWhenOffline()) Ask("auth.confirm_delete_account", 0, &AccountFlows::DeleteAccountRoutine);
    co_return;
}

Routine<> AccountFlows::DeleteAccountRoutine() {
    if (TryBlockAuthWhenOffline()) co_return;
    ShowWorking();
    const Ticket player = AuthSession::Instance().PlayerTicket();
    const ApiResult result = co_await AccountApi::DeleteAccount();
    // Success finishes the sign-out even if the ticket has gone stale; only the failure text
    // depends on it.
    if (result.Success) {
        UserSyncService::CloseSession(SyncData::DeleteAll);
        co_await FinishLocalSignOutRoutine("auth.status_account_deleted");
    } else if (player.IsCurrent()) {
        ShowFailure(state_, result, "auth.error_delete_failed");
    }
}

// Takes the key by value, so the coroutine still owns it after the wait. The session and the
// stored login are cleared before the local state is reloaded, and the anonymous player is
// registered again before NeedsRegistration is asked.
Routine<> AccountFlows::FinishLocalSignOutRoutine(std::string statusKey) {
    state_.DropQuestion();
    AuthSession::Instance().Clear();
    AuthSession::Instance().SetPendingLocalImport(false);
    StayLoggedInStorage::Clear();
    UserAgreementService::ClearLocalAcceptance();
    AuthRuntime::Host().ReloadLocalStateAndApplyLanguage();

    co_await ReRegisterAnonymousAfterLogoutRoutine();
    RefreshAwardsForCurrentPlayer();
    // There is still no name, so the shell asks for one, and neither the login form nor
    // `statusKey` is shown.
    if (AnonymousUserService::NeedsRegistration()) {
        state_.ShowStatus("");
        host_.ContinueInitializationForNewLocalUser();
        nameNeeded.Fire();
        co_return;
    }
    AuthRuntime::Host().RefreshLevelInfo();
    state_.ShowLoginForm();
    state_.ShowStatus(statusKey);
}

// Brings the screen in line and leaves the session and the stored login untouched.
void AccountFlows::OnSessionExpired() {
    RefreshAwardsForCurrentPlayer();
    state_.DropQuestion();
    state_.ShowLoginForm();
    state_.ShowStatus(kSessionEndedStatus);
}

}  // namespace vintaro
