// The life of an account in the whole game, against the bundled server.
#include <map>

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/text.h"
#include "localization/hex_localization.h"
#include "scene/toggle.h"
#include "server/anonymous_player.h"
#include "server/anonymous_user_service.h"
#include "server/auth_session.h"
#include "server/halden_connectivity_service.h"
#include "server/player_score.h"
#include "server/sync/user_sync_service.h"
#include "server/sync/user_sync_session.h"
#include "server/user_prefs_sync_service.h"
#include "settings/user_conf.h"
#include "support/blocked_writes.h"
#include "support/game_account.h"
#include "support/game_driver.h"

namespace vintaro::test {
namespace {

using HexLocalization::Get;
using Form = std::vector<std::pair<const char*, std::string_view>>;

// Waits for the connection first, so that what is submitted next does not meet a game that still
// thinks it is offline. A failed wait ends this helper only, and the calling test goes on.
void OpenAccountScreen(GameDriver& game) {
    ASSERT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline));
    game.Dispatcher().ShowScreen(Screen::Account);
}

/// Fills in the shown form, presses the button and gives the status line.
std::string Submit(GameDriver& game, const Form& form, const char* button) {
    for (const auto& [input, text] : form) game.Enter(input, text);
    game.Tap(button);
    // One second of game time lets the request go out and its answer show. An empty form skips the
    // typing and only presses the button, as for logging out or answering a question.
    game.RunFor(1);
    return game.TextOf("LoginProfileController/Status");
}

// The default password fits accounts made with the server's CreateAccount. An account registered
// through the form needs its own, and the login may be the user name or the e-mail address.
std::string LogIn(GameDriver& game, std::string_view login, std::string_view password = TestServer::kPassword) {
    return Submit(game, {{"auth_field_login", login}, {"auth_field_password", password}}, "LoginForm/auth_login");
}

void StartAsAnonymousPlayer(GameDriver& game) {
    game.StartPlaying();
    // Registers only when the installation has no anonymous player yet, so the helper can also be
    // used on one that has.
    if (!AnonymousUserService::IsRegistered()) game.Await(AnonymousPlayer::RegisterRoutine("Anon"));
    ASSERT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline));
}

// The account must already exist on the server. The game is left on the account screen, so a test
// that needs the board has to go back first.
void StartAsAnn(GameDriver& game) {
    StartAsAnonymousPlayer(game);
    OpenAccountScreen(game);
    ASSERT_EQ(LogIn(game, "ann"), Get("auth.status_logged_in"));
}

// Works on the one UserConf of the process and not on a given driver, so it changes whichever game
// is running. Tests with two drivers quit the first before they start the second. The stored
// content is the same for each path, so games differ by name only.
void SaveGame(std::string_view path) {
    UserConf::Instance().MyUserGames.Save(path, R"({"t":[[4,6,18]],"s":[[4,2,3],[4,3,4]]})");
    UserConf::Instance().SaveUserGames();
}

bool HasGame(std::string_view path) {
    return UserConf::Instance().MyUserGames.Load(path).has_value();
}

