/*
 * Drives a running account server through its HTTP interface: registration, mailed codes, logins
 * and their limits, sessions, password resets and what ends up on disk. A test acts as callers
 * with or without a session, reads codes from the mails in the server's outbox, and moves the
 * server's clock with Advance instead of waiting, so that limits can be checked to the
 * millisecond. Stop and Start restart the server on the same data folder. In the tests of login
 * limits, 401 is a failure that counts and 429 an attempt turned away because the limit is
 * reached.
 */
#include <filesystem>

#include "base/files.h"
#include "localserver/server_test.h"
#include "localserver/storage/database.h"

namespace vintaro::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// The helpers send as `nobody`, a caller without a session, and insert values as they are: nothing
// escapes quotes or encodes a form. J reads JSON written with single quotes. Where it gets
// arguments the text is a format string, so literal braces are doubled; where it gets none they
// are single.
class Accounts : public ServerTest {
protected:
    ServerAnswer Register(std::string_view name, std::string_view email,
                          std::string_view password = TestServer::kPassword) {
        return nobody.Post("/auth/register",
                           J("{{'username':'{}','email':'{}','password':'{}'}}", name, email, password));
    }
    ServerAnswer Verify(std::string_view code) {
        return nobody.Post("/auth/verify-email", J("{{'token':'{}'}}", code));
    }
    // The device is fixed to "phone", which is also the default of Refresh, because a refresh
    // token is refused when another device presents it.
    ServerAnswer LogIn(std::string_view login, std::string_view password = TestServer::kPassword) {
        return nobody.Post("/auth/login", J("{{'login':'{}','password':'{}','device_id':'phone'}}", login, password));
    }
    ServerAnswer Refresh(std::string_view token, std::string_view device = "phone") {
        return nobody.Post("/auth/refresh", J("{{'refresh_token':'{}','device_id':'{}'}}", token, device));
    }
    // Posts the HTML form and not JSON. Callers must encode the password themselves:
    // "new+pass%26word" arrives as "new pass&word".
    ServerAnswer Reset(std::string_view code, std::string_view password, std::string_view confirmation) {
        return server.SendText("POST", "/vintaro/reset-password",
                               fmt::format("code={}&password={}&confirmation={}", code, password, confirmation),
                               "Content-Type: application/x-www-form-urlencoded\r\n");
    }
    ServerAnswer PutScore(std::string_view installation, int total) {
        return nobody.Send("PUT", "/anonymous/me/score",
                           J("{{'installation_id':'{}','total_score':{}}}", installation, total));
    }
};

TEST_F(Accounts, AnonymousPlayersKeepTheirScoreThroughRenamesAndRestarts) {
    EXPECT_EQ(nobody.Get("/anonymous/me?installation_id=Ann").status, 404);
    EXPECT_EQ(PutScore("Ann", 5).status, 404);

    const Caller ann = Anonymous("Ann");
    EXPECT_EQ(PutScore("Ann", 500).json["total_score"], 500);
    // The server keeps the highest total that it was sent, so 500 stays when 7 follows.
    EXPECT_EQ(PutScore("Ann", 7).json["total_score"], 500);

    const Caller other = Anonymous("Юля");
    // Registering a known installation again renames it. The new name already belongs to another
    // player, which is allowed; the long names tell the two apart.
    EXPECT_TRUE(nobody.Post("/anonymous/register", J("{'installation_id':'Ann','short_name':'Юля'}")).Ok());
    EXPECT_EQ(nobody.Post("/anonymous/register", J("{'installation_id':'Ann','short_name':'a b'}")).status, 422);
    server.Stop();
    // Status 0 stands for no answer at all, which shows that the server is really down before it
    // starts again.
    EXPECT_EQ(ann.Get("/anonymous/me").status, 0);
    server.Start();

    const Json me = ann.Get("/anonymous/me").json;
    EXPECT_EQ(me["short_name"], "Юля");
    EXPECT_EQ(me["total_score"], 500);
    EXPECT_EQ(me["last_activity_at"], "2030-01-15T12:00:00Z");
    EXPECT_THAT(me["long_name"].Text(), testing::StartsWith("Юля#"));
    EXPECT_NE(me["long_name"], other.Get("/anonymous/me").json["long_name"]);
}

TEST_F(Accounts, MergingMovesTheScoreOnceAndKeepsTheName) {
    const Caller anonymous = Anonymous("Ann");
    const Caller account = Account("ann");
    const Json merge = J("{'installation_id':'Ann'}");
    PutScore("Ann", 40);

    EXPECT_EQ(nobody.Post("/anonymous/merge", merge).status, 401);
    EXPECT_EQ(account.Post("/anonymous/merge", J("{'installation_id':'other'}")).status, 404);
    EXPECT_EQ(account.Post("/anonymous/merge", merge).json["total_score"], 40);
    // The first merge took the 40 away from the anonymous player, so merging again adds 0 and does
    // not make 80.
    EXPECT_EQ(account.Post("/anonymous/merge", merge).json["total_score"], 40);
    EXPECT_EQ(anonymous.Get("/anonymous/me").json["total_score"], 0);
    EXPECT_EQ(anonymous.Get("/anonymous/me").json["short_name"], "Ann");
    // The anonymous total starts from 0 again, so 2 is a new high, and 40 + 2 makes the 42 below.
    PutScore("Ann", 2);
    EXPECT_EQ(account.Post("/anonymous/merge", merge).json["total_score"], 42);
}

