// Pictures of the first-run overlays and of every panel of the account screen.
#include <gtest/gtest.h>

#include "base/files.h"
#include "base/text.h"
#include "scene/label.h"
#include "server/account/anonymous_name_overlay_presenter.h"
#include "server/account/device_agreement_overlay_presenter.h"
#include "server/account/login_profile_controller_script.h"
#include "server/account/online_required_overlay_presenter.h"
#include "server/anonymous_player.h"
#include "server/bundled_server_supervisor.h"
#include "server/halden_connectivity_service.h"
#include "support/blocked_writes.h"
#include "support/failing_server.h"
#include "support/recording_shell.h"
#include "support/scene_driver.h"
#include "support/test_server.h"

namespace vintaro::test {
namespace {

// Runs the real screens against a test server and takes a picture at each stage. The members are
// destroyed from the last to the first, so the routine host goes before the scene in which its
// overlays live, and the server goes last.
class AccountScreens : public ::testing::Test {
protected:
    // Points the shell at the test server and sets the language before a test creates its screen,
    // so that the texts are made in the language of the pictures.
    AccountScreens() {
        shell.Wake(server.Url());
        UserConf::Instance().MyGameSettings.LanguageCode = ScreensLanguage();
        HexLocalization::Initialize(ScreensLanguage());
    }

    // Opens the screen for a player who is registered without an account. It waits for that
    // registration, so the server must be reachable, and accounts or blocks that a test needs from
    // the beginning are set up before the call.
    void OpenAccountScreen() {
        HaldenConnectivityService::StartMonitoring();
        scene.Await(AnonymousPlayer::RegisterRoutine("Ada"));
        LoginProfileControllerScript::Create(scene.Root(), shell).Object().SetActive(true);
    }

    // Taps and then lets a second pass, in which requests can be answered and the next form can
    // appear. Calls can therefore follow each other, each finding its button on the form that the
    // previous one opened.
    void Press(const char* button) {
        scene.Tap(button);
        scene.RunFor(1);
    }

