/*
 * Starts the account screen's flows as routines and turns failed answers into status texts. A
 * button's action, or a yes to a question, marks the request in the panel state and starts a
 * routine whose handle goes into current_. IsBusy reads that handle, which is how a second flow is
 * held off. Session events and a takeover by another session come in from outside the buttons.
 */
#include "server/account/account_flows.h"

#include "localization/hex_localization.h"
#include "server/account/account_host.h"
#include "server/anonymous_user_service.h"
#include "server/auth_session.h"
#include "server/halden_connectivity_service.h"
#include "server/refusal_texts.h"

namespace vintaro {

// The first two kinds return from within the switch. Accepted shares the path of Refused, so a
// caller that counts an accepted answer as a failure gets its own key shown too.
void ShowFailure(AccountPanelState& state, const ApiResult& result, std::string_view refusedKey) {
    switch (result.Kind()) {
        case AnswerKind::NoAnswer:
            return state.ShowStatus("auth.error_offline");
        case AnswerKind::TryLater: {
            // What the server says of itself, such as that it is out of room, or else only that it is busy.
            const std::string detail = RefusalTexts::ShownDetail(result);
            return state.ShowStatus("auth.error_try_later",
                                    detail.empty() ? HexLocalization::Get("server.busy") : detail);
        }
        case AnswerKind::Accepted:
        case AnswerKind::Refused:
            break;
    }
    state.ShowStatus(refusedKey, RefusalTexts::ShownDetail(result));
}

// A login takes precedence over an anonymous player. The prefixes keep a user id apart from an
// equal installation id. While the user's data is absent the result is "user:pending", so its
// arrival counts as a change of identity.
std::string CurrentPlayerIdentity() {
    const AuthSession& session = AuthSession::Instance();
    if (session.IsLoggedIn()) {
        return "user:" + (session.CurrentUser() ? std::to_string(session.CurrentUser()->id) : "pending");
    }
    if (!AnonymousUserService::IsAnonymousActive()) return "guest";
    const std::string installationId = AnonymousUserService::InstallationId();
    return "anon:" + (installationId.empty() ? "active" : installationId);
}

AccountFlows::AccountFlows(AccountPanelState& state, AccountHost& host) : state_(state), host_(host) {
    AuthSession::Instance().Expired.Listen(*this, [this] { OnSessionExpired(); });
    // Word that the login ends with the game stops being true once it has been stored.
    AuthSession::Instance().StorageChanged.Listen(*this, [this] {
        // The key is compared so that a different message shown in the meantime is not
        // overwritten.
        if (!AuthSession::Instance().IsUnstored() && state_.Status().key == "auth.status_logged_in_unstored") {
            state_.ShowStatus("auth.status_logged_in");
        }
    });
}

void AccountFlows::Start(AccountAction action) {
    if (IsBusy()) return;
    // Comes before the routine starts, so that whatever the flow reports follows it.
    state_.BeginRequest();
    current_ = routines_.Start(RoutineOf(action));
}

void AccountFlows::SignOutAfterTakeover() {
    // Start would ignore a request while busy, so this goes around it and stops the running flow
    // itself, which still leaves one flow at a time.
    current_.Stop();
    current_ = routines_.Start(FinishLocalSignOutRoutine("auth.status_session_taken_over"));
}

void AccountFlows::RefreshAwardsForCurrentPlayer() {
    const std::string identity = CurrentPlayerIdentity();
    // The new identity is stored before the refresh begins, so a repeated call for the same player
    // does nothing. The first call always refreshes, since an empty optional equals no string.
    if (std::exchange(awardsIdentity_, identity) != identity) host_.BeginPlayerChangeRefresh();
}

Routine<> AccountFlows::RoutineOf(AccountAction action) {
    switch (action) {
        case AccountAction::Login:
            return LoginRoutine();
        case AccountAction::Logout:
            return LogoutWithSyncCheckRoutine();
        case AccountAction::Register:
            return RegisterRoutine();
        case AccountAction::Verify:
            return VerifyRoutine();
        case AccountAction::Resend:
            return ResendRoutine();
        case AccountAction::ForgotPassword:
            return ForgotPasswordRoutine();
        case AccountAction::SaveProfile:
            // Decided when the flow starts: a logged-in player changes the registered profile,
            // anyone else the anonymous name.
            return AuthSession::Instance().IsLoggedIn() ? ChangeRegisteredProfileRoutine()
                                                        : ChangeAnonymousNameRoutine();
        // Deletion leads to a question first; the flow that deletes is not started from here.
        case AccountAction::DeleteAccount:
            break;
    }
    return AskToDeleteAccountRoutine();
}

// The question keeps a pointer to this object, so the flows must outlive any question still open
// in the state.
void AccountFlows::Ask(std::string_view key, int count, Routine<> (AccountFlows::*onYes)()) {
    state_.Ask({.key = std::string(key), .count = count, .onYes = [this, onYes] {
                    // Another flow may have started while the question stood open. The yes is then
                    // dropped, not queued.
                    if (IsBusy()) return;
                    state_.BeginRequest();
                    current_ = routines_.Start((this->*onYes)());
                }});
}

bool AccountFlows::TryBlockAuthWhenOffline() {
    if (HaldenConnectivityService::IsOnline()) return false;
    state_.ShowStatus("auth.error_offline");
    return true;
}

void AccountFlows::ShowWorking() {
    state_.ShowStatus(kWorkingStatusKey);
}

}  // namespace vintaro
