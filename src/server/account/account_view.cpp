/*
 * Builds the controls of the account screen once and afterwards only updates them. A press either
 * changes `state_`, for example to show another panel, or starts a flow in `flows_`; the signals
 * of the panel state, the connection and the login session lead back to Refresh. There the state
 * decides which panel, status and question are on screen, while the session supplies the profile
 * names. The controls have to exist before the first Refresh, because the refresh methods use them
 * without a check.
 */
#include "server/account/account_view.h"

#include "base/text.h"
#include "server/account/credential_autofill_presenter.h"
#include "server/anonymous_user_service.h"
#include "server/auth_session.h"
#include "server/halden_connectivity_service.h"
#include "ui/overlays/confirm_dialog.h"
#include "ui/tarvo_dialog_scaffold.h"
#include "ui/widgets/status_line.h"

namespace vintaro {
namespace {

using namespace TarvoDialogScaffold;
using Autofill = CredentialAutofillKind;
using Field = AccountField;
using HaldenConnectivityService::IsOnline;

// The caller names the autofill kind because the row also serves the profile editor, which passes
// None, a kind that CredentialAutofillPresenter::Track ignores.
AccountInputRow EmailRow(Field field, Autofill autofill) {
    return {field, "auth.field.email", InputKind::Email, autofill};
}

AccountInputRow UsernameRow(Field field, Autofill autofill) {
    return {field, "auth.field.username", InputKind::Text, autofill, "auth.field.username_hint"};
}

}  // namespace

// Members are initialised in the order the header declares them, and `form_` is built from
// `frame_` and `autofill_`, so these two must stay declared before it. `onReturn` is needed twice:
// the frame gets it here for cancelling, and the return button takes it by move further down,
// after which the parameter must not be used.
AccountView::AccountView(SceneObject& screen, AccountPanelState& state, AccountFlows& flows,
                         std::function<void()> onReturn)
    : state_(state),
      flows_(flows),
      frame_(OverlayFrame::Create(
          screen, "LoginFrame",
          {.kind = OverlayKind::StackedPage, .panelName = "VirtualScreenLoginContent", .onCancel = onReturn})),
      autofill_(screen.Add<CredentialAutofillPresenter>()),
      form_(frame_, state, autofill_) {
    const DialogLayoutMetrics& metrics = frame_.Metrics();
    // Title and status stay above the forms, which scroll, so that an outcome is seen wherever the player pressed.
    CreateTitle(frame_.Panel(), "Title", TextKey("auth.title"), metrics);
    status_ = StatusLine::Create(frame_.Panel(), "Status", metrics);
    status_->GetLabel().SetItalic();
    const ScrollAreaResult scroll =
        CreateScrollArea(frame_.Panel(), metrics, "LoginScroll", ScrollPadding::Bare, &frame_.Scope());
    scroll.ScrollRoot.Ensure<LayoutSizes>().SetFlexibleHeight(1);
    // AddPanel puts its sections into `content_`, so this has to be set before the Build calls
    // below.
    content_ = scroll.Content;

    BuildLoginForm();
    BuildRegisterForm();
    BuildVerifyForm();
    BuildForgotForm();
    BuildProfile();
    BuildChangeNamePanel();
    // Placed on the frame's panel and not in a section, so it stays in view whichever panel is
    // shown and does not scroll away.
    returnButton_ = form_.AddButton(frame_.Panel(), "auth.back", std::move(onReturn));
    confirm_ = ConfirmDialog::Create(frame_.Panel());

    // Listening starts after the last control is made, since a signal runs Refresh over all of
    // them. The connection and the session have their own signals because button conditions ask
    // IsOnline and the refresh methods read the session directly, past the panel state.
    state.changed.Listen(*this, [this] { Refresh(); });
    HaldenConnectivityService::OnlineStateChanged().Listen(*this, [this](bool) { Refresh(); });
    AuthSession::Instance().StorageChanged.Listen(*this, [this] { Refresh(); });
    frame_.Show();
}

void AccountView::SetReturnLabel(std::string_view key) {
    SetButtonLabel(*returnButton_, TextKey(key));
}

// Runs in full on every signal, so its steps must bear repetition: RefreshStatus and the scrolling
// in RefreshPanels compare with what was last shown, and RefreshQuestion does not ask again while
// the dialog is up.
void AccountView::Refresh() {
    form_.Refresh();
    RefreshNames();
    RefreshPanels();
    RefreshStatus();
    RefreshQuestion();
}

// RefreshPanels toggles only the sections filed in `panels_`. Use each enum value once: a second
// section would take the first one's place in the map, and the first would then stay on screen
// with nothing to switch it off.
SceneObject& AccountView::AddPanel(AccountPanel panel, std::string name) {
    SceneObject& section = CreateVerticalSection(*content_, std::move(name), frame_.Metrics());
    panels_[panel] = section;
    return section;
}

void AccountView::BuildLoginForm() {
    SceneObject& panel = AddPanel(AccountPanel::Login, "LoginForm");
    form_.AddInput(panel, {Field::Login, "auth.field.login", InputKind::Text, Autofill::Username});
    // Submitting the password row starts the login without going through the button, so the flow
    // can be started while the button's online condition is not met.
    form_.AddInput(panel, {Field::LoginPassword, "auth.field.password", InputKind::Password, Autofill::CurrentPassword})
        .submitted.Listen([this](const std::string&) { flows_.Start(AccountAction::Login); });
    form_.AddOption(panel, "StayLoggedInToggle", "auth.stay_logged_in", AccountOption::StayLoggedIn);
    AddServerButton(panel, "auth.login", AccountAction::Login);
    form_.AddButton(panel, "auth.forgot_password", [this] { state_.ShowForgotForm(); }, IsOnline);
    form_.AddButton(panel, "auth.show_register", [this] { state_.ShowRegisterForm(); });
    form_.AddButton(panel, "auth.show_verify", [this] { state_.ShowVerifyForm(); });
    // Kept as a member because RefreshPanels hides it unless an anonymous user is active. IsOnline
    // only decides whether the visible button can be pressed.
    changeNameFromLoginButton_ =
        form_.AddButton(panel, "auth.change_player_name", [this] { state_.ShowChangeNameForm(); }, IsOnline);
}

void AccountView::BuildRegisterForm() {
    SceneObject& panel = AddPanel(AccountPanel::Register, "RegisterForm");
    form_.AddInput(panel, UsernameRow(Field::RegisterUsername, Autofill::NewUsername));
    form_.AddInput(panel, EmailRow(Field::RegisterEmail, Autofill::Email));
    form_.AddInput(panel, {Field::RegisterPassword, "auth.field.password", InputKind::Password, Autofill::NewPassword});
    form_.AddInput(panel, {Field::RegisterConfirmPassword, "auth.field.confirm_password", InputKind::Password,
                           Autofill::NewPassword});
    form_.AddOption(panel, "AgeConfirmToggle", "auth.confirm_age_16", AccountOption::AgeConfirmed);
    form_.AddOption(panel, "ImportLocalToggle", "auth.import_local", AccountOption::ImportLocal);
    // The condition reads the connection and the option when it is asked, not when the form is
    // built, so a box ticked later counts. No row of this form gets a submit handler here that
    // would bypass the age confirmation.
    form_.AddButton(panel, "auth.register", Starts(AccountAction::Register),
                    [this] { return IsOnline() && state_.IsOn(AccountOption::AgeConfirmed); });
    form_.AddButton(panel, "auth.back_to_login", [this] { state_.ShowLoginForm(); });
}

void AccountView::BuildVerifyForm() {
    SceneObject& panel = AddPanel(AccountPanel::Verify, "VerifyForm");
    // Submitting this row starts Verify. The email row below has no such handler, so resending is
    // left to its button.
    form_.AddInput(panel, {Field::VerifyToken, "auth.field.verify_token"}).submitted.Listen([this](const std::string&) {
        flows_.Start(AccountAction::Verify);
    });
    form_.AddInput(panel, EmailRow(Field::ResendEmail, Autofill::Email));
    AddServerButton(panel, "auth.verify", AccountAction::Verify);
    AddServerButton(panel, "auth.resend", AccountAction::Resend);
    // The name of the account that the code is for stays for its login.
    form_.AddButton(panel, "auth.back_to_login", [this] { state_.ShowHome(state_.Text(Field::Login)); });
}

void AccountView::BuildForgotForm() {
    SceneObject& panel = AddPanel(AccountPanel::Forgot, "ForgotForm");
    form_.AddInput(panel, EmailRow(Field::ForgotEmail, Autofill::Email)).submitted.Listen([this](const std::string&) {
        flows_.Start(AccountAction::ForgotPassword);
    });
    form_.AddButton(panel, "auth.forgot_password_send", Starts(AccountAction::ForgotPassword));
    form_.AddButton(panel, "auth.back_to_login", [this] { state_.ShowLoginForm(); });
}

// The three labels created without text get their captions from RefreshNames. The unstored notice
// has a fixed text, so there only its visibility changes.
void AccountView::BuildProfile() {
    SceneObject& panel = AddPanel(AccountPanel::Profile, "LoggedInPanel");
    usernameLabel_ = CreateDimLabel(panel, "ProfileUsername", {}, frame_.Metrics());
    emailLabel_ = CreateDimLabel(panel, "ProfileEmail", {}, frame_.Metrics());
    pendingEmailLabel_ = CreateDimLabel(panel, "ProfilePendingEmail", {}, frame_.Metrics()).SetItalic();
    unstoredLabel_ =
        CreateDimLabel(panel, "ProfileUnstored", TextKey("auth.login_unstored"), frame_.Metrics()).SetItalic();
    form_.AddButton(panel, "auth.change_player_name", [this] { state_.ShowChangeNameForm(); }, IsOnline);
    AddServerButton(panel, "auth.logout", AccountAction::Logout);
    AddServerButton(panel, "auth.delete_account", AccountAction::DeleteAccount);
}

// One panel holds two alternative sections: a short name for a player who is not logged in, and
// the account's own data for one who is. RefreshPanels shows exactly one of them, which is why
// both are kept as members.
void AccountView::BuildChangeNamePanel() {
    const DialogLayoutMetrics& metrics = frame_.Metrics();
    SceneObject& panel = AddPanel(AccountPanel::ChangeName, "ChangeNamePanel");

    SceneObject& anonymous = CreateVerticalSection(panel, "ChangeNameAnon", metrics);
    anonymousSection_ = anonymous;
    CreateBodyLabel(anonymous, "ChangeNameAnonHint", TextKey("auth.change_name_anon_hint"), metrics).SetItalic();
    longNameLabel_ = CreateBodyLabel(anonymous, "ChangeNameLong", {}, metrics);
    form_.AddInput(anonymous, {Field::ShortName, "auth.field.short_name", InputKind::Text, Autofill::None,
                               "auth.field.short_name_hint"});

    SceneObject& registered = CreateVerticalSection(panel, "ChangeNameRegistered", metrics);
    registeredSection_ = registered;
    form_.AddInput(registered, UsernameRow(Field::Username, Autofill::None));
    form_.AddInput(registered, EmailRow(Field::Email, Autofill::None));
    form_.AddInput(registered, {Field::CurrentPassword, "auth.field.current_password", InputKind::Password,
                                Autofill::CurrentPassword, "auth.field.current_password_hint"});
    form_.AddInput(registered, {Field::NewPassword, "auth.field.new_password", InputKind::Password});
    form_.AddInput(registered, {Field::ConfirmPassword, "auth.field.confirm_password", InputKind::Password});

    // Sits on the panel itself and so serves both sections. The flow receives only the action, not
    // which section was on screen.
    AddServerButton(panel, "auth.change_name_save", AccountAction::SaveProfile);
    form_.AddButton(panel, "auth.change_name_back", [this] { state_.ShowHome(); });
}

Button& AccountView::AddServerButton(SceneObject& parent, std::string_view labelKey, AccountAction action) {
    return form_.AddButton(parent, labelKey, Starts(action), IsOnline);
}

// The returned function holds a plain pointer to this view, so whatever stores it must not call it
// after the view is gone.
std::function<void()> AccountView::Starts(AccountAction action) {
    return [this, action] { flows_.Start(action); };
}

void AccountView::RefreshPanels() {
    const AccountPanel visible = state_.VisiblePanel();
    for (const auto& [panel, object] : panels_) object->SetActive(panel == visible);

    // Both halves of the change-name panel are set even while that panel is hidden, so after a
    // login or logout the right half is ready when it opens.
    const bool loggedIn = AuthSession::Instance().IsLoggedIn();
    anonymousSection_->SetActive(!loggedIn);
    registeredSection_->SetActive(loggedIn);
    changeNameFromLoginButton_->Object().SetActive(AnonymousUserService::IsAnonymousActive());

    // Only a change of panel goes on from here. `shownPanel_` starts as Login, so a first Refresh
    // that shows Login returns, while going from Login to Register yields the old value Login,
    // differs, and moves on to scrolling and focus. Without this, typing would reset both at every
    // keystroke.
    if (std::exchange(shownPanel_, visible) == visible) return;
    // All panels share one scroll area, so a new panel would otherwise open at the offset where
    // the last one was left.
    content_->GetInParents<ScrollView>()->SetOffset({});
    // A panel can change while the frame's scope is inactive, and then the focus must stay where
    // it is.
    if (frame_.Scope().IsActive()) frame_.Scope().FocusFirst();
}

void AccountView::RefreshNames() {
    // Without a user this is an empty profile, so the captions lose the previous account's data
    // and the pending address is hidden.
    const auto profile = AuthSession::Instance().CurrentUser().value_or(ApiUserProfileResponse());
    SetCaption(*usernameLabel_, TextKey("auth.profile_username", {{"username", profile.username}}));
    SetCaption(*emailLabel_, TextKey("auth.profile_email", {{"email", profile.email}}));
    SetCaption(*pendingEmailLabel_, TextKey("auth.pending_email", {{"email", profile.pending_email}}));
    pendingEmailLabel_->Object().SetActive(!profile.pending_email.empty());
    unstoredLabel_->Object().SetActive(AuthSession::Instance().IsUnstored());

    const std::string longName = AnonymousUserService::LongName();
    SetCaption(*longNameLabel_, TextKey("auth.change_name_long", {{"long_name", longName}}));
    longNameLabel_->Object().SetActive(!longName.empty());
}

void AccountView::RefreshStatus() {
    // The panel state changes at every keystroke, the status far less often.
    const AccountStatus& status = state_.Status();
    // Statuses are told apart by number, not by text: after 3, another 3 is skipped, but a 4 is
    // shown even if it carries the same message. The initial 0 means that a status numbered 0
    // counts as already shown.
    if (std::exchange(shownStatusNumber_, status.number) == status.number) return;
    if (status.key.empty()) return status_->Clear();
    const StatusTone tone = status.IsError() ? StatusTone::Error : StatusTone::Normal;
    status_->Show(TextKey(status.key, {{"detail", status.detail}}), tone);
}

void AccountView::RefreshQuestion() {
    const std::optional<AccountQuestion>& question = state_.Question();
    // The native autofill fields lie over the game's own controls and would cover the dialog, so
    // they go before it is asked and may return once no question is left.
    autofill_.SetSuspended(question.has_value());
    if (!question) {
        confirm_->Hide();
    } else if (!confirm_->IsShown()) {
        // Reached only while the dialog is hidden, so repeated refreshes do not restart an open
        // question. The answer goes back to the panel state; nothing is carried out here.
        confirm_->Ask(
            TextKey(question->key, {{"count", question->count}}), [this] { state_.AnswerYes(); },
            [this] { state_.DropQuestion(); });
    }
}

}  // namespace vintaro
