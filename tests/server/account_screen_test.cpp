// The account screen, its native autofill fields and the first-run overlays, driven through their controls.
#include <algorithm>

#include <gtest/gtest.h>

#include "base/app_constants.h"
#include "scene/button.h"
#include "scene/label.h"
#include "scene/text_input.h"
#include "server/account/anonymous_name_overlay_presenter.h"
#include "server/account/credential_autofill_native.h"
#include "server/account/device_agreement_overlay_presenter.h"
#include "server/account/login_profile_controller_script.h"
#include "server/account/online_required_overlay_presenter.h"
#include "server/agreement_services.h"
#include "server/anonymous_user_service.h"
#include "server/auth_session.h"
#include "server/halden_connectivity_service.h"
#include "support/recording_shell.h"
#include "support/scene_driver.h"
#include "support/test_server.h"

namespace vintaro::test {
namespace {

using HexLocalization::Get;

// Each test begins offline against its own running server: the shell has the address, but the
// connection is not watched until GoOnline is called, so a test can look at the offline behaviour
// first.
class ServerScreens : public ::testing::Test {
protected:
    ServerScreens() { shell.Wake(server.Url()); }

    void GoOnline() {
        HaldenConnectivityService::StartMonitoring();
        scene.RunUntil(HaldenConnectivityService::IsOnline);
    }

    TestServer server;
    RecordingShell shell;
    SceneDriver scene;
    // Last of the members, so it is destroyed first, while the scene and the server that its
    // routines may use still exist.
    RoutineHost routines;
};

TEST_F(ServerScreens, TheOnlineNoticeEndsByRetryOnceTheServerIsUp) {
    server.Stop();
    const RoutineHandle notice = routines.Start(OnlineRequiredOverlayPresenter::Create(scene.Root()).RunUntilOnline());
    scene.Tap("RetryOnline");
    scene.PressKey(Key::Escape);
    EXPECT_TRUE(notice.IsRunning());

    server.Start();
    scene.Tap("RetryOnline");
    scene.RunFor(0.2);
    EXPECT_FALSE(notice.IsRunning());
    EXPECT_FALSE(scene.IsShown("OnlineRequiredRoot"));
}

TEST_F(ServerScreens, TheNamePromptStaysUntilANameIsRegistered) {
    const RoutineHandle prompt =
        routines.Start(AnonymousNameOverlayPresenter::Create(scene.Root()).RunUntilRegistered());
    const auto confirm = [this] {
        scene.Tap("ConfirmAnonymousName");
        scene.RunFor(0.2);
        return scene.TextOf("Error");
    };
    scene.Enter("AnonymousNameInput", " Ann");
    EXPECT_EQ(confirm(), Get("anonymous_name.error_empty"));
    scene.Enter("AnonymousNameInput", "Ann");
    EXPECT_EQ(scene.TextOf("Error"), "");
    EXPECT_EQ(confirm(), Get("anonymous_name.error_offline"));
    GoOnline();
    // Stopped only after the client has found itself online, so the registration is tried and
    // fails, which has another message than being offline.
    server.Stop();
    EXPECT_EQ(confirm(), Get("anonymous_name.error_register"));
    server.Start();
    server.SetFreeDisk(0);
    EXPECT_EQ(confirm(),
              HexLocalization::Format("anonymous_name.error_refused", {{"detail", Get("server.out_of_room")}}));

    server.SetFreeDisk(std::uint64_t{1} << 40);
    confirm();
    EXPECT_FALSE(prompt.IsRunning());
    EXPECT_EQ(AnonymousUserService::ShortName(), "Ann");
}

// Asks again as soon as an answer is in, so one run collects several outcomes in order; it never
// returns by itself.
Routine<> AskInto(DeviceAgreementOverlayPresenter* agreement, std::vector<AgreementOutcome>* outcomes) {
    while (true) outcomes->push_back(co_await agreement->RunUntilResolved());
}

TEST_F(ServerScreens, TheAgreementIsStoredOnlyByAgreeing) {
    using enum AgreementOutcome;
    std::vector<AgreementOutcome> outcomes;
    routines.Start(AskInto(&DeviceAgreementOverlayPresenter::Create(scene.Root()), &outcomes));
    // The language changes after the overlay was created, so its text must follow: tapLink looks
    // for the German address in what is already on the screen.
    HexLocalization::Initialize("de");
    scene.Step(2);
    const std::string eula = ApplicationSettings::GetEulaUrl("de");
    const auto tapLink = [&] { scene.TapAt(scene.Get<Label>("BodyScroll").LinkBounds(eula).value().Center()); };
    tapLink();
    EXPECT_EQ(scene.platform.openedUrls, std::vector{eula});
    scene.platform.hasBrowser = false;
    tapLink();
    EXPECT_TRUE(scene.ShowsText(HexLocalization::Format("link.no_browser_copied", {{"url", eula}})));
    scene.PressKey(Key::Escape);
    EXPECT_TRUE(outcomes.empty()) << "Esc closed only the notice";

    // With the notice gone, Esc reaches the agreement and cancels it. Neither this nor asking for
    // the login may store acceptance, which is checked before Return agrees.
    scene.PressKey(Key::Escape);
    scene.Tap("auth_login");
    EXPECT_TRUE(DeviceAgreementService::NeedsAcceptance());
    scene.Step(2);
    scene.PressKey(Key::Return);
    EXPECT_FALSE(DeviceAgreementService::NeedsAcceptance());
    EXPECT_EQ(outcomes, (std::vector{Cancelled, LoginRequested, Accepted}));
}

// A device whose anonymous player is already registered, and a server that also has the account
// ann, so a login changes who is playing.
class AccountScreen : public ServerScreens {
protected:
    AccountScreen() {
        server.CreateAccount("ann");
        AnonymousUserService::ApplyRegistration("Anon", "Anon#0001");
    }