TEST_F(Accounts, EveryMailedCodeHoldsUntilItIsUsedOrExpires) {
    ASSERT_TRUE(Register("Ann", "Ann@example.org").Ok());
    EXPECT_THAT(LogIn("Ann"), IsRefused(403, "EMAIL_NOT_VERIFIED"));
    // A wrong password is reported before the unverified address, so the 403 above is seen by
    // someone who knows the password.
    EXPECT_EQ(LogIn("Ann", "wrong").status, 401);

    const auto resend = [&] {
        EXPECT_TRUE(nobody.Post("/auth/resend-verification", J("{'email':'ann@example.org'}")).Ok());
        return server.LastCodeFor("Ann@example.org");
    };
    // The first code is mailed at 0 and the second after one minute. When the clock reaches 24
    // hours the first has just expired, while the second has one minute left.
    const std::string first = server.LastCodeFor("Ann@example.org");
    EXPECT_EQ(resend(), first) << "within the minute nothing more is sent";
    EXPECT_EQ(server.Outbox().size(), 1u);
    server.Advance(kMsPerMinute);
    const std::string second = resend();
    EXPECT_NE(second, first);
    server.Advance(kMsPerDay - kMsPerMinute);
    EXPECT_EQ(Verify(first).status, 400) << "expired";

    // Codes are accepted in lower case too. The line after this one shows that a single use spends
    // the code, in whatever case it was typed.
    EXPECT_TRUE(Verify(ToLower(second)).Ok());
    EXPECT_EQ(Verify(second).status, 400);
    server.Advance(kMsPerMinute);
    // Had another mail gone out, the last code would no longer be the second one.
    EXPECT_EQ(resend(), second) << "a verified address gets no further mail";
    EXPECT_TRUE(LogIn("ANN").Ok());
    EXPECT_TRUE(LogIn("ann@EXAMPLE.org").Ok());
}

TEST_F(Accounts, ResendingEveryMinuteForADayVoidsNoCodeAndMailsOnlyAFewAnHour) {
    ASSERT_TRUE(Register("ann", "ann@example.org").Ok());
    const std::string first = server.LastCodeFor("ann@example.org");
    // The clock moves before each request, so an hour makes 60 requests. A failing ASSERT leaves
    // this lambda and not the test, which is also why the lambda returns nothing.
    const auto resendFor = [&](UnixMs span) {
        for (UnixMs waited = 0; waited < span; waited += kMsPerMinute) {
            server.Advance(kMsPerMinute);
            ASSERT_TRUE(nobody.Post("/auth/resend-verification", J("{'email':'ann@example.org'}")).Ok());
        }
    };
    resendFor(kMsPerHour);
    // The registration mail is counted too, so the 60 requests may have added at most five mails.
    const std::size_t inAnHour = server.Outbox().size();
    EXPECT_GT(inAnHour, 1u);
    EXPECT_LE(inAnHour, 6u);
    // Brings the clock to 23 hours and 59 minutes, one minute before the first code expires.
    resendFor(kMsPerDay - kMsPerHour - kMsPerMinute);
    EXPECT_LE(server.Outbox().size(), 60u) << "what an account holds is bounded";
    EXPECT_TRUE(log.Contains("limit \"mailed codes per account\" refused or cut a request from 127.0.0.1"));
    EXPECT_TRUE(Verify(first).Ok()) << "the first code holds to its last minute";
}

TEST_F(Accounts, PasswordChangesCountAsLoginsAndBarOnlyTheirAddress) {
    server.CreateAccount("ann");
    const Caller phone = Device("ann", "phone");
    // No attempt in this test succeeds, so the new password is not set and the login at the end
    // still uses the old one.
    const auto change = [&](std::string_view current) {
        return phone.Post("/users/me/password", J("{{'current_password':'{}','new_password':'12345678'}}", current))
            .status;
    };
    for (int i = 0; i < 10; ++i) ASSERT_EQ(change("wrong"), 400);
    EXPECT_THAT(phone.Post("/users/me/password", J("{'current_password':'x','new_password':'12345678'}")),
                IsRefused(429, "Too many attempts"));
    // After ten failures even the right password gets 429, so the bar holds whatever the password
    // is.
    EXPECT_EQ(change(TestServer::kPassword), 429);
    EXPECT_EQ(LogIn("ann").status, 429) << "a login from there is barred alike";
    const auto logIn = [&](std::string_view address) {
        return server.SendDirect("POST", "/auth/login",
                                 J("{{'login':'ann','password':'{}','device_id':'d'}}", TestServer::kPassword),
                                 address);
    };
    EXPECT_EQ(logIn("10.0.0.2").status, 200) << "other addresses are not barred";
    server.Advance(10 * kMsPerMinute);
    EXPECT_EQ(LogIn("ann").status, 200);
}

TEST_F(Accounts, OneAddressTryingManyNamesIsBarredFromAllOfThemAndNoOtherAddressIs) {
    server.CreateAccount("ann");
    const auto logIn = [&](std::string_view address, std::string_view login, std::string_view password = "wrong") {
        return server
            .SendDirect("POST", "/auth/login", J("{{'login':'{}','password':'{}','device_id':'d'}}", login, password),
                        address)
            .status;
    };
    const std::string right(TestServer::kPassword);
    // Each name fails once, so the limit of ten failures per account is not reached. These 49 and
    // "nobody49" below make the 50 failures that one address may have.
    for (int i = 0; i < 49; ++i) ASSERT_EQ(logIn("10.0.0.1", fmt::format("nobody{}", i)), 401);
    EXPECT_EQ(logIn("10.0.0.1", "ann", right), 200) << "a success forgives no other name";
    EXPECT_EQ(logIn("10.0.0.1", "nobody49"), 401);
    EXPECT_EQ(logIn("10.0.0.1", "nobody50"), 429);
    EXPECT_EQ(logIn("10.0.0.1", "ann", right), 429) << "not even a known name tells itself apart";
    EXPECT_EQ(logIn("10.0.0.2", "nobody50"), 401);
    EXPECT_EQ(logIn("10.0.0.2", "ann", right), 200);
    EXPECT_TRUE(log.Contains("limit \"failed logins per address\" refused or cut a request from 10.0.0.1"));
    server.Advance(10 * kMsPerMinute);
    EXPECT_EQ(logIn("10.0.0.1", "ann", right), 200);
}

