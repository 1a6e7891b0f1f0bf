/*
 * Checks the rules for the name of a player without an account, and how that player's total score
 * stays in step between game and server. Most score tests register through the game, set a total
 * on the server and relaunch, so that the client has to read the total again. They then compare
 * the game's total with the one the server gives when asked directly.
 */
#include "server/anonymous_player.h"

#include "client_fixture.h"
#include "server/anonymous_user_api.h"
#include "server/anonymous_user_service.h"
#include "server/player_score.h"

namespace vintaro::test {
namespace {

using AnonymousPlayer::ProfileRead;

TEST(ShortName, IsCheckedAsTyped) {
    // An empty second value means valid. Twenty Cyrillic letters take 40 bytes and pass while 21
    // letters a fail, so the limit counts characters. A space at either end is reported as empty,
    // one inside as a wrong character.
    const std::pair<std::string, std::string> cases[]{
        {"Ann", ""},
        {"a_b-c@d.e9", ""},
        {"абвгдежзийклмнопрсту", ""},
        {"", "anonymous_name.error_empty"},
        {" Ann", "anonymous_name.error_empty"},
        {"Ann\u00A0", "anonymous_name.error_empty"},
        {std::string(21, 'a'), "anonymous_name.error_too_long"},
        {"Ann!", "anonymous_name.error_chars"},
        {"A nn", "anonymous_name.error_chars"},
        {"\U00010400", "anonymous_name.error_chars"},
    };
    for (const auto& [name, error] : cases) {
        EXPECT_EQ(AnonymousUserService::FindShortNameError(name).value_or(""), error) << name;
    }
}

class AnonymousScore : public ::testing::Test {
protected:
    /// A new run of a registered player who has that total on the server.
    void StartWithServerTotal(int64_t total) {
        ASSERT_TRUE(game.Await(AnonymousPlayer::RegisterRoutine("Ann")).Success);
        game.Await(AnonymousUserApi::PutScore(AnonymousUserService::InstallationId(), total));
        // The relaunch makes the client forget the total it held, and clearing the requests keeps
        // this set-up out of later counts.
        game.Relaunch();
        game.platform.http.requests.clear();
    }

    int64_t ServerTotal() {
        const std::string path = "/anonymous/me?app=vintaro&installation_id=" + AnonymousUserService::InstallationId();
        return server.Send("GET", path).json["total_score"].AsInt64().value_or(-1);
    }

    void Win(int points) {
        EXPECT_TRUE(PlayerScore::AwardPoints(points));
        game.RunFor(1);
    }

    TestServer server;
    Installation game{server.Url()};
};

TEST_F(AnonymousScore, AWinAfterAnOfflineStartAddsToTheServersTotal) {
    StartWithServerTotal(500);
    EXPECT_FALSE(PlayerScore::AwardPoints(100));

    game.GoOnline();
    // Only accepted wins count: 500 + 7 + 3 = 510, without the 100 that was refused offline.
    PlayerScore::AwardPoints(7);
    Win(3);
    EXPECT_EQ(TotalScore(), 510);
    EXPECT_EQ(ServerTotal(), 510);
    EXPECT_FALSE(Device::Prefs().HasKey("TOTAL_SCORE"));
}

TEST_F(AnonymousScore, NothingIsPushedUntilTheTotalHasBeenRead) {
    StartWithServerTotal(500);
    game.GoOnline();
    // None of these answers tells the total, so each point is kept but not pushed; the later read
    // gives 500 + 3 = 503.
    for (const HttpFate& fate : {HttpFate::Fail(), HttpFate::Answer(404), HttpFate::Answer(200, "<html>")}) {
        game.fates["/anonymous/me?"] = fate;
        Win(1);
    }
    EXPECT_EQ(game.Requests("/score"), 0);
    EXPECT_EQ(AnonymousUserService::ShortName(), "Ann");

    game.fates.clear();
    game.Await(UserPrefsSyncService::ReconnectRoutine());
    EXPECT_EQ(TotalScore(), 503);
    EXPECT_EQ(ServerTotal(), 503);
}

TEST_F(AnonymousScore, AnOlderStoredTotalStaysUntilTheServerHasIt) {
    Device::Prefs().SetString("TOTAL_SCORE", "500");
    // The failed push must not fail the registration, and the stored 500 is kept for the next run.
    game.fates["/score"] = HttpFate::Fail();
    EXPECT_TRUE(game.Await(AnonymousPlayer::RegisterRoutine("Ann")).Success);
    EXPECT_EQ(TotalScore(), 500);
    EXPECT_EQ(Device::Prefs().GetString("TOTAL_SCORE"), "500");

    game.fates.clear();
    game.Relaunch();
    EXPECT_EQ(game.Await(AnonymousPlayer::RefreshProfileRoutine()), ProfileRead::Read);
    EXPECT_EQ(TotalScore(), 500);
    EXPECT_EQ(ServerTotal(), 500);
    EXPECT_FALSE(Device::Prefs().HasKey("TOTAL_SCORE"));
}

TEST_F(AnonymousScore, ALowerOrUnreadableStoredTotalIsDroppedUnsent) {
    StartWithServerTotal(300);
    for (const std::string stored : {"100", "many"}) {
        Device::Prefs().SetString("TOTAL_SCORE", stored);
        game.Relaunch();
        game.Await(AnonymousPlayer::RefreshProfileRoutine());
        EXPECT_EQ(TotalScore(), 300);
        EXPECT_FALSE(Device::Prefs().HasKey("TOTAL_SCORE"));
    }
    EXPECT_EQ(game.Requests("/score"), 0);
}

TEST_F(AnonymousScore, AnUnknownPlayerIsReportedAsPurged) {
    AnonymousUserService::ApplyRegistration("Ann", "Ann#0001");
    EXPECT_EQ(game.Await(AnonymousPlayer::RefreshProfileRoutine()), ProfileRead::Purged);
}

TEST_F(AnonymousScore, AnAnswerAfterALoginLeavesTheAccountsTotalAlone) {
    StartWithServerTotal(500);
    server.CreateAccount("ann");
    game.fates["/anonymous/me?"] = HttpFate::Forward().After(5);
    // Started, not awaited, so the login happens while the answer is held for 5 s; the anonymous
    // player's 500 must then not reach the account.
    AuthRuntime::RoutineHost().Start(AnonymousPlayer::RefreshProfileRoutine());
    game.LogIn("ann");
    game.RunFor(6);
    EXPECT_EQ(TotalScore(), 0);
}

}  // namespace
}  // namespace vintaro::test
