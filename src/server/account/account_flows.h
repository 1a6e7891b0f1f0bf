// What the account screen's buttons do, without a window. A flow takes its input from the panel state, talks to the
// server and reports through the state's status. It goes on while the screen is hidden, and only one runs at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/event.h"
#include "base/routine.h"
#include "server/account/account_panel_state.h"
#include "server/api_result.h"

namespace vintaro {

class AccountHost;

enum class AccountAction { Login, Logout, Register, Verify, Resend, ForgotPassword, SaveProfile, DeleteAccount };

/// What the player reads once the server has refused the session's refresh token, which a server put back from an
/// older copy of its database does not know.
inline constexpr std::string_view kSessionEndedStatus = "auth.status_login_unknown";

/// Reports a request of the screen that did not succeed. Only a refusal is told in the form's own words, with the
/// server's reason; a server that was busy or did not answer is said to be so, since nothing typed was at fault.
void ShowFailure(AccountPanelState& state, const ApiResult& result, std::string_view refusedKey);

/// Tells players apart: "user:7", "user:pending", "anon:" and the installation id, "anon:active", or "guest".
std::string CurrentPlayerIdentity();

class AccountFlows : public Trackable {
public:
    AccountFlows(AccountPanelState& state, AccountHost& host);

    /// The login and all that follows it have ended: with true when its outcome tells the player more than that they
    /// are logged in, such as that the login ends with the game or that their changes have not reached the server.
    Event<bool> loggedIn;
    /// A sign-out has left a player without a name, and the shell has been told to ask for one.
    Event<> nameNeeded;

    /// Ignored while busy.
    void Start(AccountAction action);
    bool IsBusy() const { return current_.IsRunning(); }

    /// Signs out on this device, ending whatever flow is running. The sync session has been closed by then.
    void SignOutAfterTakeover();

    /// Reloads the awards when they belong to another player than the present one.
    void RefreshAwardsForCurrentPlayer();

private:
    Routine<> RoutineOf(AccountAction action);
    /// A yes to a question starts a flow of its own.
    void Ask(std::string_view key, int count, Routine<> (AccountFlows::*onYes)());
    /// True, with the status saying so, when the server is unreachable.
    bool TryBlockAuthWhenOffline();
    void ShowWorking();

    // In account_flows_session.cpp.
    Routine<> LoginRoutine();
    Routine<> CompleteLoginRoutine();
    void ShowLoginFailure(const ApiResult& result);
    Routine<> LogoutWithSyncCheckRoutine();
    Routine<> LogoutRoutine();
    Routine<> AskToDeleteAccountRoutine();
    Routine<> DeleteAccountRoutine();
    Routine<> FinishLocalSignOutRoutine(std::string statusKey);
    void OnSessionExpired();

    // In account_flows_forms.cpp.
    Routine<> RegisterRoutine();
    Routine<> VerifyRoutine();
    Routine<> ResendRoutine();
    Routine<> ForgotPasswordRoutine();
    Routine<> ChangeRegisteredProfileRoutine();
    Routine<bool> ChangePasswordRoutine(std::string currentPassword, std::string newPassword);
    Routine<> ChangeAnonymousNameRoutine();

    AccountPanelState& state_;
    AccountHost& host_;
    std::optional<std::string> awardsIdentity_;
    RoutineHandle current_;
    RoutineHost routines_;
};

}  // namespace vintaro