/// The button that the player pressed stays where it was while its outcome shows and when that goes again, so a second
/// tap at the same spot presses it again.
TEST(AccountForms, AnOutcomeMovesNoControlUnderThePlayersFinger) {
    struct Case {
        /// Opens the form; none for the login form.
        const char* form;
        Form fields;
        const char* button;
        /// An input that the error is about, retyped by a tap at where it is seen; it takes the error away.
        const char* retyped = nullptr;
    };
    // The first two are turned down because "ann" already exists: once for a wrong password, once
    // for a name that is taken. The third enters two passwords that differ, and it alone goes on
    // to correct an input.
    const Case cases[]{
        {nullptr, {{"auth_field_login", "ann"}, {"auth_field_password", "wrong"}}, "LoginForm/auth_login"},
        {"auth_show_register",
         {{"auth_field_username", "ann"},
          {"auth_field_email", "ann@example.org"},
          {"auth_field_password", "first secret"},
          {"auth_field_confirm_password", "first secret"}},
         "auth_register"},
        {"auth_show_register",
         {{"auth_field_password", "first secret"}, {"auth_field_confirm_password", "other secret"}},
         "auth_register",
         "auth_field_confirm_password"},
    };
    // A fresh game for each orientation, while the three cases within one share it. That is why a
    // case ends by leaving the screen and waiting for the board.
    for (const PixelSize size : {kLandscape, kPortrait}) {
        GameDriver game;
        game.server->CreateAccount("ann");
        StartAsAnonymousPlayer(game);
        game.Resize(size);
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.button) + " at " + std::to_string(size.width));
            OpenAccountScreen(game);
            if (test.form != nullptr) game.Tap(test.form);
            // One tap has to leave the toggle on, so a form opened for the second time is expected
            // to start with it off.
            if (game.IsShown("RegisterForm")) game.Tap("AgeConfirmToggle");
            for (const auto& [input, text] : test.fields) game.Enter(input, text);
            // The point is worked out once, before the first press, and used again as it is.
            // Finding the button anew would hide a layout that had moved.
            const Vec2 point = game.PointOn(test.button);
            const SceneObject* button = game.HitAt(point);
            // Looks the button up again at each call, so the numbers compared are its height on
            // the screen at that moment.
            const auto place = [&] { return game.Find(test.button).Rect().ScreenBounds().Center().y; };
            const float pressed = place();

            game.TapAt(point);
            game.RunFor(1);
            const std::string error = game.TextOf("LoginProfileController/Status");
            ASSERT_NE(error, "");
            // A request still under way also shows a status. Without this check it would pass for
            // the outcome, and the layout would be measured too early.
            ASSERT_NE(error, Get("auth.status_working"));
            EXPECT_EQ(place(), pressed);
            // Compares the object itself, so another control that slid under the same point would
            // be noticed even if the button's own height were unchanged.
            EXPECT_EQ(game.HitAt(point), button);
            game.TapAt(point);
            game.RunFor(1);
            EXPECT_EQ(place(), pressed);
            // A refused registration must not clear the age confirmation, or the second tap would
            // fail for another reason than the first.
            if (game.IsShown("RegisterForm")) EXPECT_TRUE(game.Get<Toggle>("AgeConfirmToggle").IsOn());

            if (test.retyped != nullptr) {
                // Taps where the input is seen now and types into whatever took the focus, as a
                // player would, instead of addressing the input by its name.
                game.TapAt(game.Find(test.retyped).Rect().ScreenBounds().Center());
                game.Type("x");
                EXPECT_EQ(game.TextOf("LoginProfileController/Status"), "");
                EXPECT_EQ(place(), pressed);
            }
            game.PressKey(Key::Escape);
            game.WaitForBoard();
        }
    }
}

TEST(AccountLife, FromRegistrationToDeletion) {
    GameDriver game;
    StartAsAnonymousPlayer(game);
    game.Solve();
    const int64_t anonymousScore = GameDriver::Settings().TotalScore;
    // With a score of 0 the comparison after the login would hold even if the score had been lost.
    ASSERT_GT(anonymousScore, 0);

    OpenAccountScreen(game);
    game.Tap("auth_show_register");
    game.Tap("AgeConfirmToggle");
    Submit(game,
           {{"auth_field_username", "ann"},
            {"auth_field_email", "ann@example.org"},
            {"auth_field_password", "first secret"},
            {"auth_field_confirm_password", "first secret"}},
           "auth_register");
    Submit(game, {{"auth_field_verify_token", game.server->LastCodeFor("ann@example.org")}}, "auth_verify");
    ASSERT_EQ(LogIn(game, "ann", "first secret"), Get("auth.status_logged_in"));
    // The points earned before the registration follow the player into the new account.
    EXPECT_EQ(GameDriver::Settings().TotalScore, anonymousScore);

    game.Tap("auth_change_player_name");
    Submit(game,
           {{"auth_field_username", "anna"},
            {"auth_field_email", "anna@example.org"},
            {"auth_field_current_password", "first secret"},
            {"auth_field_new_password", "second secret"},
            {"auth_field_confirm_password", "second secret"}},
           "auth_change_name_save");
    // The code is looked up under the new address: a changed e-mail has to be confirmed there
    // before name and address count as changed.
    Submit(game, {{"auth_field_verify_token", game.server->LastCodeFor("anna@example.org")}}, "auth_verify");
    EXPECT_EQ(game.TextOf("ProfileUsername"), "User name: anna");
    EXPECT_EQ(game.TextOf("ProfileEmail"), "E-mail: anna@example.org");
    Submit(game, {}, "auth_logout");
    // Logs in with the new address and the new password, so this one login shows that both changes
    // reached the server.
    ASSERT_EQ(LogIn(game, "anna@example.org", "second secret"), Get("auth.status_logged_in"));

    game.Tap("auth_delete_account");
    // The first tap only brings up the question, and the account is deleted by the answer.
    EXPECT_EQ(Submit(game, {}, "LoginProfileController/Yes"), Get("auth.status_account_deleted"));
    LogIn(game, "anna", "second secret");
    EXPECT_FALSE(AuthSession::Instance().IsLoggedIn());
    // Both passwords used here contain this word, so one search of the log covers them.
    EXPECT_FALSE(game.log.Contains("secret"));
}