TEST_F(Accounts, NoStrangerCanFloodAnAddressOrVoidItsReset) {
    server.CreateAccount("ann");
    // The request spells the address in another case than the account does, and still has to find
    // it.
    const auto forgot = [&] { return nobody.Post("/auth/forgot-password", J("{'email':'ANN@example.org'}")); };
    ASSERT_TRUE(forgot().Ok());
    const std::string players = server.LastCodeFor("ann@example.org");
    // Creating the account has sent a mail as well, so the checks below compare with this number
    // and not with a fixed one.
    const size_t mails = server.Outbox().size();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(forgot().Ok());
    EXPECT_EQ(server.Outbox().size(), mails);

    // A stranger asks once a minute; the player's code still works.
    for (int i = 0; i < 3; ++i) {
        // Each full minute allows one more mail, so three requests add three. Each brings a
        // further code, while the player's own stays valid.
        server.Advance(kMsPerMinute);
        forgot();
    }
    EXPECT_EQ(server.Outbox().size(), mails + 3);
    EXPECT_EQ(Reset(players, "12345678", "12345678").status, 303);
    EXPECT_EQ(Reset(server.LastCodeFor("ann@example.org"), "87654321", "87654321").status, 400)
        << "a reset ends the others";
    EXPECT_TRUE(LogIn("ann", "12345678").Ok());
}

TEST_F(Accounts, AMovedAddressLeavesTheOldCodesBehind) {
    const Caller ann = Account("ann");
    ann.Send("PATCH", "/users/me", J("{'email':'first@example.org'}"));
    ann.Send("PATCH", "/users/me", J("{'email':'second@example.org'}"));
    // A second change of address replaces the pending one. The code mailed to the first is refused
    // from then on, although it was neither used nor has expired.
    EXPECT_EQ(Verify(server.LastCodeFor("first@example.org")).status, 400);
    EXPECT_TRUE(Verify(server.LastCodeFor("second@example.org")).Ok());
    EXPECT_EQ(ann.Get("/users/me").json["email"], "second@example.org");
}

TEST_F(Accounts, AMailThatCannotBeWrittenFailsItsRequest) {
    // A file where the outbox belongs.
    const std::string outbox = JoinPath(server.DataFolder(), "outbox");
    WriteFileAtomically(outbox, "", FileAccess::OwnerOnly);
    // The outbox is a folder, so with a plain file in its place the mail cannot be written. The
    // request must then leave no account behind, or the same name and address would meet 409
    // below.
    EXPECT_EQ(Register("ann", "ann@example.org").status, 500);
    std::filesystem::remove(outbox);
    EXPECT_EQ(Register("ann", "ann@example.org").status, 201) << "the failed one stored nothing";
}

TEST_F(Accounts, TheOutboxKeepsCountingAfterARestart) {
    server.CreateAccount("ann");
    server.CreateAccount("bob");
    server.Stop();
    server.Start();
    server.CreateAccount("cat");
    const std::vector<Mail> outbox = server.Outbox();
    ASSERT_EQ(outbox.size(), 3u);
    // Mails are numbered files such as outbox/000001.txt. A count that began at 1 again would
    // reuse the first name, and three mails would not remain.
    EXPECT_EQ(outbox.back().to, "cat@example.org");
}

// Turns a current database back into schema 1 by hand and lets the server open it, to show that a
// code mailed before the upgrade can still be used after it.
TEST_F(Accounts, AStoredDatabaseOfTheFormerSchemaKeepsItsCodes) {
    server.CreateAccount("ann");
    nobody.Post("/auth/forgot-password", J("{'email':'ann@example.org'}"));
    server.Stop();
    {
        // As the first version stored them: one code per account and purpose, and no record of mail.
        localserver::Database db(JoinPath(server.DataFolder(), "server.db"), localserver::Durability::None);
        // The steps depend on their order. `SELECT *` copies by position, so old_codes needs as
        // many columns as mailed_codes, in the same sequence, and its primary key admits one row
        // per account and purpose. SQLite refuses to drop a column that an index uses, so the
        // index goes before the columns. The schema number is set last.
        for (const char* step : {
                 R"(CREATE TABLE old_codes (
                        account_id INTEGER NOT NULL REFERENCES accounts ON DELETE CASCADE,
                        purpose TEXT NOT NULL,
                        code_hash TEXT NOT NULL UNIQUE,
                        expires_at INTEGER NOT NULL,
                        PRIMARY KEY (account_id, purpose)))",
                 "INSERT INTO old_codes SELECT * FROM mailed_codes",
                 "DROP TABLE mailed_codes",
                 "ALTER TABLE old_codes RENAME TO mailed_codes",
                 "DROP TABLE mail_sent",
                 "DROP TABLE known_devices",
                 "DROP TABLE sync_versions",
                 "DROP TRIGGER sync_nodes_added",
                 "DROP TRIGGER sync_nodes_changed",
                 "DROP TRIGGER sync_nodes_removed",
                 "DROP TRIGGER sync_settings_added",
                 "DROP TRIGGER sync_settings_changed",
                 "DROP TRIGGER sync_settings_removed",
                 "DROP INDEX accounts_by_name_look",
                 "ALTER TABLE accounts DROP COLUMN name_look",
                 "ALTER TABLE accounts DROP COLUMN library_bytes",
                 "ALTER TABLE accounts DROP COLUMN seen_ops",
                 "DROP TABLE sync_seen_ops",
                 R"(CREATE TABLE sync_seen_ops (account_id INTEGER NOT NULL REFERENCES accounts ON DELETE CASCADE,
                        op_id TEXT NOT NULL, PRIMARY KEY (account_id, op_id)) WITHOUT ROWID)",
                 "PRAGMA user_version = 1",
             }) {
            db.Run(step);
        }
    }
    // The block above has ended, and with it the test's own connection, so the server does not
    // share the file when it starts.
    server.Start();
    EXPECT_EQ(Reset(server.LastCodeFor("ann@example.org"), "12345678", "12345678").status, 303);
    server.Advance(kMsPerMinute);
    EXPECT_TRUE(nobody.Post("/auth/forgot-password", J("{'email':'ann@example.org'}")).Ok());
    EXPECT_TRUE(nobody.Post("/auth/forgot-password", J("{'email':'ann@example.org'}")).Ok());
    // One mail for the new account, one for the first request and one after the restart. The
    // repeated request within the same minute adds none, so sent mail is being recorded again.
    EXPECT_EQ(server.Outbox().size(), 3u);
}

