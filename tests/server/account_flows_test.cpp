// The account screen's flows without a window, against the bundled server.
#include "server/account/account_flows.h"

#include "base/files.h"
#include "client_fixture.h"
#include "localization/hex_localization.h"
#include "server/agreement_services.h"
#include "server/anonymous_player.h"
#include "server/anonymous_user_service.h"
#include "server/player_score.h"
#include "server/sync/user_sync_session.h"

namespace vintaro::test {
namespace {

using Action = AccountAction;
using Field = AccountField;
using Form = std::map<Field, std::string>;

const std::string kPassword(TestServer::kPassword);

// Runs the account flows as the screen would, but without one: a test puts texts and options into
// the state, starts an action, and reads the outcome back from the state as a status key. The
// server behind it is a real one, and game.fates replaces its answers for single paths.
class Account : public ::testing::Test {
protected:
    Account() { game.GoOnline(); }

    /// Fills in the fields, runs the flow to its end and gives the status key.
    std::string Submit(Action action, const Form& form = {}) {
        // A field that the form does not name keeps what the state already holds, so a test can
        // also set a field beforehand and submit an empty form.
        for (const auto& [field, text] : form) state.SetText(field, text);
        flows.Start(action);
        return Finish();
    }

    // Lets the game run until no flow is busy. If that never happens, the expectation fails here,
    // but the key is still returned and the caller's own comparison runs too.
    std::string Finish() {
        EXPECT_TRUE(game.RunUntil([this] { return !flows.IsBusy(); }));
        return state.Status().key;
    }

    // Logout and deletion can end with an open question instead of a result. This answers it and
    // waits for the work that the answer sets off.
    std::string AnswerYes() {
        state.AnswerYes();
        return Finish();
    }

    std::string Register(const std::string& username, const std::string& email, const std::string& password,
                         const std::string& confirmation) {
        // Ticked before each attempt, so that a refusal is about the four fields and not about the
        // age.
        state.SetOption(AccountOption::AgeConfirmed, true);
        return Submit(Action::Register, {{Field::RegisterUsername, username},
                                         {Field::RegisterEmail, email},
                                         {Field::RegisterPassword, password},
                                         {Field::RegisterConfirmPassword, confirmation}});
    }

    std::string LogIn(const std::string& login, const std::string& password = kPassword) {
        return Submit(Action::Login, {{Field::Login, login}, {Field::LoginPassword, password}});
    }

    void PlayAnonymously() { ASSERT_TRUE(game.Await(AnonymousPlayer::RegisterRoutine("Anon")).Success); }

    // Starts with an anonymous player, so the login finds one on the device. A failed assertion
    // leaves only this helper, and the test that called it goes on.
    void StartLoggedIn() {
        PlayAnonymously();
        server.CreateAccount("ann");
        ASSERT_EQ(LogIn("ann"), "auth.status_logged_in");
    }

    std::string SaveProfile(const Form& form) {
        // Showing the form anew resets the fields that a case does not name. Without it, a
        // username that was refused in one case would be sent again in the next, which sets only
        // the email.
        state.ShowChangeNameForm();
        return Submit(Action::SaveProfile, form);
    }

