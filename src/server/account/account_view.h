// The controls of the account screen. They show the panel state and start the flows; nothing is decided here.
#pragma once

#include <functional>
#include <map>
#include <string_view>

#include "server/account/account_flows.h"
#include "server/account/account_form_builder.h"

namespace vintaro {

class ConfirmDialog;
class Label;
class StatusLine;

class AccountView : public Trackable {
public:
    /// Builds below `screen`, and is visible whenever that is. `onReturn` is for the return button and Esc.
    AccountView(SceneObject& screen, AccountPanelState& state, AccountFlows& flows, std::function<void()> onReturn);

    void SetReturnLabel(std::string_view key);
    /// Runs by itself when the panel state or the connection changes.
    void Refresh();

private:
    SceneObject& AddPanel(AccountPanel panel, std::string name);
    void BuildLoginForm();
    void BuildRegisterForm();
    void BuildVerifyForm();
    void BuildForgotForm();
    void BuildProfile();
    void BuildChangeNamePanel();
    /// A button that starts a flow and can be pressed only while the server is reachable.
    Button& AddServerButton(SceneObject& parent, std::string_view labelKey, AccountAction action);
    std::function<void()> Starts(AccountAction action);

    void RefreshPanels();
    void RefreshNames();
    void RefreshStatus();
    void RefreshQuestion();

    AccountPanelState& state_;
    AccountFlows& flows_;
    OverlayFrame& frame_;
    CredentialAutofillPresenter& autofill_;
    AccountFormBuilder form_;

    Weak<SceneObject> content_;
    std::map<AccountPanel, Weak<SceneObject>> panels_;
    Weak<StatusLine> status_;
    Weak<Button> changeNameFromLoginButton_;
    Weak<Label> usernameLabel_;
    Weak<Label> emailLabel_;
    Weak<Label> pendingEmailLabel_;
    Weak<Label> unstoredLabel_;
    Weak<Label> longNameLabel_;
    Weak<SceneObject> anonymousSection_;
    Weak<SceneObject> registeredSection_;
    Weak<Button> returnButton_;
    Weak<ConfirmDialog> confirm_;

    AccountPanel shownPanel_ = AccountPanel::Login;
    int shownStatusNumber_ = 0;
};

}  // namespace vintaro
