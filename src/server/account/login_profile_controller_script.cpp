/*
 * Shows and hides the account screen and decides what follows when it closes. Flows and view work
 * on the shared state_; the flows report their outcome by events, the view reports the return
 * button. The ways out go through Close, which hides the object and, if startup_ is set, runs one
 * of its callbacks. Without startup_, BackToGame chooses between the old game and a new one by
 * comparing the player's identity with the one noted in OnEnable.
 */
#include "server/account/login_profile_controller_script.h"

#include "scene/canvas.h"
#include "scene/scene_object.h"
#include "server/account/account_host.h"
#include "server/account/account_view.h"
#include "server/auth_session.h"

namespace vintaro {
namespace {

// Applies outside start-up. OnDisable puts it back, so the raised order lasts for one showing.
constexpr int kSortOrder = 100;
constexpr int kStartupSortOrder = 250;

}  // namespace

LoginProfileControllerScript& LoginProfileControllerScript::Create(SceneObject& parent, AccountHost& host) {
    return parent.AddChild("LoginProfileController", Active::No).Add<LoginProfileControllerScript>(host);
}

// state_, flows_ and view_ must stay declared in this order, because each later one is handed the
// earlier ones.
LoginProfileControllerScript::LoginProfileControllerScript(SceneObject& object, AccountHost& host)
    : Component(object),
      host_(host),
      canvas_(object.Add<Canvas>(kSortOrder)),
      flows_(state_, host),
      view_(std::make_unique<AccountView>(object, state_, flows_, [this] { BackToGame(); })) {
    state_.changed.Listen([this] { RefreshReturnButtonLabel(); });
    flows_.loggedIn.Listen([this](bool toRead) {
        // The player leaves by the return button once they have read what the outcome tells.
        if (startup_ && !toRead) Close(&StartupCallbacks::onLoginSuccess);
    });
    flows_.nameNeeded.Listen([this] { Close(&StartupCallbacks::onCancel); });
}

LoginProfileControllerScript::~LoginProfileControllerScript() = default;

void LoginProfileControllerScript::OpenForStartup(std::function<void()> onLoginSuccess,
                                                  std::function<void()> onCancel) {
    // Set before the activation, so that a label refresh during OnEnable already sees start-up
    // mode. OnEnable picks the home page, so the login form is chosen after it.
    startup_ = StartupCallbacks{std::move(onLoginSuccess), std::move(onCancel)};
    canvas_.SetSortOrder(kStartupSortOrder);
    Object().SetActive(true);
    state_.ShowLoginForm();
}

Routine<> LoginProfileControllerScript::SignOutAfterTakeoverRoutine() {
    const AuthSession& session = AuthSession::Instance();
    // A profile that is still held counts as signed in, even when IsLoggedIn is false.
    if (!session.IsLoggedIn() && !session.CurrentUser()) co_return;
    Object().SetActive(true);
    flows_.SignOutAfterTakeover();
    co_await WaitUntil([this] { return !flows_.IsBusy(); });
}

void LoginProfileControllerScript::ShowSessionEnded() {
    if (AuthSession::Instance().IsLoggedIn()) return;
    Object().SetActive(true);
    state_.ShowStatus(kSessionEndedStatus);
}

void LoginProfileControllerScript::OnEnable() {
    host_.StopSoundEffects();
    // Taken before ShowHome, since the label of the return button depends on it.
    identityAtOpen_ = CurrentPlayerIdentity();
    // A flow that ended while the screen was hidden may have left one.
    state_.DropQuestion();
    state_.ShowHome();
}

void LoginProfileControllerScript::OnDisable() {
    state_.DropQuestion();
    canvas_.SetSortOrder(kSortOrder);
}

void LoginProfileControllerScript::BackToGame() {
    // Close empties startup_, so the mode has to be read first.
    const bool inStartup = startup_.has_value();
    Close(&StartupCallbacks::onCancel);
    if (inStartup) return;
    if (ReturnStartsNewGame()) {
        flows_.RefreshAwardsForCurrentPlayer();
        host_.StartGameForNewPlayer();
    } else {
        host_.ShowGameScreen();
    }
}

void LoginProfileControllerScript::Close(std::function<void()> StartupCallbacks::* callback) {
    // The callbacks are taken out before anything runs, so a pair is used at most once, and a
    // callback may call OpenForStartup again without its new pair being cleared here. An empty
    // callback is skipped.
    const std::optional<StartupCallbacks> startup = std::exchange(startup_, std::nullopt);
    Object().SetActive(false);
    if (startup && (*startup).*callback) ((*startup).*callback)();
}

bool LoginProfileControllerScript::ReturnStartsNewGame() const {
    // Only the two ends count: A at opening and B now gives true, while a change to B and back to
    // A gives false.
    return identityAtOpen_ != CurrentPlayerIdentity();
}

void LoginProfileControllerScript::RefreshReturnButtonLabel() {
    if (startup_) {
        // Once logged in, the player goes on from the outcome rather than cancelling.
        view_->SetReturnLabel(AuthSession::Instance().IsLoggedIn() ? "auth.back" : "agreement.cancel");
    } else {
        view_->SetReturnLabel(ReturnStartsNewGame() ? "menu.new_game" : "auth.back");
    }
}

}  // namespace vintaro