TEST(AccountLife, WordOfTheCodeStaysOnItsFormAndTheNewNameIsNotAskedForAgain) {
    GameDriver game;
    StartAsAnonymousPlayer(game);
    OpenAccountScreen(game);
    game.Tap("auth_show_register");
    game.Tap("AgeConfirmToggle");
    ASSERT_EQ(Submit(game,
                     {{"auth_field_username", "ann"},
                      {"auth_field_email", "ann@example.org"},
                      {"auth_field_password", "first secret"},
                      {"auth_field_confirm_password", "first secret"}},
                     "auth_register"),
              Get("auth.status_register_success"));
    // Going back without entering the code must leave no word about it on the login form, while
    // the name just registered is filled in there.
    game.Tap("VerifyForm/auth_back_to_login");
    EXPECT_EQ(game.TextOf("LoginProfileController/Status"), "");
    EXPECT_EQ(game.TextOf("LoginForm/auth_field_login"), "ann");

    game.Tap("auth_show_verify");
    EXPECT_EQ(Submit(game, {{"auth_field_verify_token", game.server->LastCodeFor("ann@example.org")}}, "auth_verify"),
              Get("auth.status_verify_success"));
    EXPECT_EQ(game.TextOf("LoginForm/auth_field_login"), "ann");
    // Only the password is entered. The login succeeds only if the name filled in by the game is
    // the right one.
    EXPECT_EQ(Submit(game, {{"auth_field_password", "first secret"}}, "LoginForm/auth_login"),
              Get("auth.status_logged_in"));
}

TEST(AccountLife, AForgottenPasswordIsReplacedThroughTheMailedPage) {
    GameDriver game;
    game.server->CreateAccount("ann");
    StartAsAnonymousPlayer(game);
    OpenAccountScreen(game);
    game.Tap("auth_forgot_password");
    Submit(game, {{"auth_field_email", "ann@example.org"}}, "auth_forgot_password_send");

    // The body is form-encoded by hand, which works because the chosen password has no character
    // that would need escaping.
    const std::string form =
        "code=" + game.server->LastCodeFor("ann@example.org") + "&password=remembered&confirmation=remembered";
    // Sent straight to the server, as a browser would do from the mailed page. The game has no
    // part in it and learns of the new password only at the login.
    game.server->SendText("POST", "/vintaro/reset-password", form,
                          "Content-Type: application/x-www-form-urlencoded\r\n");
    game.Tap("auth_back_to_login");
    EXPECT_EQ(LogIn(game, "ann", "remembered"), Get("auth.status_logged_in"));
}

TEST(AccountLife, LoggingOutWithUnsentChangesAsksFirst) {
    GameDriver game;
    game.server->CreateAccount("ann");
    StartAsAnn(game);
    // With the server stopped the next save cannot be sent, and that is what makes logging out
    // ask.
    game.server->Stop();
    SaveGame("unsent");

    Submit(game, {}, "auth_logout");
    game.Tap("LoginProfileController/No");
    // Answering No keeps the login and the unsent game. The question is then closed, so the button
    // has to be pressed again to get it back.
    EXPECT_TRUE(HasGame("unsent"));

    Submit(game, {}, "auth_logout");
    EXPECT_EQ(Submit(game, {}, "LoginProfileController/Yes"), Get("auth.status_logged_out"));
    // Confirming gives the unsent change up: it leaves the device together with the account's
    // library.
    EXPECT_FALSE(HasGame("unsent"));
}