    void Open() {
        screen.Object().SetActive(true);
        scene.Step(2);
    }

    // Runs for one second only: enough for a prompt answer, but a test that holds answers for 2 s
    // gets control back while the login is still under way.
    void LogIn() {
        scene.Enter("auth_field_login", "ann");
        scene.Enter("LoginForm/auth_field_password", TestServer::kPassword);
        scene.Tap("auth_login");
        scene.RunFor(1);
    }

    bool CanPress(const char* button) const { return scene.Get<Button>(button).IsInteractable(); }

    // Set before the constructor's body runs, so the screen exists before the account and the
    // anonymous player do. It stays hidden until something opens it.
    LoginProfileControllerScript& screen = LoginProfileControllerScript::Create(scene.Root(), shell);
};

TEST_F(AccountScreen, ReturnsToANewGameOnlyAfterThePlayerHasChanged) {
    GoOnline();
    Open();
    scene.PressKey(Key::Escape);
    EXPECT_EQ(shell.returnsToGame, 1);

    Open();
    LogIn();
    EXPECT_EQ(scene.TextOf("ProfileEmail"), "E-mail: ann@example.org");
    EXPECT_EQ(scene.TextOf("auth_back"), Get("menu.new_game"));
    scene.Tap("auth_back");
    EXPECT_EQ(shell.newGames, 1);
    EXPECT_FALSE(screen.IsLive());
}

TEST_F(AccountScreen, ServerButtonsNeedTheServerAndRegisteringTheAge) {
    Open();
    EXPECT_FALSE(CanPress("auth_login"));
    GoOnline();
    EXPECT_TRUE(CanPress("auth_login"));

    scene.Tap("auth_show_register");
    EXPECT_FALSE(CanPress("auth_register"));
    scene.Tap("AgeConfirmToggle");
    EXPECT_TRUE(CanPress("auth_register"));
}

TEST_F(AccountScreen, ARevealedPasswordIsGoneWhenItsFormComesBack) {
    Open();
    const TextInput& password = scene.Get<TextInput>("LoginForm/auth_field_password");
    scene.Enter(password, "secret");
    EXPECT_FALSE(scene.ShowsText("secret"));
    scene.Tap("LoginForm/PasswordVisibility");
    EXPECT_TRUE(scene.ShowsText("secret"));

    // Leaving the form while the password is revealed must both empty the field and mask it again;
    // otherwise the next password typed would be readable.
    scene.Tap("auth_show_verify");
    scene.Tap("auth_back_to_login");
    EXPECT_EQ(password.Text(), "");
    EXPECT_EQ(password.Kind(), InputKind::Password);
}

TEST_F(AccountScreen, AnErrorGoesWithItsFormAndTheNextTapFindsWhatIsDrawn) {
    GoOnline();
    Open();
    const auto failLogin = [this] {
        scene.Enter("auth_field_login", "ann");
        scene.Enter("LoginForm/auth_field_password", "wrong");
        scene.Tap("auth_login");
        scene.RunFor(1);
        ASSERT_NE(scene.TextOf("Status"), "");
    };
    failLogin();
    // Where the frame left the button, which is where the player sees it.
    const Vec2 drawn = scene.Find("auth_show_register").Rect().ScreenBounds().Center();
    // Tapped by place with no frame in between: the press must hit the button where it was last
    // drawn, even if removing the error moves the form.
    scene.TapAt(drawn);
    EXPECT_TRUE(scene.IsShown("RegisterForm"));
    EXPECT_EQ(scene.TextOf("Status"), "");

    scene.Tap("auth_back_to_login");
    failLogin();
    screen.Object().SetActive(false);
    Open();
    EXPECT_EQ(scene.TextOf("Status"), "");

    LogIn();
    scene.Tap("LoggedInPanel/auth_change_player_name");
    scene.Enter("auth_field_new_password", "short");
    scene.Tap("auth_change_name_save");
    scene.RunFor(1);
    ASSERT_NE(scene.TextOf("Status"), "");
    scene.Tap("auth_change_name_back");
    EXPECT_EQ(scene.TextOf("Status"), "");
}

TEST_F(AccountScreen, ALateAnswerReportsOnlyOnTheFormItWasAskedFrom) {
    GoOnline();
    Open();
    // Set after GoOnline, so only later requests are held for 2 s. A look after 0.5 s finds the
    // login still working, and 3 s more bring its answer in.
    scene.platform.http.script = [](const HttpRequest&) { return HttpFate::Forward().After(2); };
    const auto failLoginSlowly = [this] {
        scene.Enter("auth_field_login", "ann");
        scene.Enter("LoginForm/auth_field_password", "wrong");
        scene.Tap("auth_login");
        scene.RunFor(0.5);
        ASSERT_EQ(scene.TextOf("Status"), Get("auth.status_working"));
    };
    failLoginSlowly();
    scene.RunFor(3);
    EXPECT_NE(scene.TextOf("Status"), "") << "the player stayed";

    // Both ways of leaving clear the status at once. The answer comes 2 s after the login was
    // tapped, within the 3.5 s that run in all, and must not write on what is shown by then.
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "the screen opened again" : "the next form");
        failLoginSlowly();
        if (reopen) {
            screen.Object().SetActive(false);
            Open();
        } else {
            scene.Tap("auth_show_register");
        }
        EXPECT_EQ(scene.TextOf("Status"), "");
        scene.RunFor(3);
        EXPECT_EQ(scene.TextOf("Status"), "");
        if (!reopen) scene.Tap("auth_back_to_login");
    }
}