TEST_F(Accounts, RepeatedFailedLoginsBarTheAddressFromThatAccountForAWhile) {
    server.CreateAccount("ann");
    server.CreateAccount("bob");
    const auto logIn = [&](std::string_view address, std::string_view login, std::string_view password) {
        return server
            .SendDirect("POST", "/auth/login", J("{{'login':'{}','password':'{}','device_id':'d'}}", login, password),
                        address)
            .status;
    };
    const std::string right(TestServer::kPassword);
    // Failures by name and by mail address count for the same account: i = 0, 2, 4, 6, 8 use the
    // address and i = 1, 3, 5, 7 the name, nine together. The tenth follows below, after a success
    // from elsewhere.
    for (int i = 0; i < 9; ++i) ASSERT_EQ(logIn("10.0.0.1", i % 2 ? "ann" : "ann@example.org", "wrong"), 401);
    EXPECT_EQ(logIn("10.0.0.2", "ann", right), 200) << "it does not forgive another address";
    EXPECT_EQ(logIn("10.0.0.1", "ann", "wrong"), 401);
    EXPECT_THAT(
        server.SendDirect("POST", "/auth/login", J("{'login':'ann','password':'x','device_id':'d'}"), "10.0.0.1"),
        IsRefused(429, "Too many attempts"));
    EXPECT_EQ(logIn("10.0.0.1", "ann", right), 429);
    EXPECT_EQ(logIn("10.0.0.2", "ann", right), 200);
    // The ten failures belong to ann at this address. They leave bob free, because the address as
    // a whole may fail 50 times.
    EXPECT_EQ(logIn("10.0.0.1", "bob", right), 200);

    // An unknown login is barred alike.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(logIn("10.0.0.1", "nobody", "wrong"), 401);
    EXPECT_EQ(logIn("10.0.0.1", "nobody", "wrong"), 429);

    server.Advance(10 * kMsPerMinute - 1);
    // Attempts refused with 429 do not prolong the bar. It ends exactly ten minutes after the
    // failures, in spite of this attempt one millisecond earlier.
    EXPECT_EQ(logIn("10.0.0.1", "ann", right), 429);
    server.Advance(1);
    EXPECT_EQ(logIn("10.0.0.1", "ann", right), 200);

    // Failures count for ten minutes, and a success forgives its own address.
    for (int i = 0; i < 9; ++i) ASSERT_EQ(logIn("10.0.0.3", "bob", "wrong"), 401);
    server.Advance(10 * kMsPerMinute);
    // If the nine failures from ten minutes ago still counted, the limit of ten would be reached
    // within this loop and 429 would appear.
    for (int i = 0; i < 9; ++i) ASSERT_EQ(logIn("10.0.0.3", "bob", "wrong"), 401);
    EXPECT_EQ(logIn("10.0.0.3", "bob", right), 200);
    // Nine more after a success: had it not cleared the count, there would be 18 and the last
    // login would be barred.
    for (int i = 0; i < 9; ++i) ASSERT_EQ(logIn("10.0.0.3", "bob", "wrong"), 401);
    EXPECT_EQ(logIn("10.0.0.3", "bob", right), 200);
}

TEST_F(Accounts, KnowingThePasswordDoesNotLetOneAddressLogInWithoutEnd) {
    server.CreateAccount("ann");
    const auto logIn = [&](std::string_view address) {
        return server
            .SendDirect("POST", "/auth/login",
                        J("{{'login':'ann','password':'{}','device_id':'d'}}", TestServer::kPassword), address)
            .status;
    };
    // Successful logins have a limit as well: 30 pass and the 31st gets 429 in spite of the right
    // password. Another address is not affected, and ten minutes later the first may log in again.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(logIn("10.0.0.1"), 200);
    EXPECT_EQ(logIn("10.0.0.1"), 429);
    EXPECT_EQ(logIn("10.0.0.2"), 200);
    server.Advance(10 * kMsPerMinute);
    EXPECT_EQ(logIn("10.0.0.1"), 200);
}

/// A school or a carrier's NAT: many players behind one address, some of them failing.
TEST_F(Accounts, ADeviceThatLoggedInBeforeIsNotBarredByOthersBehindItsAddress) {
    server.CreateAccount("ann");
    server.CreateAccount("bob");
    const std::string right(TestServer::kPassword);
    const auto logIn = [&](std::string_view login, std::string_view password, std::string_view deviceToken = {},
                           std::string_view address = "10.0.0.1") {
        Json body = J("{{'login':'{}','password':'{}','device_id':'d'}}", login, password);
        // Without a token the field is left out of the request, which is how a device that has not
        // logged in before appears.
        if (!deviceToken.empty()) body.Set("device_token", deviceToken);
        return server.SendDirect("POST", "/auth/login", body, address);
    };
    // A successful login hands out a token that makes the device known to that account. The tablet
    // gets its token at another address, so that its login further down shows that a token is not
    // tied to the place where it was issued.
    const std::string phone = logIn("ann", right).json["device_token"].Text();
    const std::string bobs = logIn("bob", right).json["device_token"].Text();
    const std::string tablet = logIn("ann", right, {}, "10.0.0.2").json["device_token"].Text();
    ASSERT_EQ(phone.size(), 64u);

    // Others behind the address fail at ann's password, then at names of all kinds.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(logIn("ann", "wrong").status, 401);
    // Ten failures for ann and 40 for other names make 50, so both limits are now reached: the one
    // for ann at this address and the one for the address with any name.
    for (int i = 0; i < 40; ++i) ASSERT_EQ(logIn(fmt::format("nobody{}", i), "wrong").status, 401);
    EXPECT_EQ(logIn("bob", right).status, 429) << "an unknown device is barred";
    EXPECT_EQ(logIn("ann", right, bobs).status, 429) << "another account's device is unknown to this one";
    // The first character is exchanged for one that it surely is not, so the forged token keeps
    // the right length and differs in one place.
    const std::string forged = (phone.front() == 'f' ? "0" : "f") + phone.substr(1);
    EXPECT_EQ(logIn("ann", right, forged).status, 429) << "so is a forged token";
    // The known token takes the login past both limits. The answer brings a new token and the old
    // one is spent. Bob's token still works below, so being tried with ann's account did not use
    // it up.
    const ServerAnswer known = logIn("ann", right, phone);
    ASSERT_EQ(known.status, 200) << known.body;
    const std::string renewed = known.json["device_token"].Text();
    EXPECT_NE(renewed, phone);
    EXPECT_EQ(logIn("ann", right, phone).status, 429) << "a token serves one login";
    EXPECT_EQ(logIn("bob", right, bobs).status, 200);

    // Its own wrong passwords bar it as an address's would, and no other device.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(logIn("ann", "wrong", renewed).status, 401);
    EXPECT_THAT(logIn("ann", right, renewed), IsRefused(429, "Too many attempts"));
    EXPECT_EQ(logIn("ann", right, tablet).status, 200);
    server.Advance(10 * kMsPerMinute);
    EXPECT_EQ(logIn("ann", right, renewed).status, 200);
    EXPECT_EQ(logIn("ann", right).status, 200) << "the address's failures have aged";
}

