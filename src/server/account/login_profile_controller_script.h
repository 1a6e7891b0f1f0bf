// The account screen: login, registration, verification, password recovery, profile and player name. It is shown by
// activating its object, and follows the language, the screen size and the connection by itself.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "scene/component.h"
#include "server/account/account_flows.h"
#include "server/account/account_panel_state.h"

namespace vintaro {

class AccountHost;
class AccountView;
class Canvas;

class LoginProfileControllerScript final : public Component {
public:
    /// Adds the hidden object "LoginProfileController" to `parent`, which covers the screen.
    static LoginProfileControllerScript& Create(SceneObject& parent, AccountHost& host);

    LoginProfileControllerScript(SceneObject& object, AccountHost& host);
    ~LoginProfileControllerScript() override;

    /// Shows the login form above the start-up overlay. The screen hides itself and then runs one of the two.
    void OpenForStartup(std::function<void()> onLoginSuccess, std::function<void()> onCancel);

    /// Opens the screen and signs out on this device, unless nobody is signed in. Close the sync session first.
    Routine<> SignOutAfterTakeoverRoutine();
    /// Opens the screen on the login form, saying that the server has ended the session. Nothing when someone has
    /// logged in since.
    void ShowSessionEnded();

private:
    struct StartupCallbacks {
        std::function<void()> onLoginSuccess;
        std::function<void()> onCancel;
    };

    void OnEnable() override;
    void OnDisable() override;

    void BackToGame();
    /// Hides the screen, and in start-up mode then runs that one of its callbacks.
    void Close(std::function<void()> StartupCallbacks::* callback);
    /// The game on the board belongs to the player who opened the screen.
    bool ReturnStartsNewGame() const;
    void RefreshReturnButtonLabel();

    AccountHost& host_;
    Canvas& canvas_;
    AccountPanelState state_;
    AccountFlows flows_;
    std::unique_ptr<AccountView> view_;
    std::optional<StartupCallbacks> startup_;
    std::string identityAtOpen_;
};

}  // namespace vintaro
