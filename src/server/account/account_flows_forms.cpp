// The flows that create an account, confirm an address, recover a password and change a profile.
#include <set>
#include <span>

#include "base/text.h"
#include "server/account/account_flows.h"
#include "server/account_api.h"
#include "server/anonymous_user_api.h"
#include "server/anonymous_user_service.h"
#include "server/api_error_detail_parser.h"
#include "server/auth_runtime.h"
#include "server/auth_session.h"

namespace vintaro {
namespace {

constexpr size_t kMinUsernameLength = 3;
constexpr size_t kMinPasswordLength = 8;

using enum AccountField;

/// An error about what was typed into some of the fields.
struct FieldError {
    std::string_view key;
    std::set<AccountField> fields;
};

/// A refusal for which the game has a text of its own.
struct KnownRefusal {
    std::string_view detail;
    FieldError error;
};

// A short password marks both password fields, so editing either one takes the error away.
const KnownRefusal kRegisterRefusals[]{
    {ApiErrorDetailParser::PasswordTooShortMessage,
     {"auth.error_password_too_short", {RegisterPassword, RegisterConfirmPassword}}},
    {ApiErrorDetailParser::UsernameTooShortMessage, {"auth.error_username_too_short", {RegisterUsername}}},
    {AccountApi::kUsernameTaken, {"auth.error_username_taken", {RegisterUsername}}},
    {AccountApi::kEmailTaken, {"auth.error_email_taken", {RegisterEmail}}},
};
const KnownRefusal kPasswordRefusals[]{
    {AccountApi::kInvalidCurrentPassword, {"auth.error_current_password", {CurrentPassword}}},
};
// The same refusals as at registration, but marked on the fields of the change panel. The marks
// also decide which edit takes the error away, hence the separate table.
const KnownRefusal kProfileRefusals[]{
    {AccountApi::kUsernameTaken, {"auth.error_username_taken", {Username}}},
    {AccountApi::kEmailTaken, {"auth.error_email_taken", {Email}}},
};

void ShowError(AccountPanelState& state, const FieldError& error) {
    state.ShowFieldError(error.key, error.fields);
}

// Shows the first entry of `known` whose detail matches, with its fields marked. An unlisted
// refusal, or a failure that is no refusal at all, goes to ShowFailure with `otherwiseKey`.
void ShowRefusal(AccountPanelState& state, const ApiResult& result, std::span<const KnownRefusal> known,
                 std::string_view otherwiseKey) {
    for (const KnownRefusal& refusal : known) {
        if (result.IsRefused() && result.ErrorDetail == refusal.detail) return ShowError(state, refusal.error);
    }
    ShowFailure(state, result, otherwiseKey);
}

/// `fields` are the two where the new password was typed.
std::optional<FieldError> FindNewPasswordError(const std::string& password, const std::string& confirmation,
                                               std::set<AccountField> fields) {
    // The mismatch comes first: "abc" with "abd" is reported as a mismatch, not as too short.
    if (password != confirmation) return FieldError{"auth.error_password_mismatch", std::move(fields)};
    // Seven letters are refused and eight pass. The password is not trimmed, so spaces count.
    if (Utf16Length(password) < kMinPasswordLength)
        return FieldError{"auth.error_password_too_short", std::move(fields)};
    return std::nullopt;
}

/// The registered section of the change panel, as it was when the player pressed save.
struct ProfileForm {
    // Copies all the fields before the flow first waits, so typing on during the requests changes
    // nothing that is sent. The name and address lose outer spaces, while passwords are kept
    // exactly as typed.
    explicit ProfileForm(const AccountPanelState& state)
        : username(Trim(state.Text(AccountField::Username))),
          email(Trim(state.Text(AccountField::Email))),
          currentPassword(state.Text(AccountField::CurrentPassword)),
          newPassword(state.Text(AccountField::NewPassword)),
          confirmPassword(state.Text(AccountField::ConfirmPassword)) {}

    // The current password alone does not count as a change. With only that field filled, the name
    // and address are saved and the password step is skipped.
    bool ChangesPassword() const { return !newPassword.empty() || !confirmPassword.empty(); }