    TestServer server;
    RecordingShell shell;
    SceneDriver scene;
    RoutineHost routines;
};

TEST_F(AccountScreens, Agreement) {
    // The overlay's routine ends when the player has decided. The host keeps it running meanwhile,
    // so the picture shows the open question.
    routines.Start(DeviceAgreementOverlayPresenter::Create(scene.Root()).RunUntilResolved());
    scene.Shoot("first-run-agreement");
}

TEST_F(AccountScreens, OnlineRequired) {
    // The server goes down before the overlay starts, so the first thing the overlay can learn is
    // that there is no connection.
    server.Stop();
    routines.Start(OnlineRequiredOverlayPresenter::Create(scene.Root()).RunUntilOnline());
    scene.Shoot("first-run-online-required");
}

TEST_F(AccountScreens, OnlineRequiredByAServerThatCannotStart) {
    server.Stop();
    routines.Start(OnlineRequiredOverlayPresenter::Create(scene.Root()).RunUntilOnline());
    constexpr std::pair<ServerStartFailure, const char*> kFailures[] = {
        {ServerStartFailure::DiskFull, "first-run-server-disk-full"},
        {ServerStartFailure::FolderNotWritable, "first-run-server-folder"},
        {ServerStartFailure::DatabaseDamaged, "first-run-server-database"},
        {ServerStartFailure::DatabaseNewer, "first-run-server-database-newer"},
        // One that ends with no reason that it could tell.
        {ServerStartFailure::Unknown, "first-run-server-stopped"},
    };
    // Keeps every failing server alive until the test ends, since each is handed over by reference
    // to be watched. The vector holds pointers, so the servers stay in place when it grows.
    std::vector<std::unique_ptr<FailingServer>> programs;
    for (const auto& [failure, picture] : kFailures) {
        BundledServerSupervisor::Watch(*programs.emplace_back(std::make_unique<FailingServer>(failure)));
        // Gives the overlay, which stays open throughout the loop, a frame to take up the new
        // failure before its picture.
        scene.Step();
        scene.Shoot(picture);
    }
}

TEST_F(AccountScreens, OnlineRequiredByAServerWhoseDatabaseIsDamaged) {
    // Set before the overlay starts, so that its very first request already gets the scripted
    // answer. The server itself keeps running.
    scene.platform.http.script = DamagedHealth;
    routines.Start(OnlineRequiredOverlayPresenter::Create(scene.Root()).RunUntilOnline());
    // The damage has to be reported first. Without this check, a picture of some other state could
    // be taken unnoticed.
    ASSERT_TRUE(scene.RunUntil(HaldenConnectivityService::ReportsDamagedDatabase));
    scene.Shoot("first-run-server-damaged");
}

TEST_F(AccountScreens, Name) {
    routines.Start(AnonymousNameOverlayPresenter::Create(scene.Root()).RunUntilRegistered());
    scene.Enter("AnonymousNameInput", "Ada!");
    Press("ConfirmAnonymousName");
    scene.Shoot("first-run-name");
}

TEST_F(AccountScreens, NameRefusedByAFullServer) {
    HaldenConnectivityService::StartMonitoring();
    // The server must be seen online before its disk is filled, so that the overlay starts with a
    // connection and the refusal comes as the answer to the name.
    scene.RunUntil(HaldenConnectivityService::IsOnline);
    server.SetFreeDisk(0);
    routines.Start(AnonymousNameOverlayPresenter::Create(scene.Root()).RunUntilRegistered());
    scene.Enter("AnonymousNameInput", "Ada");
    Press("ConfirmAnonymousName");
    scene.Shoot("first-run-name-out-of-room");
}

TEST_F(AccountScreens, SignedOut) {
    // One walk through the forms of a player without a login. The steps depend on each other:
    // every form is left by its own button before the next one is opened from the login form.
    OpenAccountScreen();
    scene.Shoot("account-login");
    Press("auth_change_player_name");
    scene.Shoot("account-change-name");
    Press("auth_change_name_back");

    Press("auth_show_register");
    scene.Enter("auth_field_username", "ada");
    scene.Enter("auth_field_email", "ada@example.org");
    scene.Enter("auth_field_password", TestServer::kPassword);
    // The form is filled in completely, with equal passwords and the age confirmed, so that the
    // press below gets as far as the form for the code.
    scene.Enter("auth_field_confirm_password", TestServer::kPassword);
    Press("AgeConfirmToggle");
    scene.Shoot("account-register");
    Press("auth_register");
    scene.Shoot("account-verify");

    Press("auth_back_to_login");
    // The login form once more, this time reached from the code form, to show what that detour
    // leaves behind.
    scene.Shoot("account-login-after-code-form");
    Press("auth_forgot_password");
    Press("auth_forgot_password_send");
    scene.Shoot("account-forgot");
}

/// Where the player pressed the button, at the foot of the form that a wide window scrolls.
TEST_F(AccountScreens, RegisterRefused) {
    // Takes the username beforehand, so that the otherwise complete form below is refused by the
    // server.
    server.CreateAccount("ada");
    OpenAccountScreen();
    Press("auth_show_register");
    scene.Enter("auth_field_username", "ada");
    scene.Enter("auth_field_email", "ada@example.org");
    scene.Enter("auth_field_password", TestServer::kPassword);
    scene.Enter("auth_field_confirm_password", TestServer::kPassword);
    Press("AgeConfirmToggle");
    // The form is filled in once and sent again after each change of size, so both pictures show a
    // fresh refusal of the same entries.
    for (const auto& [size, name] : {std::pair{kLandscape, "landscape"}, std::pair{kPortrait, "portrait"}}) {
        scene.Resize(size);
        Press("auth_register");
        scene.Screenshot(std::string("account-register-refused-") + name);
    }
}

TEST_F(AccountScreens, SignedIn) {
    // The account has to exist on the server before the login below.
    server.CreateAccount("ada");
    OpenAccountScreen();
    scene.Enter("auth_field_login", "ada");
    scene.Enter("auth_field_password", TestServer::kPassword);
    Press("auth_login");
    Press("auth_change_player_name");
    scene.Shoot("account-change-profile");
    // Replaces the address and saves it, so the profile in the next picture is the one after a
    // change.
    scene.Enter("auth_field_email", "ada.lovelace@example.org");
    Press("auth_change_name_save");
    Press("auth_back_to_login");
    scene.Shoot("account-profile");
    Press("auth_delete_account");
    scene.Shoot("account-delete");
}

TEST_F(AccountScreens, LoginThatCannotBeStored) {
    server.CreateAccount("ada");
    // Blocks the file for as long as this object lives, which is to the end of the test. It comes
    // before the screen is opened, so no earlier write can slip through.
    const BlockedWrites blocked(scene.platform.folder.PathOf("secrets.json"));
    OpenAccountScreen();
    scene.Enter("auth_field_login", "ada");
    scene.Enter("auth_field_password", TestServer::kPassword);
    // Switched before the login is sent, because the choice has to be known when the login
    // succeeds.
    Press("StayLoggedInToggle");
    Press("auth_login");
    scene.Shoot("account-login-unstored");
}

TEST_F(AccountScreens, SyncRefused) {
    server.CreateAccount("ada");
    // Answers requests whose address contains "/sync" with a refusal and forwards all others to
    // the test server. The login itself therefore succeeds, and the picture shows a signed-in
    // player whose library was turned down.
    scene.platform.http.script = [](const HttpRequest& request) {
        if (Contains(request.url, "/sync")) return HttpFate::Answer(413, R"({"detail":"Library full"})");
        return HttpFate::Forward();
    };
    OpenAccountScreen();
    scene.Enter("auth_field_login", "ada");
    scene.Enter("auth_field_password", TestServer::kPassword);
    Press("auth_login");
    scene.Shoot("account-sync-refused");
    // However long the reason, it reads at the size of the profile's lines.
    EXPECT_FLOAT_EQ(scene.Get<Label>("Status").ShownFontSize(), scene.Get<Label>("ProfileUsername").ShownFontSize());
}

/// Where a refused refresh leaves the player, as after a restore from a copy older than the login, and the question of
/// a logout that the server could not confirm.
TEST_F(AccountScreens, SessionEndedAndUncheckedLogout) {
    server.CreateAccount("ada");
    // Repeats the steps of OpenAccountScreen up to the creation of the screen, which is opened
    // here through ShowSessionEnded instead.
    HaldenConnectivityService::StartMonitoring();
    scene.Await(AnonymousPlayer::RegisterRoutine("Ada"));
    LoginProfileControllerScript::Create(scene.Root(), shell).ShowSessionEnded();
    scene.RunFor(1);
    scene.Shoot("account-session-ended");

    scene.Enter("auth_field_login", "ada");
    scene.Enter("auth_field_password", TestServer::kPassword);
    Press("auth_login");
    // Installed after the login, so that the login and the requests in the second after it still
    // reach the server. From here on, a sync is answered with 503, and the logout cannot confirm
    // that everything was stored.
    scene.platform.http.script = [](const HttpRequest& request) {
        if (Contains(request.url, "/sync")) return HttpFate::Answer(503, R"({"detail":"Server busy"})");
        return HttpFate::Forward();
    };
    Press("auth_logout");
    scene.Shoot("account-logout-unchecked");
}

}  // namespace
}  // namespace vintaro::test