TEST_F(Accounts, ADeviceIsForgottenWhenThePasswordChanges) {
    const Caller ann = Account("ann");
    const std::string right(TestServer::kPassword);
    const auto logIn = [&](std::string_view password, std::string_view deviceToken) {
        return server.SendDirect(
            "POST", "/auth/login",
            J("{{'login':'ann','password':'{}','device_id':'d','device_token':'{}'}}", password, deviceToken),
            "10.0.0.1");
    };
    ASSERT_TRUE(
        ann.Post("/users/me/password", J("{'current_password':'correct horse','new_password':'87654321'}")).Ok());
    // First bars unknown devices from ann's account at this address. Otherwise the login below
    // would succeed with the right password whether or not its token was still known.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(logIn("wrong", "").status, 401);
    EXPECT_EQ(logIn("87654321", ann.login.deviceToken).status, 429) << "its token went with the old password";
}

TEST_F(Accounts, OneAddressRegistersAFewDozenAccountsADayAtMost) {
    int accepted = 0;
    int name = 0;
    for (int hour = 0; hour < 24; ++hour) {
        ServerAnswer answer;
        // Registers until the server refuses, so `answer` holds the refusal when the loop ends.
        // The check after it makes sure that the limit stopped the loop, and not a name that was
        // already taken.
        while ((answer = Register(fmt::format("user{}", ++name), fmt::format("user{}@example.org", name))).Ok()) {
            ++accepted;
        }
        ASSERT_THAT(answer, IsRefused(429, "Too many requests from your address"));
        server.Advance(kMsPerHour);
    }
    // 50 at once and 50 more over the day, where 20 an hour alone would have let 480 through.
    EXPECT_GE(accepted, 90);
    EXPECT_LE(accepted, 100);
    EXPECT_TRUE(log.Contains("limit \"registrations per address a day\" refused or cut a request from 127.0.0.1"));
}

TEST_F(Accounts, RefusedRegistrationsSayWhyInTheFormTheGameReads) {
    server.CreateAccount("Änne");
    // Case is ignored beyond ASCII too: "änne" collides with "Änne", in names as in addresses.
    EXPECT_THAT(Register("änne", "new@example.org"), IsRefused(409, "Username already taken"));
    EXPECT_THAT(Register("Bob", "änne@example.org"), IsRefused(409, "Email already registered"));
    EXPECT_EQ(Register("Bo", "bob@example.org").json["detail"],
              J("[{'type':'string_too_short','loc':['body','username'],"
                "'msg':'username must have at least 3 characters'}]"));
    EXPECT_THAT(Register("Bob", "bob@example.org", "1234567").body,
                HasSubstr(R"("type":"string_too_short","loc":["body","password"])"));
    EXPECT_EQ(Register("Bob", "bob").status, 422);
    // The doubled backslash reaches the JSON text as an escape, so the server sees a line break
    // inside the address. In a mail header, a line break would begin another header line.
    EXPECT_EQ(Register("Bob", "bob@example.org\\nBcc:x").status, 422);
    // A login accepts a name or an address, so a name in the form of an address could be confused
    // with somebody's address.
    EXPECT_EQ(Register("änne@example.org", "bob@example.org").status, 422);
    // The one mail comes from creating Änne; the refused registrations have sent none.
    EXPECT_EQ(server.Outbox().size(), 1u);

    ASSERT_TRUE(Register("Bob", "typo@example.org").Ok());
    EXPECT_EQ(Register("Bob", "bob@example.org").status, 409);
    // A registration that was not verified holds its name for a limited time. After seven days
    // "Bob" can be registered with another address, while the verified Änne keeps her name.
    server.Advance(7 * kMsPerDay);
    EXPECT_TRUE(Register("Bob", "bob@example.org").Ok());
    EXPECT_EQ(Register("Änne", "new@example.org").status, 409);
}