    std::optional<FieldError> FindError() const {
        if (Utf16Length(username) < kMinUsernameLength) return FieldError{"auth.error_username_too_short", {Username}};
        if (email.empty()) return FieldError{"auth.error_change_name_failed", {Email}};
        if (!ChangesPassword()) return std::nullopt;
        // Goes before the comparison of the two new passwords: with "abcdefgh" typed once and the
        // confirmation empty, the player reads that fields are missing rather than that they
        // differ.
        if (currentPassword.empty() || newPassword.empty() || confirmPassword.empty()) {
            return FieldError{"auth.error_password_fields_incomplete", {CurrentPassword, NewPassword, ConfirmPassword}};
        }
        return FindNewPasswordError(newPassword, confirmPassword, {NewPassword, ConfirmPassword});
    }

    std::string username;
    std::string email;
    std::string currentPassword;
    std::string newPassword;
    std::string confirmPassword;
};

void TakeSavedProfile(AccountPanelState& state, const ProfileForm& form, const ApiUserProfileResponse& saved) {
    AuthSession& session = AuthSession::Instance();
    // Must be read before SetCurrentUser, which replaces the name to compare with.
    const bool sameUsername = session.CurrentUser() && session.CurrentUser()->username == form.username;
    session.SetCurrentUser(saved);
    AuthRuntime::Host().RefreshLevelInfo();

    if (!saved.pending_email.empty()) {
        state.SetText(AccountField::ResendEmail, saved.pending_email);
        state.ShowVerifyForm();
        // ShowVerifyForm makes the request's ticket stale, and the pending text goes with its
        // form. Without a new BeginRequest in between, Show would drop it.
        state.BeginRequest();
        state.ShowStatus("auth.status_email_change_pending", saved.pending_email);
        return;
    }
    // True only when a new password was sent, the name is the one from before the save, and the
    // address sent equals the one in the answer. With a new name as well, the wider text is shown.
    const bool onlyPassword = form.ChangesPassword() && sameUsername && form.email == saved.email;
    state.ShowHome();
    state.ShowStatus(onlyPassword ? "auth.status_password_updated" : "auth.status_profile_updated");
}

}  // namespace

Routine<> AccountFlows::RegisterRoutine() {
    if (!state_.IsOn(AccountOption::AgeConfirmed) || TryBlockAuthWhenOffline()) co_return;
    const std::string email = Trim(state_.Text(AccountField::RegisterEmail));
    const std::string password = state_.Text(AccountField::RegisterPassword);
    // Settled before ShowWorking and before the import choice is stored, so a typing error leaves
    // neither behind.
    if (const auto error = FindNewPasswordError(password, state_.Text(RegisterConfirmPassword),
                                                {RegisterPassword, RegisterConfirmPassword})) {
        ShowError(state_, *error);
        co_return;
    }

    ShowWorking();
    AuthSession::Instance().SetPendingLocalImport(state_.IsOn(AccountOption::ImportLocal));
    const std::string username = Trim(state_.Text(AccountField::RegisterUsername));
    const ApiResult result = co_await AccountApi::Register(username, email, password);
    if (!result.Success) {
        // Takes back the choice stored above, so that a failed registration does not leave an
        // import pending.
        AuthSession::Instance().SetPendingLocalImport(false);
        ShowRefusal(state_, result, kRegisterRefusals, "auth.error_register_failed");
        co_return;
    }
    state_.ResetPasswordFields({AccountField::RegisterPassword, AccountField::RegisterConfirmPassword});
    state_.SetText(AccountField::ResendEmail, email);
    // The login form that follows the code starts with the new name.
    state_.SetText(AccountField::Login, username);
    // Order matters: opening the form renews the panel's ticket, BeginRequest takes the new one,
    // and only then does the success text, which goes with its form, get past Show.
    state_.ShowVerifyForm();
    state_.BeginRequest();
    state_.ShowStatus("auth.status_register_success");
}

// Serves two cases: a new account, where nobody is logged in yet, and a changed address, where the
// session goes on and its profile is fetched anew.
Routine<> AccountFlows::VerifyRoutine() {
    if (TryBlockAuthWhenOffline()) co_return;
    ShowWorking();
    const ApiResult result = co_await AccountApi::VerifyEmail(Trim(state_.Text(AccountField::VerifyToken)));
    if (!result.Success) {
        ShowFailure(state_, result, "auth.error_verify_failed");
        co_return;
    }
    // A code is good once, and would be in the way of the next one.
    state_.SetText(AccountField::VerifyToken, {});
    // The name that the player registered, or typed before they were sent here, is not asked for again.
    const std::string login = state_.Text(AccountField::Login);

    AuthSession& session = AuthSession::Instance();
    if (session.IsLoggedIn()) {
        const Ticket player = session.PlayerTicket();
        const auto profile = co_await AccountApi::GetProfile();
        if (!player.IsCurrent()) co_return;
        // A failed fetch keeps the old profile and does not stop the flow, since the code itself
        // was accepted.
        if (profile.record) session.SetCurrentUser(profile.record);
        AuthRuntime::Host().RefreshLevelInfo();
    }
    // The login has to be passed along, because ShowLoginForm overwrites the field with its
    // argument, which is empty by default. While logged in, ShowHome ignores it.
    state_.ShowHome(login);
    state_.ShowStatus(session.IsLoggedIn() ? "auth.status_email_updated" : "auth.status_verify_success");
}

Routine<> AccountFlows::ResendRoutine() {
    if (TryBlockAuthWhenOffline()) co_return;
    ShowWorking();
    const ApiResult result = co_await AccountApi::ResendVerification(Trim(state_.Text(AccountField::ResendEmail)));
    if (result.Success) {
        state_.ShowStatus("auth.status_resend_success");
    } else {
        ShowFailure(state_, result, "auth.error_resend_failed");
    }
}

Routine<> AccountFlows::ForgotPasswordRoutine() {
    if (TryBlockAuthWhenOffline()) co_return;
    const std::string email = Trim(state_.Text(AccountField::ForgotEmail));
    // A light check only: "player1" is refused here without a request, while "a@" is sent and left
    // to the server.
    if (!Contains(email, "@")) {
        ShowError(state_, {"auth.error_forgot_failed", {ForgotEmail}});
        co_return;
    }
    ShowWorking();
    const ApiResult result = co_await AccountApi::ForgotPassword(email);
    if (result.Success) {
        state_.ShowStatus("auth.status_forgot_sent");
    } else {
        ShowFailure(state_, result, "auth.error_forgot_failed");
    }
}

Routine<> AccountFlows::ChangeRegisteredProfileRoutine() {
    if (TryBlockAuthWhenOffline()) co_return;
    const ProfileForm form(state_);
    if (const auto error = form.FindError()) {
        ShowError(state_, *error);
        co_return;
    }

    ShowWorking();
    const Ticket player = AuthSession::Instance().PlayerTicket();
    // The password goes first, and its failure ends the save with any message already shown. If
    // instead the profile is refused afterwards, the new password stands; its fields were emptied
    // on success, so pressing save again sends only the name and address.
    if (form.ChangesPassword() && !co_await ChangePasswordRoutine(form.currentPassword, form.newPassword)) co_return;
    const auto answer = co_await AccountApi::UpdateProfile(form.username, form.email);
    if (!player.IsCurrent()) co_return;
    if (answer.record) {
        TakeSavedProfile(state_, form, *answer.record);
    } else {
        ShowRefusal(state_, answer.result, kProfileRefusals, "auth.error_change_name_failed");
    }
}

// True only if the password was changed and the same player is still there. False covers a
// failure, which is shown here, and a change of player, which stays silent; the caller stops in
// both cases.
Routine<bool> AccountFlows::ChangePasswordRoutine(std::string currentPassword, std::string newPassword) {
    const Ticket player = AuthSession::Instance().PlayerTicket();
    const ApiResult result = co_await AccountApi::ChangePassword(currentPassword, newPassword);
    if (!player.IsCurrent()) co_return false;
    if (result.Success) {
        state_.ClearChangePasswordFields();
    } else {
        ShowRefusal(state_, result, kPasswordRefusals, "auth.error_password_change_failed");
    }
    co_return result.Success;
}

Routine<> AccountFlows::ChangeAnonymousNameRoutine() {
    if (TryBlockAuthWhenOffline()) co_return;
    const std::string shortName = state_.Text(AccountField::ShortName);
    if (const auto error = AnonymousUserService::FindShortNameError(shortName)) {
        ShowError(state_, {*error, {ShortName}});
        co_return;
    }

    ShowWorking();
    const auto answer = co_await AnonymousUserApi::Register(AnonymousUserService::EnsureInstallationId(), shortName);
    if (!answer.record) {
        ShowFailure(state_, answer.result, "auth.error_change_name_failed");
        co_return;
    }
    const auto& player = answer.record;
    // The names come from the server's answer, not from the field, since the answer also brings
    // the long name shown below.
    AnonymousUserService::ApplyRegistration(player->short_name, player->long_name);
    AuthRuntime::Host().RefreshLevelInfo();
    state_.ShowStatus("auth.status_name_changed", player->long_name);
}

}  // namespace vintaro