TEST(AccountLife, ADisplacedInstallationIsSignedOutAndItsLastChangeReachesTheOther) {
    GameDriver first;
    first.server->CreateAccount("ann");
    StartAsAnn(first);
    first.Tap("auth_back");
    first.WaitForBoard();
    SaveGame("early");
    // Waits until the first game is on the server, so that only "last" is still unsent when the
    // other device logs in.
    ASSERT_TRUE(first.RunUntil([] { return UserSyncService::PendingCount() == 0; }));

    // This login ends the running game's session. The game notices at its next sync, which the
    // save below brings about after the debounce time.
    first.server->LogIn("ann", "other-device");
    SaveGame("last");
    first.RunFor(UserSyncService::DebounceSeconds + 1);
    EXPECT_EQ(first.TextOf("LoginProfileController/Status"), Get("auth.status_session_taken_over"));
    EXPECT_TRUE(first.CanReach("LoginForm/auth_login"));
    EXPECT_FALSE(HasGame("early"));
    // Both drivers share the process-wide services, so the first game has to end before the second
    // starts.
    first.Quit();

    GameDriver second({.seed = 2, .server = first.server});
    StartAsAnn(second);
    EXPECT_TRUE(HasGame("early"));
    // The displaced game could still hand over its last change, although its session was no longer
    // the current one.
    EXPECT_TRUE(HasGame("last"));
}

TEST(AccountLife, ALoginThatCannotBeStoredSaysSoUntilItIs) {
    GameDriver game;
    game.server->CreateAccount("ann");
    StartAsAnonymousPlayer(game);
    // Blocks only the file with the secrets, so the login itself works and just its tokens cannot
    // be written.
    const BlockedWrites blocked(game.platform.folder.PathOf("secrets.json"));
    OpenAccountScreen(game);
    game.Tap("StayLoggedInToggle");
    EXPECT_EQ(LogIn(game, "ann"), Get("auth.status_logged_in_unstored"));
    EXPECT_TRUE(game.IsShown("ProfileUnstored"));
    EXPECT_EQ(game.platform.secrets.Read("AUTH_REFRESH_TOKEN"), std::nullopt);

    // Kept in memory, the tokens renew as they would have.
    game.server->Advance(2 * kMsPerHour);
    SaveGame("kept");
    game.RunFor(UserSyncService::DebounceSeconds + 1);
    EXPECT_EQ(UserSyncService::PendingCount(), 0);

    blocked.Lift();
    // Nothing is tapped here: the game tries to store the tokens again by itself once the retry
    // time is over.
    game.RunFor(AuthSession::StoreRetrySeconds + 1);
    EXPECT_FALSE(game.IsShown("ProfileUnstored"));
    EXPECT_EQ(game.TextOf("LoginProfileController/Status"), Get("auth.status_logged_in"));
    EXPECT_EQ(game.platform.secrets.Read("AUTH_REFRESH_TOKEN"), AuthSession::Instance().RefreshToken());
    // The restart drops what was in memory. Being online as "ann" afterwards shows that the stored
    // token was good enough to renew the session.
    game.Restart();
    EXPECT_EQ(AuthSession::Instance().CurrentUser().value().username, "ann");
    EXPECT_FALSE(AuthSession::Instance().IsOfflineSession());
    EXPECT_TRUE(HasGame("kept"));
}

TEST(AccountLife, AServerOutOfRoomLeavesTheChangesOnTheDeviceAndTheConnectionMarkSaysSo) {
    GameDriver game;
    game.server->CreateAccount("ann");
    StartAsAnonymousPlayer(game);
    LogInByTaps(game, "ann");
    // Reads the connection state the way a player would, by tapping the icon and collecting the
    // texts of its tooltip.
    const auto markSays = [&game] {
        game.RunFor(5);
        game.Tap("OnlineStatusIcon");
        return game.TextsOf("GameLogoTooltip");
    };
    game.server->SetFreeDisk(0);
    SaveGame("waits");
    game.RunFor(UserSyncService::DebounceSeconds + 1);
    // The change is neither lost nor counted as sent. It stays in the queue until the server has
    // room again.
    EXPECT_EQ(UserSyncService::PendingCount(), 1);
    EXPECT_EQ(markSays(), std::vector{Get("connection.online_held_no_room")});

    // It waits before it asks again, as it does after a server that asks it to.
    game.server->SetFreeDisk(std::uint64_t{1} << 40);
    // The limit adds the first back-off and one periodic round, plus a second to spare, because
    // the change may go out only with the regular sync that follows the wait.
    EXPECT_TRUE(game.RunUntil([] { return UserSyncService::PendingCount() == 0; },
                              UserSyncService::FirstBackOffSeconds + UserSyncService::PeriodicSeconds + 1));
    EXPECT_EQ(markSays(), std::vector{Get("connection.online")});
    game.Restart();
    EXPECT_TRUE(HasGame("waits"));
}