// Opened for startup, the screen tells its outcome through the two callbacks and hides itself,
// without using the shell's ways back to a game. The joined text shows both the order and that no
// callback ran twice.
TEST_F(AccountScreen, InStartupItHidesItselfAndReportsOnce) {
    GoOnline();
    std::string reports;
    const auto open = [&] { screen.OpenForStartup([&] { reports += "login "; }, [&] { reports += "cancel "; }); };
    open();
    EXPECT_EQ(scene.TextOf("auth_back"), Get("agreement.cancel"));
    scene.Tap("auth_back");
    open();
    LogIn();
    EXPECT_EQ(reports, "cancel login ");
    EXPECT_FALSE(screen.IsLive());
    EXPECT_EQ(shell.returnsToGame + shell.newGames, 0);
}

// LogIn returns after 1 s, before the first held answer, so the screen is hidden in the middle of
// the login. The 20 s leave room for several requests of 2 s each.
TEST_F(AccountScreen, ALoginGoesOnWhileTheScreenIsHidden) {
    GoOnline();
    Open();
    scene.platform.http.script = [](const HttpRequest&) { return HttpFate::Forward().After(2); };
    LogIn();
    scene.Tap("auth_back");
    scene.RunFor(20);
    Open();
    EXPECT_EQ(scene.TextOf("Status"), Get("auth.status_logged_in"));
}

TEST_F(AccountScreen, AQuestionIsDroppedByNoAndByClosing) {
    GoOnline();
    Open();
    LogIn();
    scene.Tap("auth_delete_account");
    EXPECT_FALSE(scene.CanReach("auth_logout"));
    scene.Tap("No");
    scene.Tap("auth_delete_account");
    // Closing with the question unanswered counts as a no: it must not come back, and the account
    // stays signed in.
    screen.Object().SetActive(false);
    Open();
    EXPECT_FALSE(scene.IsShown("ConfirmOverlay"));
    EXPECT_TRUE(AuthSession::Instance().IsLoggedIn());

    scene.Tap("auth_delete_account");
    scene.Tap("Yes");
    scene.RunFor(1);
    EXPECT_EQ(scene.TextOf("Status"), Get("auth.status_account_deleted"));
}

// With nobody signed in, a takeover must leave the screen hidden. With a session it shows the
// login form by itself, and going back means a new game because the player has changed.
TEST_F(AccountScreen, ATakeoverOpensItOnlyForSomebodyWhoIsSignedIn) {
    GoOnline();
    scene.Await(screen.SignOutAfterTakeoverRoutine());
    EXPECT_FALSE(screen.IsLive());

    AuthSession::Instance().SignIn({"access", "refresh"}, PersistSession::No);
    scene.Await(screen.SignOutAfterTakeoverRoutine());
    EXPECT_TRUE(scene.IsShown("LoginForm"));
    EXPECT_EQ(scene.TextOf("Status"), Get("auth.status_session_taken_over"));
    EXPECT_EQ(scene.TextOf("auth_back"), Get("menu.new_game"));
}

