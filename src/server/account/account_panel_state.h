// All that the account screen shows, without a window: the open panel, what was typed, the status and the question.
// The flows read and change it; the view mirrors it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/event.h"
#include "base/ticket.h"

namespace vintaro {

enum class AccountPanel { Login, Register, Verify, Forgot, Profile, ChangeName };

enum class AccountField {
    Login,
    LoginPassword,
    RegisterUsername,
    RegisterEmail,
    RegisterPassword,
    RegisterConfirmPassword,
    VerifyToken,
    ResendEmail,
    ForgotEmail,
    ShortName,
    Username,
    Email,
    CurrentPassword,
    NewPassword,
    ConfirmPassword,
};

enum class AccountOption { StayLoggedIn, AgeConfirmed, ImportLocal };

/// Shown while a request of the screen is under way.
inline constexpr std::string_view kWorkingStatusKey = "auth.status_working";

struct AccountStatus {
    /// Empty while there is nothing to say.
    std::string key;
    /// For the text's {detail}.
    std::string detail;
    /// Counts the reports, since the same one may come twice in a row.
    int number = 0;
    /// The fields that an error is about: it goes as soon as one of them is changed.
    std::set<AccountField> fields;

    bool IsError() const;
    /// An error, word that the form's request is under way, or word that asks for what is typed there: none of them is
    /// of use on another form.
    bool GoesWithItsForm() const;
};

struct AccountQuestion {
    std::string key;
    /// For the text's {count}.
    int count = 0;
    std::function<void()> onYes;
};

class AccountPanelState {
public:
    Event<> changed;

    /// The login and registration forms give way to the profile while somebody is logged in, and the other way round.
    AccountPanel VisiblePanel() const;

    /// Empties the form first, but for the login when one is given.
    void ShowLoginForm(std::string login = {});
    /// The fields keep their text, but the two options are asked for anew.
    void ShowRegisterForm();
    void ShowVerifyForm();
    /// Starts with the login field's text, when that looks like an address.
    void ShowForgotForm();
    /// Starts with the present names. Does nothing for a player who has none.
    void ShowChangeNameForm();
    /// The profile while logged in, else the login form, emptied but for the login when one is given.
    void ShowHome(std::string login = {});

    std::string Text(AccountField field) const;
    /// Takes back an error about the field when the text is another.
    void SetText(AccountField field, std::string text);
    bool IsRevealed(AccountField password) const { return revealed_.contains(password); }
    void ToggleRevealed(AccountField password);
    /// Empties and hides them.
    void ResetPasswordFields(std::initializer_list<AccountField> passwords);
    void ClearChangePasswordFields();

    bool IsOn(AccountOption option) const { return options_.contains(option); }
    void SetOption(AccountOption option, bool on);

    /// News lasts from one panel and one opening of the screen to the next; an error goes with the panel it was
    /// shown on, and an error of a request that the player has left its panel behind is not shown.
    const AccountStatus& Status() const { return status_; }
    /// What a request reports from now on belongs to the panel open now: it calls this when it begins, and again when
    /// it opens a panel itself to report there.
    void BeginRequest() { requestPanel_ = openings_.Current(); }
    bool IsOnRequestPanel() const { return requestPanel_.IsCurrent(); }
    void ShowStatus(std::string_view key, std::string detail = {});
    void ShowFieldError(std::string_view key, std::set<AccountField> fields);

    const std::optional<AccountQuestion>& Question() const { return question_; }
    void Ask(AccountQuestion question);
    void AnswerYes();
    void DropQuestion();

private:
    void Open(AccountPanel panel);
    void Show(AccountStatus status);

    AccountPanel opened_ = AccountPanel::Login;
    std::map<AccountField, std::string> texts_;
    std::set<AccountField> revealed_;
    std::set<AccountOption> options_;
    AccountStatus status_;
    std::optional<AccountQuestion> question_;
    TicketSource openings_;
    Ticket requestPanel_ = openings_.Current();
};

}  // namespace vintaro