// The server answers 503 while it stops or is short of memory, and a proxy in front of it 502 while it restarts.
TEST(AccountLife, ABusyServerKeepsThePlayerLoggedInAndWhatTheySave) {
    GameDriver game;
    game.server->CreateAccount("ann");
    StartAsAnonymousPlayer(game);
    LogInByTaps(game, "ann");
    bool busy = true;
    // The flag is captured by reference, so setting it to false later changes the answers without
    // a new script. Only the token refresh fails, and other requests still reach the server.
    game.platform.http.script = [&busy](const HttpRequest& request) {
        if (busy && request.url.ends_with("/auth/refresh")) {
            return HttpFate::Answer(503, R"({"detail":"The server is stopping"})");
        }
        return HttpFate::Forward();
    };
    // Two hours on, the access token has run out, so the next sync needs the refresh that is being
    // answered with 503.
    game.server->Advance(2 * kMsPerHour);

    SaveGame("while busy");
    game.RunFor(UserSyncService::DebounceSeconds + 1);
    // A 503 says nothing about the token. If it were taken for a refusal, the player would be
    // signed out and the change would not stay queued.
    EXPECT_TRUE(AuthSession::Instance().IsLoggedIn());
    EXPECT_EQ(UserSyncService::PendingCount(), 1);
    game.Restart();
    // After the restart the session cannot be renewed, so the player goes on under the account
    // offline, with the library read from the device.
    EXPECT_TRUE(AuthSession::Instance().IsOfflineSession());
    EXPECT_TRUE(HasGame("while busy"));

    busy = false;
    EXPECT_TRUE(game.RunUntil([] { return !AuthSession::Instance().IsOfflineSession(); },
                              UserPrefsSyncService::RestoreRetrySeconds + 1));
    // Coming back online is not enough: the change saved meanwhile must also go out without the
    // player doing anything.
    EXPECT_TRUE(game.RunUntil([] { return UserSyncService::PendingCount() == 0; }));
    game.Restart();
    EXPECT_EQ(AuthSession::Instance().CurrentUser().value().username, "ann");
    EXPECT_TRUE(HasGame("while busy"));
}

TEST(AccountLife, TheCopiesSetAsideOfUnsentChangesOutliveALogoutButNotTheAccount) {
    GameDriver game;
    game.server->CreateAccount("ann");
    StartAsAnonymousPlayer(game);
    LogInByTaps(game, "ann");
    // Read while the session exists, as the path is needed after the game has quit.
    const std::string folder = UserSyncSession::Current()->Store().Folder();
    game.Quit();
    // Both files get the same JSON, cut off in the middle of a string, so neither can be read at
    // the next start.
    for (const char* file : {"pending_ops.json", "cache.json"}) {
        WriteFileAtomically(JoinPath(folder, file), R"([{"op_id":"cut short)");
    }
    game.Start();
    // The unsent changes are missing from the library, and the player reads why and where they are kept; the view of
    // the server comes again from the server, and is not worth a word.
    game.WaitUntilShown("StoredStateNotice/ConfirmText");
    EXPECT_EQ(
        game.TextOf("StoredStateNotice/ConfirmText"),
        HexLocalization::Format("stored_state.unsent_set_aside", {{"copy", JoinPath(folder, "pending_ops.json.bad")}}));
    game.Tap("StoredStateNotice/Ok");
    EXPECT_FALSE(game.IsShown("StoredStateNotice/ConfirmText"));
    game.StartPlaying();
    const std::vector<std::string> copies{JoinPath(folder, "pending_ops.json.bad"), JoinPath(folder, "cache.json.bad")};
    for (const std::string& copy : copies) ASSERT_TRUE(FileExists(copy)) << copy;

    OpenAccountScreen(game);
    EXPECT_EQ(Submit(game, {}, "auth_logout"), Get("auth.status_logged_out"));
    for (const std::string& copy : copies) EXPECT_TRUE(FileExists(copy)) << copy;
    // Logging out removes the working copy of the account but not the texts that were set aside,
    // which may be all that is left of the unsent changes.
    EXPECT_FALSE(FileExists(JoinPath(folder, "cache.json")));

    // Deleting the account needs a login, and only the deletion takes the whole folder with it.
    ASSERT_EQ(LogIn(game, "ann"), Get("auth.status_logged_in"));
    game.Tap("auth_delete_account");
    EXPECT_EQ(Submit(game, {}, "LoginProfileController/Yes"), Get("auth.status_account_deleted"));
    EXPECT_FALSE(FileExists(folder));
}