class Autofill : public AccountScreen {
protected:
    Autofill() { android.supportsAutofill = true; }

    /// The plug-in's calls since the last look, each with its first argument when that is an id.
    std::vector<std::string> NewCalls() {
        std::vector<std::string> calls;
        // Taking the list empties it, so each call is reported once. An upsert of field 1 becomes
        // "upsert 1", while a call whose first argument is no int keeps its bare name.
        for (const auto& call : std::exchange(android.pluginCalls, {})) {
            const int* id = call.arguments.empty() ? nullptr : std::get_if<int>(&call.arguments.front());
            calls.push_back(call.method + (id != nullptr ? " " + std::to_string(*id) : ""));
        }
        return calls;
    }

    void Reply(const std::string& payload) {
        scene.platform.Post([payload](DeviceEvents& events) {
            events.pluginMessage.Fire("LoginProfileController", "OnCredentialAutofillText", payload);
        });
        scene.Step(2);
    }

    // The scene's own text turns fully transparent while a native field stands in for it.
    bool IsCovered() const { return scene.Get<TextInput>("auth_field_login").TextLabel().GetColor().a == 0; }

    using Calls = std::vector<std::string>;
    RecordingAndroid& android = scene.platform.android;
};

TEST(AutofillPlatform, SpeaksThePluginsUnits) {
    using namespace CredentialAutofillPlatform;
    // The result is measured from the top of the screen: 1000 - 20 - 40 = 940, with the halves
    // dropped.
    EXPECT_EQ(FromScreenBottomLeft({10.5F, 20.5F, 100.5F, 40.5F}, 1000), (CredentialAutofillRect{10, 940, 100, 40}));
    EXPECT_EQ(ToArgb(kWhite), -1);
    // Red 2 is limited to FF, 0.2 of 255 is 51 or 33 in hex, and alpha 0 stays in the top byte.
    EXPECT_EQ(ToArgb({2, 0, 0.2F, 0}), 0x00FF0033);
}

TEST_F(Autofill, APasswordManagerFillsInTheLogin) {
    GoOnline();
    Open();
    EXPECT_EQ(android.pluginCalls.back().arguments.size(), 13U);
    EXPECT_EQ(android.pluginCalls.back().arguments.at(2), PluginArgument("textPassword"));
    EXPECT_EQ(NewCalls(), (Calls{"configure", "upsert 1", "upsert 2"}));
    EXPECT_TRUE(IsCovered());

    const std::string separator = "\x1E";
    // Only the first two name a known field. The missing id, the unknown id 99 and the payload
    // without a separator must be ignored, as the login below needs the first two texts intact.
    for (const std::string& payload : {"1" + separator + "ann", "2" + separator + std::string(TestServer::kPassword),
                                       separator + "x", "99" + separator + "x", std::string("1")}) {
        Reply(payload);
    }
    EXPECT_EQ(NewCalls(), Calls{});
    scene.Tap("LoginForm/PasswordVisibility");
    EXPECT_EQ(NewCalls(), Calls{"setPasswordVisible 2"});

    scene.Tap("auth_login");
    scene.RunFor(1);
    EXPECT_TRUE(AuthSession::Instance().IsLoggedIn());
    EXPECT_FALSE(IsCovered());
    NewCalls();
    scene.Tap("auth_delete_account");
    EXPECT_EQ(NewCalls(), Calls{"hideAll"});
}

TEST_F(Autofill, NativeFieldsFollowTheirInputs) {
    Open();
    NewCalls();
    scene.Resize(kLandscape);
    scene.Step(2);
    EXPECT_EQ(NewCalls(), (Calls{"setFrame 1", "setFrame 2"}));
    scene.Tap("auth_show_verify");
    const Calls calls = NewCalls();
    EXPECT_EQ(Calls(calls.end() - 3, calls.end()), (Calls{"remove 1", "remove 2", "upsert 7"}));
}

TEST_F(Autofill, AFailingPluginLeavesTheOrdinaryInputs) {
    android.pluginResult = 0;
    Open();
    // Open's 2 frames and these 100 outnumber the 90 tries counted, so trying ends at a limit and
    // the ordinary inputs stay visible.
    scene.Step(100);
    EXPECT_EQ(std::ranges::count(NewCalls(), "upsert 1"), 90);
    EXPECT_FALSE(IsCovered());

    android.pluginResult = 1;
    screen.Object().SetActive(false);
    Open();
    EXPECT_TRUE(IsCovered());
    // A plug-in that fails after it has taken over is given up with a single log line, and the
    // scene's text becomes visible again.
    android.failing = {"CallStatic"};
    scene.Enter("auth_field_login", "ann");
    EXPECT_EQ(scene.log.Count("Credential autofill stopped: "), 1);
    EXPECT_FALSE(IsCovered());
}

}  // namespace
}  // namespace vintaro::test
