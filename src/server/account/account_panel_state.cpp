/*
 * Holds the account screen's state and decides which reports may still appear. Opening a panel
 * renews openings_, which makes the ticket that BeginRequest took stale; Show then drops a text
 * that goes with its form. A flow that opens a panel itself must therefore call BeginRequest again
 * before reporting there. Which panel is seen is worked out from opened_ and the session each time
 * it is asked for. Changes to what is shown fire `changed`, so a view can mirror them.
 */
#include "server/account/account_panel_state.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "server/anonymous_user_service.h"
#include "server/auth_session.h"

namespace vintaro {

using enum AccountField;

bool AccountStatus::IsError() const {
    return Contains(key, ".error_");
}

bool AccountStatus::GoesWithItsForm() const {
    // Word that asks for the code from the e-mail is of use only where the code is typed.
    constexpr std::array kAsksForTheCode{"auth.status_register_success", "auth.status_email_change_pending",
                                         "auth.status_resend_success"};
    return IsError() || key == kWorkingStatusKey || std::ranges::find(kAsksForTheCode, key) != kAsksForTheCode.end();
}

AccountPanel AccountPanelState::VisiblePanel() const {
    if (opened_ == AccountPanel::ChangeName || opened_ == AccountPanel::Verify || opened_ == AccountPanel::Forgot) {
        return opened_;
    }
    // A login turns an opened Register into Profile, and after a logout an opened Profile falls
    // back to Login, without opened_ being changed here.
    if (AuthSession::Instance().IsLoggedIn()) return AccountPanel::Profile;
    return opened_ == AccountPanel::Register ? AccountPanel::Register : AccountPanel::Login;
}

void AccountPanelState::ShowLoginForm(std::string login) {
    texts_[Login] = std::move(login);
    options_.erase(AccountOption::StayLoggedIn);
    ResetPasswordFields({LoginPassword});
    Open(AccountPanel::Login);
}

void AccountPanelState::ShowRegisterForm() {
    options_.erase(AccountOption::AgeConfirmed);
    options_.erase(AccountOption::ImportLocal);
    Open(AccountPanel::Register);
}

void AccountPanelState::ShowVerifyForm() {
    Open(AccountPanel::Verify);
}

void AccountPanelState::ShowForgotForm() {
    // A login such as "player1" leaves the address empty.
    texts_[ForgotEmail] = Contains(Text(Login), "@") ? Trim(Text(Login)) : "";
    Open(AccountPanel::Forgot);
}

void AccountPanelState::ShowChangeNameForm() {
    if (AnonymousUserService::NeedsRegistration()) return;
    // Without a logged-in user an empty profile stands in, so the name and address start blank.
    const auto profile = AuthSession::Instance().CurrentUser().value_or(ApiUserProfileResponse());
    texts_[Username] = profile.username;
    texts_[Email] = profile.email;
    texts_[ShortName] = AnonymousUserService::ShortName();
    ClearChangePasswordFields();
    Open(AccountPanel::ChangeName);
}

void AccountPanelState::ShowHome(std::string login) {
    if (AuthSession::Instance().IsLoggedIn()) {
        Open(AccountPanel::Profile);
    } else {
        ShowLoginForm(std::move(login));
    }
}

std::string AccountPanelState::Text(AccountField field) const {
    const auto text = texts_.find(field);
    return text == texts_.end() ? std::string() : text->second;
}

void AccountPanelState::SetText(AccountField field, std::string text) {
    std::string& shown = texts_[field];
    // The comparison needs the old text, so it comes before the assignment. The number still goes
    // up, from 4 to 5 for instance, so that the cleared status counts as a new one.
    if (shown != text && status_.fields.contains(field)) status_ = {.number = status_.number + 1};
    shown = std::move(text);
    changed.Fire();
}

void AccountPanelState::ToggleRevealed(AccountField password) {
    // erase returns 0 when the field was not revealed, and only then is it inserted.
    if (revealed_.erase(password) == 0) revealed_.insert(password);
    changed.Fire();
}

void AccountPanelState::ResetPasswordFields(std::initializer_list<AccountField> passwords) {
    for (const AccountField password : passwords) {
        texts_.erase(password);
        revealed_.erase(password);
    }
    changed.Fire();
}

void AccountPanelState::ClearChangePasswordFields() {
    ResetPasswordFields({CurrentPassword, NewPassword, ConfirmPassword});
}

void AccountPanelState::SetOption(AccountOption option, bool on) {
    if (on) {
        options_.insert(option);
    } else {
        options_.erase(option);
    }
    changed.Fire();
}

void AccountPanelState::ShowStatus(std::string_view key, std::string detail) {
    Show({std::string(key), std::move(detail), status_.number + 1});
}

void AccountPanelState::ShowFieldError(std::string_view key, std::set<AccountField> fields) {
    Show({std::string(key), {}, status_.number + 1, std::move(fields)});
}

void AccountPanelState::Show(AccountStatus status) {
    // A late report leaves the present status and its number as they are, and `changed` does not
    // fire.
    if (status.GoesWithItsForm() && !requestPanel_.IsCurrent()) return;
    status_ = std::move(status);
    changed.Fire();
}

void AccountPanelState::Ask(AccountQuestion question) {
    question_ = std::move(question);
    changed.Fire();
}

void AccountPanelState::AnswerYes() {
    // Copied and dropped before onYes runs: a question that onYes itself asks is then not wiped
    // out, and the callback outlives the reset.
    const std::optional<AccountQuestion> question = question_;
    DropQuestion();
    if (question) question->onYes();
}

void AccountPanelState::DropQuestion() {
    question_.reset();
    changed.Fire();
}

void AccountPanelState::Open(AccountPanel panel) {
    opened_ = panel;
    openings_.Renew();
    // A status that does not go with its form stays through the opening.
    if (status_.GoesWithItsForm()) status_ = {.number = status_.number + 1};
    changed.Fire();
}

}  // namespace vintaro