/// As for a server whose database is restored from a backup, as docs/server.md advises for a damaged one, and for a
/// device whose copy of the account is damaged.
TEST(AccountLife, ADeviceAheadOfItsServerGetsTheWholeLibraryAndSendsWhatWasUnsentOnce) {
    for (const bool restored : {true, false}) {
        SCOPED_TRACE(restored ? "restored server" : "damaged copy");
        GameDriver game;
        TempDir backup;
        game.server->CreateAccount("ann");
        StartAsAnonymousPlayer(game);
        LogInByTaps(game, "ann");
        const auto sent = [&game] { return game.RunUntil([] { return UserSyncService::PendingCount() == 0; }); };
        for (const char* path : {"one", "two", "three"}) SaveGame(path);
        PlayerScore::AwardPoints(3);
        ASSERT_TRUE(sent());
        // The server is stopped around the copy so that the database does not change while it is
        // being read.
        game.server->Stop();
        CopyDatabase(game.server->DataFolder(), backup.Path());
        game.server->Start();
        // This game and its 4 points are on the server and on the device, but not in the backup.
        SaveGame("after the backup");
        PlayerScore::AwardPoints(4);
        ASSERT_TRUE(sent());
        // The path is taken while the session is open, since the damaged case writes this file
        // after the game has quit.
        const std::string cache = JoinPath(UserSyncSession::Current()->Store().Folder(), "cache.json");
        GoOffline(game);
        SaveGame("unsent");
        PlayerScore::AwardPoints(5);
        game.Quit();

        if (restored) {
            game.server->Stop();
            CopyDatabase(backup.Path(), game.server->DataFolder());
            game.server->Start();
        } else {
            // The damaged case claims version 1000, ahead of the server, and holds no nodes. The
            // device must not believe its own number and has to fetch the whole library.
            WriteFileAtomically(cache,
                                Json::Parse(ReadFile(cache)).Set("version", 1000).Set("nodes", Json::Object()).Dump());
        }
        game.platform.http.script = nullptr;
        // Only requests from here on are counted, or the first sending of the same game would be
        // found as well.
        game.platform.http.requests.clear();
        // The second start shows that the repair is finished: nothing is added to the score or
        // sent a second time.
        for (int start = 0; start < 2; ++start) {
            game.StartPlaying();
            ASSERT_TRUE(sent());
            for (const char* path : {"one", "two", "three", "unsent", "after the backup"}) {
                EXPECT_TRUE(HasGame(path)) << path;
            }
            // The restored server knows 3 points and gets the unsent 5, which makes 8; the 4
            // awarded after the backup are gone. With only the device's copy damaged the server
            // still has 3 + 4, which makes 12 with the 5.
            EXPECT_EQ(GameDriver::Settings().TotalScore, restored ? 3 + 5 : 3 + 4 + 5);
            game.Quit();
        }
        // The game that the restored server lost goes to it again, once; the device's former view is kept aside.
        int sentAgain = 0;
        for (const HttpRequest& request : game.platform.http.requests) {
            if (!Contains(request.url, "/users/me/sync")) continue;
            const Json body = Json::Parse(request.body);
            for (const Json& op : body["ops"].Items()) sentAgain += op["name"].AsString() == "after the backup" ? 1 : 0;
        }
        // A server that never lost the game must not get it again, so the count is 0 for the
        // damaged copy.
        EXPECT_EQ(sentAgain, restored ? 1 : 0);
        if (restored) EXPECT_TRUE(Contains(ReadFile(SetAsideCopyOf(cache, 0)), "after the backup"));
    }
}