TEST_F(Accounts, TokensExpireAndRotateButSurviveALostAnswer) {
    Caller ann = Account("ann");
    const std::string first = ann.login.refreshToken;
    // After an hour the access token has expired. The refresh token still works, but not for
    // another device, and an access token cannot stand in for it.
    server.Advance(kMsPerHour);
    EXPECT_EQ(ann.Get("/users/me").status, 401);
    EXPECT_EQ(Refresh(first, "another device").status, 401);
    EXPECT_EQ(Refresh(ann.login.accessToken).status, 401);

    // This answer is dropped, as if it had been lost on the way, so the same token has to work
    // once more. It ends when its successor is used, since that proves that an answer arrived;
    // hence the 401 for `first` below.
    ASSERT_TRUE(Refresh(first).Ok());
    const Json second = Refresh(first).json;
    ann.login.accessToken = second["access_token"].Text();
    EXPECT_EQ(ann.Get("/users/me").json["username"], "ann");
    const Json third = Refresh(second["refresh_token"].Text()).json;
    EXPECT_EQ(Refresh(first).status, 401);

    // Even the newest refresh token, which was not used in between, has ended after 90 days.
    server.Advance(90 * kMsPerDay);
    EXPECT_EQ(Refresh(third["refresh_token"].Text()).status, 401);

    ann = Device("ann", "phone");
    // Logging out with the refresh token ends the access token as well, although its hour is not
    // over.
    nobody.Post("/auth/logout", J("{{'refresh_token':'{}'}}", ann.login.refreshToken));
    EXPECT_EQ(ann.Get("/users/me").status, 401);
    EXPECT_EQ(Refresh(ann.login.refreshToken).status, 401);
}

TEST_F(Accounts, ADisplacedDeviceMayOnlyHandInItsChanges) {
    const Caller phone = Account("ann");
    server.Advance(30 * kMsPerDay);
    const Caller laptop = Device("ann", "laptop");
    const Json lastChange = J("{'since_version':0,'ops':[{'op_id':'1','kind':'add_score','delta':9}]}");

    EXPECT_THAT(phone.Get("/users/me"), IsRefused(401, "SESSION_TAKEN_OVER"));
    EXPECT_THAT(Refresh(phone.login.refreshToken), IsRefused(401, "SESSION_TAKEN_OVER"));
    // A displaced device can still hand in changes, even though its access token is 30 days old
    // and was refused above. The answer consists of these three fields, so it passes on none of
    // the account's data.
    EXPECT_EQ(phone.Post("/users/me/sync", lastChange).json,
              J("{'applied':1,'session_taken_over':true,'since_version':0}"));
    EXPECT_EQ(laptop.Post("/users/me/sync", J("{'since_version':0,'ops':[]}")).json["total_score"], 9);

    // 30 and 60 days make 90 since the phone logged in, and from then on its changes are refused
    // too.
    server.Advance(60 * kMsPerDay);
    EXPECT_EQ(phone.Post("/users/me/sync", lastChange).status, 401);
    // One device at a time holds the session, so the phone's new login displaces the laptop in
    // turn.
    EXPECT_TRUE(Device("ann", "phone").Get("/users/me").Ok());
    EXPECT_THAT(laptop.Get("/users/me"), IsRefused(401, "SESSION_TAKEN_OVER"));
}

TEST_F(Accounts, ANewAddressWaitsForItsCode) {
    server.CreateAccount("bob");
    const Caller ann = Account("ann");
    const auto update = [&](std::string_view name, std::string_view email) {
        return ann.Send("PATCH", "/users/me", J("{{'username':'{}','email':'{}'}}", name, email));
    };
    EXPECT_THAT(update("Bob", "ann@example.org"), IsRefused(409, "Username already taken"));
    // The name is free but the address is not. The request has to fail as a whole, so the new name
    // is not kept either.
    EXPECT_THAT(update("anna", "bob@example.org"), IsRefused(409, "Email already registered"));
    EXPECT_EQ(ann.Get("/users/me").json["username"], "ann") << "a refused request changes nothing";

    // A pending address is not reserved. Somebody else registers it before ann enters her code,
    // which is then refused with 409.
    update("ann", "lost@example.org");
    ASSERT_TRUE(Register("lost", "LOST@example.org").Ok());
    EXPECT_THAT(Verify(server.LastCodeFor("lost@example.org")), IsRefused(409, "Email already registered"));

    const Json pending = update("Anna", "new@example.org").json;
    // Until the code is entered, the old address stays in force and the new one is listed
    // separately.
    EXPECT_EQ(pending["email"], "ann@example.org");
    EXPECT_EQ(pending["pending_email"], "new@example.org");
    ASSERT_TRUE(Verify(server.LastCodeFor("new@example.org")).Ok());

    const Json profile =
        ann.Post("/users/me/accept-terms", J("{'terms_version':'1.0','newsletter_opt_in':false}")).json;
    EXPECT_EQ(profile["username"], "Anna");
    EXPECT_EQ(profile["email"], "new@example.org");
    EXPECT_EQ(profile["pending_email"], "");
    EXPECT_EQ(profile["terms_version"], "1.0");
    // The login moves with the address: the old one is unknown once the new one is verified.
    EXPECT_EQ(LogIn("ann@example.org").status, 401);
}

TEST_F(Accounts, APasswordChangeEndsOnlyTheOtherSessions) {
    server.CreateAccount("ann");
    const Caller laptop = Device("ann", "laptop");
    const Caller phone = Device("ann", "phone");
    const auto change = [&](std::string_view current) {
        return phone.Post("/users/me/password", J("{{'current_password':'{}','new_password':'12345678'}}", current));
    };
    EXPECT_THAT(change("wrong"), IsRefused(400, "Invalid current password"));
    EXPECT_TRUE(change(TestServer::kPassword).Ok());

    EXPECT_TRUE(phone.Get("/users/me").Ok());
    EXPECT_TRUE(Refresh(phone.login.refreshToken).Ok());
    // The laptop was displaced when the phone logged in, so an ordinary request would get 401 in
    // any case. Sync is what a displaced device may still do, and its refusal shows that the
    // session itself has ended.
    EXPECT_EQ(laptop.Post("/users/me/sync", J("{'since_version':0,'ops':[]}")).status, 401);
    EXPECT_EQ(LogIn("ann").status, 401);
    EXPECT_TRUE(LogIn("ann", "12345678").Ok());
}

