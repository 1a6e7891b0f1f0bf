// What a restart makes of the stored session, against the bundled server.
#include "base/files.h"
#include "client_fixture.h"
#include "server/sync/user_sync_session.h"
#include "server/sync/user_sync_store.h"

namespace vintaro::test {
namespace {

// Each test begins with an installation that has already logged in as ann and synced once, against
// a real server that the fixture starts. The tests then stop the server, script its answers or
// tamper with what is stored, and drive the game through a relaunch or a reconnect. What they
// compare afterwards is the state that outlives a restart: the stored token and profile, the queue
// of unsent operations, the library and the account's folder on the disk. Session and library are
// process-wide, so the free functions read the same state that the fixture's game changes.
class SessionRestore : public ::testing::Test {
protected:
    SessionRestore() {
        server.CreateAccount("ann");
        game.LogIn("ann");
    }

    // Must stand before the game, whose initializer asks it for its address. Destruction runs the
    // other way round, so the game ends while the server still exists.
    TestServer server;
    Installation game{server.Url()};
};

TEST_F(SessionRestore, SignsInAgainAndSendsWhatWasLeft) {
    SaveFile("game", "1");
    game.Relaunch();
    EXPECT_EQ(Session().CurrentUser().value().username, "ann");
    EXPECT_FALSE(Session().IsOfflineSession());
    EXPECT_EQ(UserSyncService::PendingCount(), 0);
    EXPECT_EQ(Library().Load("game"), "1");

    // Read after the relaunch, so the tokens looked for are the ones that the session holds now.
    const std::string prefs = ReadFile(JoinPath(game.platform.DataFolder(), "prefs.json"));
    for (const std::string& token : {Session().AccessToken(), Session().RefreshToken()}) {
        EXPECT_FALSE(Contains(prefs, token));
        EXPECT_FALSE(game.log.Contains(token));
    }
}

TEST_F(SessionRestore, GoesOnOfflineUntilTheReconnect) {
    server.Stop();
    game.Relaunch();
    EXPECT_TRUE(Session().IsOfflineSession());
    SaveFile("game", "offline");

    server.Start();
    // Emptied so that the count below covers the second relaunch and the sync after it, not the
    // login or the first relaunch.
    game.platform.http.requests.clear();
    game.Relaunch();
    // The server runs again, yet a relaunch alone does not end an offline session: the sync
    // returns false without sending a request, and the text saved offline stays.
    EXPECT_FALSE(game.Sync());
    EXPECT_EQ(game.Requests(""), 0);
    EXPECT_EQ(Library().Load("game"), "offline");

    // A 503 says nothing about the token, so the session must stay offline and wait for another
    // reconnect. The 401 in the next test ends it instead.
    game.fates["/auth/refresh"] = HttpFate::Answer(503, R"({"detail":"Server busy"})");
    game.Await(UserPrefsSyncService::ReconnectRoutine());
    EXPECT_TRUE(Session().IsOfflineSession());

    game.fates.clear();
    game.Await(UserPrefsSyncService::ReconnectRoutine());
    EXPECT_FALSE(Session().IsOfflineSession());
    EXPECT_EQ(UserSyncService::PendingCount(), 0);
}

// As a server put back from a copy older than the login does. The offline session stayed, and its saves waited, for
// good.
TEST_F(SessionRestore, AnOfflineSessionWhoseTokenTheServerNoLongerKnowsEndsWithWordAndKeepsItsChanges) {
    server.Stop();
    game.Relaunch();
    ASSERT_TRUE(Session().IsOfflineSession());
    SaveFile("game", "offline");
    server.Start();
    int expiries = 0;
    Session().Expired.Listen([&] { ++expiries; });

    // The fate answers in place of the running server, which still has the account. Clearing the
    // fates is therefore enough for the login below to succeed.
    game.fates["/auth/refresh"] = HttpFate::Answer(401, R"({"detail":"Invalid refresh token"})");
    game.Await(UserPrefsSyncService::ReconnectRoutine());
    EXPECT_FALSE(Session().IsLoggedIn());
    EXPECT_FALSE(Session().IsOfflineSession());
    EXPECT_EQ(expiries, 1);

    game.fates.clear();
    // LogIn opens sync and runs it once, so an empty queue afterwards means that the change made
    // offline outlived the expiry and was sent.
    game.LogIn("ann");
    EXPECT_EQ(UserSyncService::PendingCount(), 0);
    EXPECT_EQ(Library().Load("game"), "offline");
}

TEST_F(SessionRestore, ARejectedTokenSignsOut) {
    // Written behind the session's back: the relaunch has to take its token from the secure
    // storage, not from what the session held before.
    game.platform.secrets.Write("AUTH_REFRESH_TOKEN", "forged");
    game.Relaunch();
    EXPECT_FALSE(Session().IsLoggedIn());
    EXPECT_EQ(game.StoredRefreshToken(), std::nullopt);
    EXPECT_FALSE(Device::Prefs().HasKey("AUTH_LOCAL_PROFILE"));
}

TEST_F(SessionRestore, ADisplacedDeviceStillDeliversItsLastChanges) {
    // Save alone does not call SaveUserGames; the SaveFile below does so once for the whole lot.
    // That makes 3 × MaxOpsPerRequest + 1 files, so the queue needs at least four requests.
    for (int file = 0; file < 3 * UserSyncService::MaxOpsPerRequest; ++file) Library().Save(std::to_string(file), "x");
    SaveFile("last", "words");
    // Worked out while the session still has a user, because the takeover closes the session
    // before the folder is checked.
    const std::string folder = UserSyncStore(Session().CurrentUser().value().id, "vintaro").Folder();
    const TestLogin other = server.LogIn("ann", "other-device");

    game.Relaunch();
    EXPECT_EQ(game.takeovers, 1);
    game.Await(UserSyncService::CloseAfterTakeoverRoutine());

    // Version 0 and an empty list of operations make this a plain read of the account, done as the
    // device that took over.
    const Json request = Json::Object({{"device_id", "other-device"}, {"since_version", 0}, {"ops", Json::Array()}});
    EXPECT_TRUE(Contains(server.Send("POST", "/users/me/sync?app=vintaro", request, other.accessToken).body, "words"));
    EXPECT_FALSE(FileExists(folder));
}

TEST_F(SessionRestore, ATakeoverKeepsWhatCouldNotBeSent) {
    SaveFile("last", "words");
    game.fates["/sync"] = HttpFate::Fail();
    game.Await(UserSyncService::CloseAfterTakeoverRoutine());
    // Opening again reads the queue back from the disk, which shows that the failed sync did not
    // cost the change.
    UserSyncService::OpenForCurrentUser();
    EXPECT_EQ(UserSyncService::PendingCount(), 1);
}

// Only a sync tells a displaced device whether the server still holds what it confirmed, which a restore from an
// older copy may have lost: without one, the account's files stay for the next login, queue or no queue.
TEST_F(SessionRestore, ATakeoverWhoseSyncFailsKeepsTheAccountsFilesWithNothingQueued) {
    SaveFile("sent", "1");
    ASSERT_TRUE(game.Sync());
    ASSERT_EQ(UserSyncService::PendingCount(), 0);
    const std::string folder = UserSyncSession::Current()->Store().Folder();
    game.fates["/sync"] = HttpFate::Fail();
    game.Await(UserSyncService::CloseAfterTakeoverRoutine());
    EXPECT_TRUE(FileExists(JoinPath(folder, "cache.json")));

    game.fates.clear();
    game.LogIn("ann");
    // Displaces this device once more, now with a server that answers. The closing sync can
    // succeed this time, and the folder goes.
    server.LogIn("ann", "other-device");
    game.Await(UserSyncService::CloseAfterTakeoverRoutine());
    EXPECT_FALSE(FileExists(folder)) << "once the server has told that it holds the account's history";
}

TEST_F(SessionRestore, TheTimeLimitStopsASlowSyncWithoutBlockingTheNext) {
    SaveFile("game", "1");
    // The late refresh uses up part of the time limit and the stalled sync never answers, so the
    // restore can end by its limit alone.
    game.fates = {{"/auth/refresh", HttpFate::Forward().After(25)}, {"/sync", HttpFate::Stall()}};
    game.Relaunch();
    EXPECT_TRUE(game.log.Contains("silent restore timed out"));
    EXPECT_EQ(game.platform.http.InFlight(), 0U);

    game.fates.clear();
    EXPECT_TRUE(game.Sync());
    EXPECT_EQ(UserSyncService::PendingCount(), 0);
}

TEST_F(SessionRestore, ATokenLeftInThePreferencesMovesToTheSecureStorage) {
    Device::Prefs().SetString("AUTH_REFRESH_TOKEN", Session().RefreshToken());
    game.platform.secrets.Erase("AUTH_REFRESH_TOKEN");
    game.Relaunch();
    // Compared with the token that the session holds after the relaunch rather than the one
    // written above, so the check also holds when the refresh hands out a new one.
    EXPECT_EQ(game.StoredRefreshToken(), Session().RefreshToken());
    EXPECT_NE(Session().AccessToken(), "");
    EXPECT_FALSE(Device::Prefs().HasKey("AUTH_REFRESH_TOKEN"));
}

TEST_F(SessionRestore, APasswordLeftByAnOlderVersionIsUsedOnceAndDeleted) {
    for (const std::string_view password : {TestServer::kPassword, std::string_view("wrong")}) {
        // Without this a session from the login, or from the first round, could be restored by its
        // token, and the password would not be put to the test.
        Session().Clear();
        Device::Prefs().SetString("AUTH_SAVED_LOGIN", "ann");
        Device::Prefs().SetString("AUTH_SAVED_PASSWORD", std::string(password));
        game.Relaunch();
        EXPECT_EQ(Session().IsLoggedIn(), password == TestServer::kPassword);
        EXPECT_EQ(StayLoggedInStorage::IsEnabled(), password == TestServer::kPassword);
        EXPECT_FALSE(Device::Prefs().HasKey("AUTH_SAVED_PASSWORD"));
    }
}

// Half a login can never be sent, nor one whose player has since chosen not to stay: nothing keeps it on the device.
TEST_F(SessionRestore, AnOlderVersionsPasswordThatCannotBeSentIsDeletedUnsent) {
    struct Left {
        int stays;
        std::string login;
        std::string password;
    };
    // The third login is complete and its password right, so the 0 in STAY_LOGGED_IN is the one
    // thing that holds it back.
    const Left cases[]{{1, "", "secret"}, {1, "ann", ""}, {0, "ann", std::string(TestServer::kPassword)}};
    for (const Left& left : cases) {
        SCOPED_TRACE(left.login + "/" + left.password);
        Session().Clear();
        Device::Prefs().SetInt("STAY_LOGGED_IN", left.stays);
        Device::Prefs().SetString("AUTH_SAVED_LOGIN", left.login);
        Device::Prefs().SetString("AUTH_SAVED_PASSWORD", left.password);
        // Counted beforehand because the fixture's own login is already on record.
        const int logins = game.Requests("/auth/login");
        game.Relaunch();
        EXPECT_EQ(game.Requests("/auth/login"), logins);
        EXPECT_FALSE(Device::Prefs().HasKey("AUTH_SAVED_LOGIN"));
        EXPECT_FALSE(Device::Prefs().HasKey("AUTH_SAVED_PASSWORD"));
    }
}

}  // namespace
}  // namespace vintaro::test