// A restored server knows no tokens that it gave after its copy was made, so it signs the player out; what it lost is
// still on the device, under the account, for the next login.
TEST(AccountLife, APlayerSignedOutByARestoredServerFindsTheirWholeLibraryAtTheNextLogin) {
    GameDriver game;
    TempDir backup;
    game.server->CreateAccount("ann");
    StartAsAnonymousPlayer(game);
    LogInByTaps(game, "ann");
    const auto sent = [&game] { return game.RunUntil([] { return UserSyncService::PendingCount() == 0; }); };
    SaveGame("one");
    ASSERT_TRUE(sent());
    game.server->Stop();
    CopyDatabase(game.server->DataFolder(), backup.Path());
    game.server->Start();
    // The tokens are renewed after the copy was made.
    game.server->Advance(2 * kMsPerHour);
    SaveGame("after the backup");
    ASSERT_TRUE(sent());
    game.Quit();
    game.server->Stop();
    CopyDatabase(backup.Path(), game.server->DataFolder());
    game.server->Start();

    game.StartPlaying();
    // The token renewed after the copy is unknown to the restored server, so this start ends
    // signed out instead of in an offline session.
    ASSERT_FALSE(AuthSession::Instance().IsLoggedIn());
    game.RunFor(1);
    EXPECT_TRUE(game.CanReach("LoginForm/auth_login"));
    EXPECT_EQ(game.TextOf("LoginProfileController/Status"), Get("auth.status_login_unknown"));
    LogInByTaps(game, "ann");
    ASSERT_TRUE(sent());
    EXPECT_TRUE(HasGame("one"));
    // The restored server did not have this game. It can only have come from what the device kept
    // under the account while the player was signed out.
    EXPECT_TRUE(HasGame("after the backup"));
    // A second look after a restart, so that a library that was right only in memory would be
    // noticed.
    game.Restart();
    EXPECT_TRUE(HasGame("after the backup"));
}

void DeleteGame(std::string_view path) {
    // Searches the top level only and compares plain names, so a path with a folder in it would
    // remove nothing.
    std::erase_if(UserConf::Instance().MyUserGames.Root.Children, [&](const auto& node) { return node->Name == path; });
    UserConf::Instance().SaveUserGames();
}

/// How many times each named game went out in the sync requests that the game sent.
std::map<std::string, int> TimesSent(const GameDriver& game) {
    std::map<std::string, int> sent;
    for (const HttpRequest& request : game.platform.http.requests) {
        if (!Contains(request.url, "/users/me/sync")) continue;
        const Json body = Json::Parse(request.body);
        for (const Json& op : body["ops"].Items()) {
            // Counts the operations that create or change a node and leaves out the other kinds,
            // so sending a deletion does not raise the count of its name.
            if (op["kind"].Text() == "upsert_node") ++sent[op["name"].Text()];
        }
    }
    return sent;
}