TEST_F(Accounts, TheMailedLinkResetsThePasswordOnce) {
    const Caller ann = Account("ann");
    EXPECT_TRUE(nobody.Post("/auth/forgot-password", J("{'email':'unknown@example.org'}")).Ok());
    EXPECT_TRUE(nobody.Post("/auth/forgot-password", J("{'email':'ann@example.org'}")).Ok());
    // One mail for the new account and one for the reset. The unknown address got the same answer
    // but no mail, so the answer does not reveal whether an account exists.
    ASSERT_EQ(server.Outbox().size(), 2u);
    const Mail mail = server.Outbox().back();
    const std::string page = "/vintaro/reset-password?code=" + mail.code;
    EXPECT_THAT(mail.text, HasSubstr(server.Url() + page));
    EXPECT_THAT(server.SendText("GET", page).body, HasSubstr("value=\"" + mail.code));

    // Neither this use for the wrong purpose nor the two refused forms below spend the code; it
    // still works in the attempt after them.
    EXPECT_EQ(Verify(mail.code).status, 400) << "a code serves one purpose";
    EXPECT_EQ(Reset(mail.code, "short", "short").status, 400);
    EXPECT_EQ(Reset(mail.code, "new+pass%26word", "different").status, 400);
    // Answered with the way to the page that says it is done, so that reloading that page posts nothing again.
    const ServerAnswer done = Reset(mail.code, "new+pass%26word", "new+pass%26word");
    EXPECT_EQ(done.status, 303);
    EXPECT_THAT(done.head, HasSubstr("\r\nLocation: /vintaro/reset-password/done\r\n"));
    const ServerAnswer donePage = server.SendText("GET", "/vintaro/reset-password/done");
    EXPECT_EQ(donePage.status, 200);
    EXPECT_THAT(donePage.body, HasSubstr("Your password is set"));
    EXPECT_EQ(Reset(mail.code, "12345678", "12345678").status, 400);
    // The reset has also ended the session that ann had from before.
    EXPECT_EQ(ann.Get("/users/me").status, 401);
    EXPECT_TRUE(LogIn("ann", "new pass&word").Ok());

    // The spent link says so at once, and what to do, with no form to fill in for nothing.
    const ServerAnswer spent = server.SendText("GET", page);
    EXPECT_EQ(spent.status, 410);
    EXPECT_THAT(spent.body, HasSubstr("This link no longer works"));
    EXPECT_THAT(spent.body, HasSubstr("Forgot your password?"));
    EXPECT_THAT(spent.body, Not(HasSubstr("name=\"password\"")));
    EXPECT_THAT(server.SendText("GET", "/vintaro/reset-password").body, HasSubstr("name=\"password\""))
        << "the form without a code, for one that the mail gave";
}

TEST_F(Accounts, TheMailSpeaksTheLanguageOfTheRequestThatAsksForIt) {
    Caller french{&server};
    // A region falls back to its language, so "fr-CH" gets French, and English comes second
    // because of its lower weight.
    french.language = "fr-CH, en;q=0.4";
    ASSERT_EQ(
        french.Post("/auth/register", J("{'username':'ann','email':'ann@example.org','password':'12345678'}")).status,
        201);
    Caller russian{&server};
    russian.language = "ru";
    russian.Post("/auth/forgot-password", J("{'email':'ann@example.org'}"));
    // Adds no mail, because a verification mail already went out within this minute. The reset
    // mail above was sent in the same minute, as each kind is counted separately.
    nobody.Post("/auth/resend-verification", J("{'email':'ann@example.org'}"));

    const std::vector<Mail> outbox = server.Outbox();
    ASSERT_EQ(outbox.size(), 2u) << "one of each kind a minute";
    EXPECT_EQ(outbox[0].subject, "Confirme ton adresse e-mail pour Vintaro");
    EXPECT_THAT(outbox[0].text, HasSubstr("Code\u00a0: " + outbox[0].code + "\n"));
    EXPECT_EQ(outbox[1].subject, "Новый пароль для Vintaro");
    EXPECT_THAT(outbox[1].text, HasSubstr(server.Url() + "/vintaro/reset-password?code=" + outbox[1].code));
    EXPECT_TRUE(Verify(outbox[0].code).Ok());
    EXPECT_EQ(Reset(outbox[1].code, "new password", "new password").status, 303);

    // Without this minute no new mail would go out, and the last one would still be the Russian
    // one.
    server.Advance(kMsPerMinute);
    nobody.Post("/auth/forgot-password", J("{'email':'ann@example.org'}"));
    EXPECT_EQ(server.Outbox().back().subject, "Reset your Vintaro password") << "English for a request that names none";
}

TEST_F(Accounts, AResetLinkLastsAnHour) {
    server.CreateAccount("ann");
    nobody.Post("/auth/forgot-password", J("{'email':'ann@example.org'}"));
    const std::string page = "/vintaro/reset-password?code=" + server.LastCodeFor("ann@example.org");
    const std::string german = "Accept-Language: de\r\n";
    // The link works one millisecond before the hour is up and has expired at the hour itself:
    // 200, then 410. The form refuses the code in the same way as the page.
    server.Advance(kMsPerHour - 1);
    EXPECT_EQ(server.SendText("GET", page, {}, german).status, 200);
    server.Advance(1);
    const ServerAnswer expired = server.SendText("GET", page, {}, german);
    EXPECT_EQ(expired.status, 410);
    EXPECT_THAT(expired.body, HasSubstr("Dieser Link gilt nicht mehr"));
    EXPECT_EQ(Reset(server.LastCodeFor("ann@example.org"), "12345678", "12345678").status, 400);
}