    // The order of these members matters: the installation needs the server's address, and the
    // flows work on the state and on the shell of the installation. They are destroyed the other
    // way round, so nothing outlives what it refers to.
    TestServer server;
    Installation game{server.Url()};
    AccountPanelState state;
    AccountFlows flows{state, game.shell};
};

TEST_F(Account, ANewAccountTakesOverScoreAndLibraryOnce) {
    PlayAnonymously();
    // With this request failing, the 40 points stay on the device and have still to be sent when
    // the account is made.
    game.fates["/score"] = HttpFate::Fail();
    PlayerScore::AwardPoints(40);
    game.RunFor(1);
    game.fates.clear();
    SaveFile("mine", "local");

    state.SetOption(AccountOption::ImportLocal, true);
    // Makes the password readable, to see that a successful registration hides it again.
    state.ToggleRevealed(Field::RegisterPassword);
    // The spaces around the name and the address must be dropped, since the logins and the lookup
    // of the code below use them without.
    EXPECT_EQ(Register(" ann ", " ann@example.org ", kPassword, kPassword), "auth.status_register_success");
    // The two texts joined are empty only if both are.
    EXPECT_EQ(state.Text(Field::RegisterPassword) + state.Text(Field::RegisterConfirmPassword), "");
    EXPECT_FALSE(state.IsRevealed(Field::RegisterPassword));

    state.ShowLoginForm();
    // A login before the address is confirmed is refused, but leads to the panel where the code
    // can be entered.
    EXPECT_EQ(LogIn("ann"), "auth.error_email_not_verified");
    EXPECT_EQ(state.VisiblePanel(), AccountPanel::Verify);
    EXPECT_EQ(Submit(Action::Verify, {{Field::VerifyToken, "guess"}}), "auth.error_verify_failed");
    EXPECT_EQ(Submit(Action::Resend), "auth.status_resend_success");
    const std::string code = server.LastCodeFor("ann@example.org");
    // The space after the code is there on purpose, as it may come along when a code is pasted.
    EXPECT_EQ(Submit(Action::Verify, {{Field::VerifyToken, code + " "}}), "auth.status_verify_success");

    EXPECT_EQ(LogIn(" ann@example.org "), "auth.status_logged_in");
    EXPECT_EQ(state.VisiblePanel(), AccountPanel::Profile);
    EXPECT_EQ(Session().CurrentUser().value().terms_version, "1.0");
    EXPECT_EQ(TotalScore(), 40);

    EXPECT_EQ(Submit(Action::Logout), "auth.status_logged_out");
    // The points went over to the account, so the device shows none after the logout and has them
    // back after the next login.
    EXPECT_EQ(TotalScore(), 0);
    EXPECT_FALSE(DeviceAgreementService::NeedsAcceptance());
    // Saved after the import was done. The next login must bring back "mine" from the account and
    // must not take this file along, because the import was asked for once.
    SaveFile("later", "local");
    LogIn("ann");
    EXPECT_EQ(TotalScore(), 40);
    EXPECT_EQ(Library().Load("mine"), "local");
    EXPECT_EQ(Library().Load("later"), std::nullopt);
    EXPECT_EQ(game.shell.awardReloads, 3);
    EXPECT_FALSE(game.log.Contains(kPassword) || game.log.Contains(code));
}

TEST_F(Account, RegistrationSaysWhatIsWrong) {
    server.CreateAccount("ann");
    // Attempts up to the count of requests below must be stopped by the form itself, before
    // anything is sent.
    EXPECT_EQ(Register("bob", "bob@example.org", "password", "Password"), "auth.error_password_mismatch");
    // Seven characters, but 13 bytes in UTF-8, as each Cyrillic letter takes two. A check that
    // counted bytes would let this password through, while "password" with its eight characters is
    // accepted below.
    EXPECT_EQ(Register("bob", "bob@example.org", "пароль7", "пароль7"), "auth.error_password_too_short");
    state.ShowRegisterForm();
    // Goes past Register(), so the age is not ticked here and no name or address is filled in.
    // What counts is that no request leaves.
    Submit(Action::Register, {{Field::RegisterPassword, kPassword}, {Field::RegisterConfirmPassword, kPassword}});
    EXPECT_EQ(game.Requests("/auth/register"), 0);

    // The import is asked for along with every attempt that follows. As none of them succeeds, it
    // must not be left waiting at the end, where a later login could carry it out.
    state.SetOption(AccountOption::ImportLocal, true);
    EXPECT_EQ(Register("bo", "bob@example.org", "password", "password"), "auth.error_username_too_short");
    EXPECT_EQ(Register("ann", "bob@example.org", "password", "password"), "auth.error_username_taken");
    EXPECT_EQ(Register("bob", "ann@example.org", "password", "password"), "auth.error_email_taken");
    EXPECT_EQ(Register("bob", "bob.example.org", "password", "password"), "auth.error_register_failed");
    EXPECT_EQ(state.Status().detail, HexLocalization::Get("server.email_invalid"));
    // The length limits the form does not check itself come back from the server in the player's words too.
    EXPECT_EQ(Register("bob", "", "password", "password"), "auth.error_register_failed");
    EXPECT_EQ(state.Status().detail, HexLocalization::Get("server.email_missing"));
    EXPECT_EQ(Register(std::string(65, 'b'), "bob@example.org", "password", "password"), "auth.error_register_failed");
    EXPECT_EQ(state.Status().detail, HexLocalization::Get("server.username_too_long"));
    EXPECT_FALSE(Session().PendingLocalImport());
}

// A plain login keeps the refresh token out of the storage. With the option set, the stored token
// is the one of the session, and the logout removes the token and switches the option off again.
TEST_F(Account, TokensAreStoredOnlyOnRequest) {
    StartLoggedIn();
    EXPECT_EQ(game.StoredRefreshToken(), std::nullopt);
    Submit(Action::Logout);

    state.SetOption(AccountOption::StayLoggedIn, true);
    LogIn("ann");
    EXPECT_EQ(game.StoredRefreshToken(), Session().RefreshToken());
    Submit(Action::Logout);
    EXPECT_EQ(game.StoredRefreshToken(), std::nullopt);
    EXPECT_FALSE(StayLoggedInStorage::IsEnabled());
}

TEST_F(Account, ALoginThatDidNotFullySucceedSaysSo) {
    server.CreateAccount("ann");
    HexLocalization::Initialize("de");
    EXPECT_EQ(LogIn("ann", "wrong"), "auth.error_login_failed");
    // Compared with the German words themselves, since a comparison with Get() would also pass if
    // the translation were missing.
    EXPECT_EQ(state.Status().detail, "Benutzername oder Passwort stimmt nicht.");
    // Status 200 alone is no login: a body that cannot be read as the expected answer counts as
    // trouble with the server, and no session is opened.
    game.fates = {{"/auth/login", HttpFate::Answer(200, "<html>")}};
    EXPECT_EQ(LogIn("ann"), "auth.error_try_later");
    EXPECT_FALSE(Session().IsLoggedIn());

    // The assignment also drops the fate of /auth/login, so the login itself succeeds and only the
    // sync after it fails. The player stays logged in and is told about the sync.
    game.fates = {{"/sync", HttpFate::Fail()}};
    EXPECT_EQ(LogIn("ann"), "auth.error_sync_failed");
    EXPECT_TRUE(Session().IsLoggedIn());
    // No anonymous player was registered in this test, so there is nothing to merge and no failure
    // to log.
    EXPECT_FALSE(game.log.Contains("Anonymous merge failed"));
}

/// Behind one address with players who fail, as at a school.
TEST_F(Account, ThisDeviceLogsInAgainWhateverOthersFromItsAddressFailed) {
    server.CreateAccount("ann");
    server.CreateAccount("bob");
    // This login leaves a token for ann on the device. Bob has none, and that alone makes the
    // difference after the failed attempts below.
    ASSERT_EQ(LogIn("ann"), "auth.status_logged_in");
    Submit(Action::Logout);
    const std::optional<std::string> tokens = game.platform.secrets.Read("AUTH_DEVICE_TOKENS");
    ASSERT_TRUE(tokens);
    // The tokens are kept in one JSON object under the player's name. The token belongs in the
    // secrets alone, so neither the preferences nor the log may contain it.
    const std::string token = Json::Parse(*tokens)["ann"].Text();
    ASSERT_EQ(token.size(), 64u);
    EXPECT_FALSE(Contains(ReadFile(JoinPath(game.platform.DataFolder(), "prefs.json")), token));
    EXPECT_FALSE(game.log.Contains(token));

    // Each attempt uses another unknown name, so no single name collects the failures, only the
    // address they come from. All 50 must still be answered with 401, and the limit shows with
    // bob's login after them.
    for (int i = 0; i < 50; ++i) {
        const Json guess =
            Json::Object({{"login", fmt::format("nobody{}", i)}, {"password", "wrong"}, {"device_id", "x"}});
        ASSERT_EQ(server.Send("POST", "/auth/login", guess).status, 401);
    }
    EXPECT_EQ(LogIn("bob"), "auth.error_try_later") << "no login of bob's came from here";
    EXPECT_EQ(state.Status().detail, HexLocalization::Get("server.too_many_attempts"));
    // The token was stored under "ann", so it has to be found whatever the case of the letters
    // typed.
    EXPECT_EQ(LogIn("ANN"), "auth.status_logged_in");
    Submit(Action::Logout);
    EXPECT_EQ(LogIn("ann@example.org"), "auth.status_logged_in") << "by its address, with the token that the last gave";
    Submit(Action::Logout);
    EXPECT_EQ(LogIn("ann"), "auth.status_logged_in");
}

TEST_F(Account, OneFlowRunsAtATimeAndNoneOffline) {
    // The first login hangs and keeps its flow busy. The second start must do nothing, which the
    // single request shows, and Submit() then waits for the first flow to end.
    game.fates["/auth/login"] = HttpFate::Stall();
    flows.Start(Action::Login);
    Submit(Action::Login);
    EXPECT_EQ(game.Requests("/auth/login"), 1);

    server.Stop();
    // The flow goes by what the connectivity service knows, so the test waits until that has
    // noticed the stopped server.
    ASSERT_TRUE(game.RunUntil([] { return !HaldenConnectivityService::IsOnline(); }));
    EXPECT_EQ(Submit(Action::ForgotPassword, {{Field::ForgotEmail, "a@b"}}), "auth.error_offline");
}

TEST_F(Account, RecoveryMailsTheAddressFromTheLoginFormInThePlayersLanguage) {
    server.CreateAccount("ann");
    HexLocalization::Initialize("it");
    state.SetText(Field::Login, "ann");
    state.ShowForgotForm();
    // ShowForgotForm() takes over the text of the login form. "ann" is a name and not an address,
    // so the flow fails without asking the server.
    EXPECT_EQ(Submit(Action::ForgotPassword), "auth.error_forgot_failed");
    EXPECT_EQ(game.Requests("/auth/forgot-password"), 0);

    // The outbox is compared with its size before the request, so mail from the making of the
    // account does not matter.
    const size_t mailsBefore = server.Outbox().size();
    state.SetText(Field::Login, " ann@example.org ");
    state.ShowForgotForm();
    EXPECT_EQ(Submit(Action::ForgotPassword), "auth.status_forgot_sent");
    ASSERT_EQ(server.Outbox().size(), mailsBefore + 1);
    EXPECT_EQ(server.Outbox().back().subject, "Reimposta la tua password di Vintaro");
}

// What was typed is blamed only when the server refused it: a busy server, or none, is told as such.
TEST_F(Account, EachFormSaysWhetherTheServerRefusedWhatWasTypedOrWasOnlyBusyOrAway) {
    server.CreateAccount("ann");
    struct Request {
        std::string path;
        Action action;
        Form form;
        // The status to expect when the server turns down what was typed; it differs from form to
        // form.
        std::string_view refusedKey;
    };
    const Request requests[] = {
        {"/auth/forgot-password",
         Action::ForgotPassword,
         {{Field::ForgotEmail, "ann@example.org"}},
         "auth.error_forgot_failed"},
        {"/auth/login",
         Action::Login,
         {{Field::Login, "ann"}, {Field::LoginPassword, kPassword}},
         "auth.error_login_failed"},
        {"/auth/verify-email", Action::Verify, {{Field::VerifyToken, "123456"}}, "auth.error_verify_failed"},
        {"/auth/resend-verification",
         Action::Resend,
         {{Field::ResendEmail, "ann@example.org"}},
         "auth.error_resend_failed"},
    };
    struct Answer {
        std::string name;
        HttpFate fate;
        // Decides which key is expected: the refusedKey of the request if true, and the key below
        // if false, which is why the refusal leaves that one empty.
        bool refused;
        std::string_view key;
        std::string_view detailKey;
    };
    const Answer answers[] = {
        {"a refusal", HttpFate::Answer(422, R"({"detail":"email is not a valid address"})"), true, "",
         "server.email_invalid"},
        {"503", HttpFate::Answer(503, R"({"detail":"The server is busy; try again in a minute"})"), false,
         "auth.error_try_later", "server.busy"},
        {"429", HttpFate::Answer(429, R"({"detail":"Too many attempts"})"), false, "auth.error_try_later",
         "server.too_many_attempts"},
        {"a proxy's page", HttpFate::Answer(502, "<html><body>Bad Gateway</body></html>"), false,
         "auth.error_try_later", "server.busy"},
        {"200 with a page", HttpFate::Answer(200, "<html><body>Maintenance</body></html>"), false,
         "auth.error_try_later", "server.busy"},
        {"no answer", HttpFate::Fail(), false, "auth.error_offline", ""},
    };
    // Four requests with six answers each make 24 rounds, and the trace names the round that
    // fails.
    for (const Request& request : requests) {
        for (const Answer& answer : answers) {
            SCOPED_TRACE(request.path + ", answered " + answer.name);
            // The last answer of each request leaves the game offline. Without going online again,
            // the next request would fail before it is sent.
            game.GoOnline();
            game.fates = {{request.path, answer.fate}};
            if (request.action == Action::ForgotPassword) state.ShowForgotForm();
            EXPECT_EQ(Submit(request.action, request.form), answer.refused ? request.refusedKey : answer.key);
            // An empty detailKey means that no detail may be shown at all.
            EXPECT_EQ(state.Status().detail, answer.detailKey.empty() ? "" : HexLocalization::Get(answer.detailKey));
            EXPECT_TRUE(state.Status().IsError());
        }
    }
}

TEST_F(Account, AProfileChangeIsCheckedHereAndThere) {
    StartLoggedIn();
    server.CreateAccount("bob");
    const auto passwords = [](std::string current, std::string next, std::string again) {
        return Form{{Field::CurrentPassword, current}, {Field::NewPassword, next}, {Field::ConfirmPassword, again}};
    };
    // The cases run in this order on one account. The refused ones change nothing, so kPassword is
    // still the current password when the change near the end needs it, and the last two leave the
    // name and password for the login after the loop.
    const std::pair<Form, std::string> cases[]{
        {{{Field::Username, " an "}}, "auth.error_username_too_short"},
        {{{Field::Email, " "}}, "auth.error_change_name_failed"},
        {passwords("", "new secret", "new secret"), "auth.error_password_fields_incomplete"},
        {passwords(kPassword, "", "new secret"), "auth.error_password_fields_incomplete"},
        {passwords(kPassword, "new secret", "new secreT"), "auth.error_password_mismatch"},
        {passwords(kPassword, "short", "short"), "auth.error_password_too_short"},
        {passwords("wrong", "new secret", "new secret"), "auth.error_current_password"},
        {{{Field::Username, "bob"}}, "auth.error_username_taken"},
        {{{Field::Email, "bob@example.org"}}, "auth.error_email_taken"},
        {passwords(kPassword, "new secret", "new secret"), "auth.status_password_updated"},
        {{{Field::Username, "anna"}}, "auth.status_profile_updated"},
    };
    for (const auto& [form, status] : cases) EXPECT_EQ(SaveProfile(form), status);
    EXPECT_EQ(state.VisiblePanel(), AccountPanel::Profile);
    Submit(Action::Logout);
    // Only the new name with the new password gets in, so both changes have reached the server.
    EXPECT_EQ(LogIn("anna", "new secret"), "auth.status_logged_in");
}

TEST_F(Account, AnErrorAboutAFieldGoesWhenThatFieldIsSet) {
    StartLoggedIn();
    server.CreateAccount("bob");
    // One refused form, the status it gives, and two fields to change after it.
    struct Case {
        Form form;
        std::string error;
        /// Set to something else, one at a time: the first leaves the error, the second takes it back.
        Field other;
        Field field;
    };
    const Case cases[]{
        {{{Field::Username, "an"}}, "auth.error_username_too_short", Field::Email, Field::Username},
        {{{Field::Username, "bob"}}, "auth.error_username_taken", Field::Email, Field::Username},
        {{{Field::Username, "ann"},
          {Field::CurrentPassword, kPassword},
          {Field::NewPassword, "new secret"},
          {Field::ConfirmPassword, "new secreT"}},
         "auth.error_password_mismatch",
         Field::Username,
         Field::ConfirmPassword},
        {{{Field::CurrentPassword, "wrong"},
          {Field::NewPassword, "new secret"},
          {Field::ConfirmPassword, "new secret"}},
         "auth.error_current_password",
         Field::NewPassword,
         Field::CurrentPassword},
    };
    for (const auto& [form, error, other, field] : cases) {
        ASSERT_EQ(SaveProfile(form), error);
        // The added letter makes sure that the text really changes, whatever the field holds by
        // now.
        state.SetText(other, state.Text(other) + "x");
        EXPECT_EQ(state.Status().key, error) << "after " << static_cast<int>(other);
        state.SetText(field, state.Text(field) + "x");
        EXPECT_EQ(state.Status().key, "") << error;
    }

    Submit(Action::Logout);
    state.ShowRegisterForm();
    EXPECT_EQ(Register("carl", "bob@example.org", "password", "Password"), "auth.error_password_mismatch");
    // The address has nothing to do with the two passwords, so the error stays until one of these
    // is set.
    state.SetText(Field::RegisterEmail, "bobby@example.org");
    EXPECT_EQ(state.Status().key, "auth.error_password_mismatch");
    state.SetText(Field::RegisterConfirmPassword, "password");
    EXPECT_EQ(state.Status().key, "");
    EXPECT_EQ(Register("carl", "ann@example.org", "password", "password"), "auth.error_email_taken");
    // This error is about the address, so here a new address takes it back.
    state.SetText(Field::RegisterEmail, "bobby@example.org");
    EXPECT_EQ(state.Status().key, "");
}

TEST_F(Account, ANewAddressCountsOnceItIsConfirmed) {
    StartLoggedIn();
    EXPECT_EQ(SaveProfile({{Field::Email, "new@example.org"}}), "auth.status_email_change_pending");
    EXPECT_EQ(state.VisiblePanel(), AccountPanel::Verify);
    // The form for sending the code again is already filled with the new address, not with the one
    // that still counts.
    EXPECT_EQ(state.Text(Field::ResendEmail), "new@example.org");

    // The code went to the new address, so entering it proves that the player can read mail there.
    // Only then does the session show the new address.
    EXPECT_EQ(Submit(Action::Verify, {{Field::VerifyToken, server.LastCodeFor("new@example.org")}}),
              "auth.status_email_updated");
    EXPECT_EQ(state.VisiblePanel(), AccountPanel::Profile);
    EXPECT_EQ(Session().CurrentUser().value().email, "new@example.org");
}

TEST_F(Account, AnAnonymousPlayerChangesTheName) {
    // Nobody has been registered yet, so there is no name to change, and the login form comes up
    // instead.
    state.ShowChangeNameForm();
    EXPECT_EQ(state.VisiblePanel(), AccountPanel::Login);

    PlayAnonymously();
    EXPECT_EQ(SaveProfile({{Field::ShortName, " Zoe"}}), "anonymous_name.error_empty");
    EXPECT_EQ(SaveProfile({{Field::ShortName, "Zoe"}}), "auth.status_name_changed");
    // The long name only begins with the one chosen, so its start is checked, and the status shows
    // the whole of it.
    EXPECT_TRUE(AnonymousUserService::LongName().starts_with("Zoe"));
    EXPECT_EQ(state.Status().detail, AnonymousUserService::LongName());
}

TEST_F(Account, LogoutAsksBeforeItDropsUnsentChanges) {
    StartLoggedIn();
    // Read while the session is still there, as the path is needed after the logout to see that
    // the folder is gone.
    const std::string folder = UserSyncSession::Current()->Store().Folder();
    // The failing sync keeps the saved file unsent, which brings up the question. The 500 for the
    // logout must not hold the player back once the answer is yes.
    game.fates = {{"/sync", HttpFate::Fail()}, {"/auth/logout", HttpFate::Answer(500)}};
    SaveFile("F/x", "1");
    Submit(Action::Logout);
    EXPECT_EQ(state.Question().value().count, 2);
    EXPECT_TRUE(Session().IsLoggedIn());

    EXPECT_EQ(AnswerYes(), "auth.status_logged_out");
    EXPECT_FALSE(FileExists(folder));
    // Yes drops the unsent file on this device too, not just the list of changes to send.
    EXPECT_EQ(Library().Load("F/x"), std::nullopt);
}

TEST_F(Account, AGameSavedDuringASlowLogoutIsKeptForTheNextLogin) {
    StartLoggedIn();
    // The request still reaches the server, but its answer comes later, and the file is saved in
    // that gap.
    game.fates = {{"/auth/logout", HttpFate::Forward().After(1)}};
    // Started directly, because Submit() would run the logout to its end before the file is saved.
    flows.Start(Action::Logout);
    SaveFile("x", "late");
    Finish();
    LogIn("ann");
    EXPECT_EQ(Library().Load("x"), "late");
}

TEST_F(Account, DeletingLeavesAPlayerWithoutANameToTheNamePrompt) {
    server.CreateAccount("ann");
    LogIn("ann");
    Submit(Action::DeleteAccount);
    // Asking for the deletion has changed nothing yet; the account goes with the answer.
    EXPECT_TRUE(Session().IsLoggedIn());
    AnswerYes();
    // This test registers no anonymous player, unlike those that begin with StartLoggedIn(). After
    // the deletion no name is left to go on with, so the shell has to ask for one, and just once.
    EXPECT_EQ(game.shell.namePrompts, 1);
    EXPECT_EQ(LogIn("ann"), "auth.error_login_failed");
}

TEST_F(Account, ADeletionThatAProxyAnswersWithAPageDeletesNothingAndSaysTheServerIsBusy) {
    StartLoggedIn();
    SaveFile("F/x", "mine");
    // The status says 200, but the page is no confirmation from the server. If it were taken for
    // one, the player would lose the session and the library while the account lives on.
    game.fates = {{"/users/me", HttpFate::Answer(200, "<html><body>Maintenance</body></html>")}};
    Submit(Action::DeleteAccount);
    EXPECT_EQ(AnswerYes(), "auth.error_try_later");
    EXPECT_EQ(state.Status().detail, HexLocalization::Get("server.busy"));
    EXPECT_TRUE(Session().IsLoggedIn());
    EXPECT_EQ(Library().Load("F/x"), "mine");

    // The same deletion succeeds once the real server answers, so the failed attempt has not left
    // the flow or the session stuck.
    game.fates.clear();
    Submit(Action::DeleteAccount);
    EXPECT_EQ(AnswerYes(), "auth.status_account_deleted");
}

TEST_F(Account, ASessionThatEndsInTheMiddleOfAFlowHasTheLastWord) {
    StartLoggedIn();
    // The save is refused with 401, and so is the attempt to renew the session, which therefore
    // ends while the flow is running. Its status must stand, and not one about the profile.
    game.fates = {{"/users/me", HttpFate::Answer(401)}, {"/auth/refresh", HttpFate::Answer(401)}};
    EXPECT_EQ(SaveProfile({{Field::Username, "anna"}}), "auth.status_login_unknown");
    EXPECT_EQ(state.VisiblePanel(), AccountPanel::Login);

    game.fates.clear();
    LogIn("ann");
    // A login on a second device takes the session over, which this game learns only when it sends
    // its next request.
    server.LogIn("ann", "other-device");
    // Does by hand what has to follow a takeover: it closes the session with its data and signs
    // the player out, all in the middle of the save below. The flow must not write its own result
    // over that status when it ends.
    UserSyncService::SessionTakenOver().Listen([this] {
        UserSyncService::CloseSession(SyncData::Delete);
        flows.SignOutAfterTakeover();
    });
    EXPECT_EQ(SaveProfile({{Field::Username, "anna"}}), "auth.status_session_taken_over");
    EXPECT_FALSE(Session().IsLoggedIn());
}

}  // namespace
}  // namespace vintaro::test