// The server's version numbers after a restore are made again by whoever syncs first, so the device that synced after
// the copy was made could not tell by the number that what it had sent was gone.
TEST(AccountLife, AServerRestoredAndReachedFirstByAnotherDeviceGetsBackAllThatThisOneHad) {
    GameDriver a;
    TempDir backup;
    a.server->CreateAccount("ann");
    const auto sent = [](GameDriver& game) {
        return game.RunUntil([] { return UserSyncService::PendingCount() == 0; });
    };
    StartAsAnonymousPlayer(a);
    LogInByTaps(a, "ann");
    SaveGame("before");
    SaveGame("deleted later");
    ASSERT_TRUE(sent(a));
    a.server->Stop();
    CopyDatabase(a.server->DataFolder(), backup.Path());
    a.server->Start();
    // Each game is sent before the next is saved, so the device takes part in several syncs that
    // the backup knows nothing of.
    for (const char* path : {"A1", "A2", "A3"}) {
        SaveGame(path);
        ASSERT_TRUE(sent(a));
    }
    // The backup still holds this game, so the restored server would hand it back unless the
    // device's deletion were applied again.
    DeleteGame("deleted later");
    ASSERT_TRUE(sent(a));
    a.Quit();
    a.server->Stop();
    CopyDatabase(backup.Path(), a.server->DataFolder());
    a.server->Start();

    GameDriver b({.seed = 2, .server = a.server});
    StartAsAnonymousPlayer(b);
    LogInByTaps(b, "ann");
    // Five separate syncs here against four by the first device after the backup, three games and
    // one deletion, so that the restored server has moved on before the first device returns.
    for (const char* path : {"B1", "B2", "B3", "B4", "B5"}) {
        SaveGame(path);
        ASSERT_TRUE(sent(b));
    }
    b.Quit();

    // Its session was taken over by that login, which must not cost it what the server lacks.
    a.platform.http.requests.clear();
    a.StartPlaying();
    a.RunFor(1);
    LogInByTaps(a, "ann");
    ASSERT_TRUE(sent(a));
    const std::vector<std::string> all{"before", "A1", "A2", "A3", "B1", "B2", "B3", "B4", "B5"};
    for (const std::string& path : all) EXPECT_TRUE(HasGame(path)) << path;
    EXPECT_FALSE(HasGame("deleted later"));
    const std::map<std::string, int> times = TimesSent(a);
    // Exactly one sending each: 0 would mean the server never got the game back, 2 that it was
    // repeated. The lookup asks first because at() throws for a missing name.
    for (const char* path : {"A1", "A2", "A3"}) EXPECT_EQ(times.contains(path) ? times.at(path) : 0, 1) << path;

    // The server holds each once, as a third device sees it.
    const TestLogin third = a.server->LogIn("ann", "third");
    // Asking from version 0 with no operations of its own returns the server's whole view and
    // changes nothing in it.
    const ServerAnswer view = a.server->Send("POST", "/users/me/sync?app=vintaro",
                                             Json::Parse(R"({"since_version":0,"ops":[]})"), third.accessToken);
    std::map<std::string, int> held;
    for (const Json& node : view.json["nodes"].Items()) {
        if (node["deleted"] != true && node["is_folder"] != true) ++held[node["name"].Text()];
    }
    std::map<std::string, int> once;
    for (const std::string& path : all) once[path] = 1;
    // Comparing whole maps also finds what single checks would miss: a game held twice has the
    // count 2, and a game that should be gone is an extra entry.
    EXPECT_EQ(held, once);
}

TEST(AccountLife, LoggingOutAsksWhenTheServerCannotConfirmThatItHoldsTheLibrary) {
    GameDriver game;
    game.server->CreateAccount("ann");
    StartAsAnn(game);
    SaveGame("sent");
    // Nothing is waiting to be sent, so the question below comes only from the failed check with
    // the server.
    ASSERT_TRUE(game.RunUntil([] { return UserSyncService::PendingCount() == 0; }));
    game.platform.http.script = [](const HttpRequest& request) {
        if (Contains(request.url, "/users/me/sync")) return HttpFate::Answer(503, R"({"detail":"Server busy"})");
        return HttpFate::Forward();
    };

    Submit(game, {}, "auth_logout");
    EXPECT_EQ(game.TextOf("LoginProfileController/ConfirmText"), Get("auth.confirm_logout_unchecked"));
    game.Tap("LoginProfileController/No");
    EXPECT_TRUE(AuthSession::Instance().IsLoggedIn());
    const std::string folder = UserSyncSession::Current()->Store().Folder();
    // The cached library must still be there after No, since the server has not confirmed that it
    // holds it.
    EXPECT_TRUE(FileExists(JoinPath(folder, "cache.json")));

    game.platform.http.script = nullptr;
    // With the server answering again the same button logs out at once, without a question, and
    // the cached copy is then removed.
    EXPECT_EQ(Submit(game, {}, "auth_logout"), Get("auth.status_logged_out"));
    EXPECT_FALSE(FileExists(JoinPath(folder, "cache.json")));
}

TEST(AccountLife, ATakeoverIsShownWhereverThePlayerIs) {
    // Each screen gets its own game, since the takeover ends the session and leaves the login form
    // open.
    for (const char* button : {"MenuButton", "SettingsButton", "GameManagerButton", "MailboxButton"}) {
        SCOPED_TRACE(button);
        GameDriver game;
        game.server->CreateAccount("ann");
        StartAsAnn(game);
        game.Tap("auth_back");
        game.WaitForBoard();
        game.RunFor(1);

        game.server->LogIn("ann", "other-device");
        game.TapUpperMenu(button);
        // Syncs at once instead of waiting for the next regular round, so the game learns of the
        // takeover while the chosen screen is open.
        UserSyncService::SyncInBackground();
        game.RunFor(1);
        EXPECT_TRUE(game.CanReach("LoginForm/auth_login"));
    }
}

}  // namespace
}  // namespace vintaro::test