TEST_F(Accounts, OnlyTheServersOwnPageMayPostTheResetForm) {
    server.CreateAccount("ann");
    nobody.Post("/auth/forgot-password", J("{'email':'ann@example.org'}"));
    const std::string code = server.LastCodeFor("ann@example.org");
    const std::string own = server.Url();
    const auto post = [&](std::string_view host, std::string_view origin, std::string_view password) {
        // {1} fills both the password and the confirmation, so a refusal cannot come from a
        // difference between the two.
        const std::string form = fmt::format("code={0}&password={1}&confirmation={1}", code, password);
        // The request is written out in full because the test needs Host and Origin to vary
        // independently of the server's own address.
        return server.SendBytes(
            fmt::format("POST /vintaro/reset-password HTTP/1.1\r\nHost: {}\r\n{}Accept-Language: fr\r\nContent-Length: "
                        "{}\r\n\r\n{}",
                        host, origin.empty() ? "" : fmt::format("Origin: {}\r\n", origin), form.size(), form));
    };
    // Cuts the scheme off the server's address, leaving the host and port as a Host header has
    // them.
    const std::string ownHost = own.substr(own.find("//") + 2);
    const struct {
        std::string host;
        std::string origin;
        bool admitted;
    } cases[] = {
        // Browsers too old to name an origin.
        {ownHost, "", true},
        {ownHost, own, true},
        {ownHost, ReplaceAll(own, "http://", "HTTP://"), true},
        // The server as a browser on the network reached it, which is where the browser sent the form.
        {"games.example:8080", "http://games.example:8080", true},
        {ownHost, "https://evil.example", false},
        {ownHost, "null", false},
        {ownHost, "http://127.0.0.1:1", false},
        {ownHost, own + ".evil.example", false},
        {"games.example:8080", "https://games.example:8080", false},
        {"games.example:8080", own + "0", false},
    };
    for (const auto& [host, origin, admitted] : cases) {
        // Too short a password, so that an admitted form is refused for that and the code stays good.
        const ServerAnswer answer = post(host, origin, "short");
        // Both outcomes are errors and the status tells them apart: 400 means that the form got as
        // far as the password check, 403 that its origin was turned away.
        EXPECT_EQ(answer.status, admitted ? 400 : 403) << host << " " << origin;
        EXPECT_THAT(answer.body, HasSubstr(admitted ? "Le mot de passe doit compter" : "Envoyé depuis un autre site"))
            << host << " " << origin;
    }
    EXPECT_EQ(post(ownHost, "https://evil.example", "12345678").status, 403);
    EXPECT_EQ(LogIn("ann", "12345678").status, 401) << "a foreign form changes nothing";
    EXPECT_EQ(post(ownHost, own, "12345678").status, 303);
    EXPECT_TRUE(LogIn("ann", "12345678").Ok());
}

TEST_F(Accounts, AnIntrudersPendingAddressEndsWithTheOldPassword) {
    // The pending address is set from within a session of ann's. The reset goes through her
    // confirmed address and has to drop the pending one; otherwise the code mailed there could
    // still replace her address afterwards.
    Account("ann").Send("PATCH", "/users/me", J("{'email':'intruder@example.org'}"));
    nobody.Post("/auth/forgot-password", J("{'email':'ann@example.org'}"));
    ASSERT_EQ(Reset(server.LastCodeFor("ann@example.org"), "12345678", "12345678").status, 303);

    nobody.Post("/auth/resend-verification", J("{'email':'intruder@example.org'}"));
    EXPECT_EQ(Verify(server.LastCodeFor("intruder@example.org")).status, 400);
    EXPECT_TRUE(LogIn("ann@example.org", "12345678").Ok());
}

TEST_F(Accounts, OnlyTheOwnerCanReadTheDatabaseAndTheMail) {
    using std::filesystem::perms;
    server.CreateAccount("ann");
    // The files are checked while the server runs, because SQLite normally deletes the -wal file
    // when the last connection closes. Comparing for equality also rules out any rights for the
    // group and for others.
    for (const char* file : {"server.db", "server.db-wal", "outbox/000001.txt"}) {
        EXPECT_EQ(std::filesystem::status(JoinPath(server.DataFolder(), file)).permissions(),
                  perms::owner_read | perms::owner_write)
            << file;
    }
}

TEST_F(Accounts, ADeletedAccountLeavesNothingToItsSuccessor) {
    const Caller first = Account("ann");
    const Json firstId = first.Get("/users/me").json["id"];
    // Gives the first account 9 points, which the second one must not inherit.
    first.Post("/users/me/sync", J("{'since_version':0,'ops':[{'op_id':'1','kind':'add_score','delta':9}]}"));
    EXPECT_TRUE(first.Send("DELETE", "/users/me").Ok());
    EXPECT_EQ(LogIn("ann").status, 401);
    server.Advance(kMsPerMinute);

    const Caller second = Account("ann");
    // The name is the same again, but the token of the deleted account must not open the new one.
    EXPECT_EQ(first.Get("/users/me").status, 401);
    EXPECT_NE(second.Get("/users/me").json["id"], firstId);
    EXPECT_EQ(second.Post("/users/me/sync", J("{'since_version':0,'ops':[]}")).json["total_score"], 0);
}

TEST_F(Accounts, NoSecretIsStoredOrLogged) {
    const Caller ann = Account("ann");
    nobody.Post("/auth/forgot-password", J("{'email':'ann@example.org'}"));
    // Stopping closes the database, and with the last connection SQLite moves the write-ahead log
    // into server.db. Read before that, the file might lack the latest rows and the search below
    // would prove little.
    server.Stop();

    const std::string stored = ReadFile(JoinPath(server.DataFolder(), "server.db"));
    // These two checks show that the searches have something to look through: the file holds a
    // password hash, recognisable by the standard Argon2id prefix, and the log mentions the
    // outbox.
    EXPECT_TRUE(Contains(stored, "$argon2id$"));
    EXPECT_TRUE(log.Contains("outbox"));
    // The mailed code is looked for in the database and the log, but not in the outbox, where the
    // mail has to carry it in readable form.
    for (const std::string& secret : {std::string(TestServer::kPassword), ann.login.accessToken, ann.login.refreshToken,
                                      ann.login.deviceToken, server.LastCodeFor("ann@example.org")}) {
        EXPECT_FALSE(Contains(stored, secret)) << secret;
        EXPECT_THAT(Join(log.Lines(), "\n"), Not(HasSubstr(secret)));
    }
}

}  // namespace
}  // namespace vintaro::test
