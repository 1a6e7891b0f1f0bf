// From the first frame to the first game, with a server that is there, gone or broken.
#include <gtest/gtest.h>

#include "base/files.h"
#include "exchange/game_share_codec.h"
#include "localization/hex_localization.h"
#include "platform/preferences.h"
#include "scene/toggle.h"
#include "server/agreement_services.h"
#include "server/anonymous_user_service.h"
#include "server/auth_session.h"
#include "server/halden_connectivity_service.h"
#include "server/sync/user_sync_service.h"
#include "settings/user_conf.h"
#include "support/blocked_writes.h"
#include "support/game_driver.h"
#include "support/game_tutorial.h"
#include "support/library_driver.h"
#include "tutorial/tutorial_service.h"
#include "tutorial/tutorial_session_controller.h"

namespace vintaro::test {
namespace {

/// A script under which all other requests reach the server.
std::function<HttpFate(const HttpRequest&)> Only(std::string_view path, const HttpFate& fate) {
    // The script keeps the view and not a copy of the text, so path has to outlive it; the callers
    // pass literals. The path may stand anywhere in the URL: with "/tutorials/", each request
    // whose URL contains that gets the fate, and a registration passes through.
    return [path, fate](const HttpRequest& request) {
        return request.url.find(path) == std::string::npos ? HttpFate::Forward() : fate;
    };
}

bool IsInTutorial(const GameDriver& game) {
    return game.Dispatcher().TutorialSession().IsActive();
}

// Ends with the tutorial active and not completed. A failed assertion leaves only this helper, so
// the calling test would run on without a tutorial.
void StartFirstTutorial(GameDriver& game) {
    game.PassFirstRunScreens();
    ASSERT_TRUE(game.RunUntil([&] { return IsInTutorial(game); }));
    game.RunFor(1);
}

// Leaves the agreement open, neither accepted nor declined, so that the caller picks the way on:
// agree, log in or cancel.
void StartUpToTheAgreement(GameDriver& game) {
    game.Start();
    game.WaitUntilShown("Lang_English");
    game.Tap("Lang_English");
}

/// From the agreement of a first start, so that the installation never gets an anonymous name.
void StartByLoggingIn(GameDriver& game) {
    game.server->CreateAccount("ann");
    StartUpToTheAgreement(game);
    game.Tap("DeviceAgreementPanel/auth_login");
    game.Enter("auth_field_login", "ann");
    game.Enter("auth_field_password", TestServer::kPassword);
    // A tap flips the toggle, so it is tapped only when it is off. The login has to outlast the
    // run, as callers quit or restart and expect the account to be there.
    if (Toggle& stay = game.Get<Toggle>("StayLoggedInToggle"); !stay.IsOn()) game.Tap(stay);
    game.Tap("LoginForm/auth_login");
    game.WaitForBoard();
}

// Saves after the change, so the game is there after a restart. For an account whose server is
// gone it also leaves something pending to sync.
void StoreInLibrary(std::string_view name) {
    PutInLibrary(name, ChainGame().ToJson());
    UserConf::Instance().SaveUserGames();
}

// Puts the question to the server object itself, so the figure is the server's own and not what
// the game believes. An answer without a whole number gives -1, which no real score of 0 can be
// mistaken for.
int64_t ScoreOnServer(const GameDriver& game) {
    const std::string path = "/anonymous/me?app=vintaro&installation_id=" + AnonymousUserService::InstallationId();
    return game.server->Send("GET", path).json["total_score"].AsInt64().value_or(-1);
}

TEST(FirstStart, LeadsThroughTheLessonToAGameWhosePointsOutlastARestart) {
    GameDriver game;
    game.Start();
    // Still behind the curtain: the language selection must not show through before it has gone.
    game.RunFor(2.4);
    EXPECT_TRUE(game.IsShown("BrandCurtainOverlay"));
    EXPECT_FALSE(game.IsShown("LanguageSelectionRoot"));
    game.PassFirstRunScreens("Deutsch");
    game.RunFor(1);
    ASSERT_TRUE(IsInTutorial(game));
    PlayFirstLesson(game);
    game.StartPlaying();
    EXPECT_EQ(game.Logic().CurrentGame().LogicKind(), GameLogicKind::Tet);
    game.Solve();
    game.RunFor(1);
    const int64_t score = game.Settings().TotalScore;
    ASSERT_GT(score, 0);

    game.Restart();
    EXPECT_EQ(game.Dispatcher().GameMode(), GameModeType::Vozerirov);
    EXPECT_EQ(game.Settings().TotalScore, score);
    EXPECT_EQ(HexLocalization::CurrentLanguageCode(), "de");
    // One registration serves both runs; the restart goes on with the name that the first run was
    // given.
    EXPECT_EQ(game.platform.http.CountRequests("/anonymous/register"), 1);

    game.TapUpperMenu("MenuButton");
    game.Tap("B_Tutorial");
    EXPECT_TRUE(IsInTutorial(game));
}

// The login of a first start goes on to the game by itself only when it has nothing more to tell.
TEST(FirstStart, ALoginThatCannotBeStoredIsToldBeforeTheGame) {
    GameDriver game;
    game.server->CreateAccount("ann");
    // Holds until the end of the test, so the login succeeds at the server and only storing it
    // fails. Declared after the game, it is lifted before the game is torn down.
    const BlockedWrites blocked(game.platform.folder.PathOf("secrets.json"));
    StartUpToTheAgreement(game);
    game.Tap("DeviceAgreementPanel/auth_login");
    game.Enter("auth_field_login", "ann");
    game.Enter("auth_field_password", TestServer::kPassword);
    if (Toggle& stay = game.Get<Toggle>("StayLoggedInToggle"); !stay.IsOn()) game.Tap(stay);
    game.Tap("LoginForm/auth_login");
    ASSERT_TRUE(game.RunUntil([] { return AuthSession::Instance().IsUnstored(); }));
    game.RunFor(1);
    EXPECT_EQ(game.TextOf("LoginProfileController/Status"), HexLocalization::Get("auth.status_logged_in_unstored"));
    EXPECT_TRUE(game.IsShown("ProfileUnstored"));
    EXPECT_NE(game.Dispatcher().MainState(), MainStateType::InGame);

    // Leaving the profile is what lets the start go on. The agreement then counts as accepted
    // although its own button was never tapped: logging in from its panel is enough.
    game.PressKey(Key::Escape);
    game.WaitForBoard();
    EXPECT_FALSE(DeviceAgreementService::NeedsAcceptance());
    EXPECT_EQ(AuthSession::Instance().CurrentUser().value().username, "ann");
}

TEST(FirstStart, TheAgreementComesBackAfterACancelledLoginAndDecliningItQuits) {
    GameDriver game;
    StartUpToTheAgreement(game);
    game.Tap("DeviceAgreementPanel/auth_login");
    // Backs out of the login only. The agreement must be within reach again, or the next tap finds
    // nothing to press.
    game.PressKey(Key::Escape);
    game.Tap("DeviceAgreementPanel/agreement_cancel");
    game.RunFor(1.5);
    EXPECT_TRUE(game.platform.quitRequested);
    EXPECT_TRUE(DeviceAgreementService::NeedsAcceptance());
    EXPECT_FALSE(game.IsShown("AnonymousNameRoot"));
}

TEST(FirstStart, ANewPlayerWaitsForTheServerCanLeaveAndGoesOnByRetry) {
    GameDriver game;
    // Gone before the first frame, so the installation has no name yet and cannot get one.
    game.server->Stop();
    StartUpToTheAgreement(game);
    game.Tap("device_agreement_agree");
    game.WaitUntilShown("RetryOnline");
    game.Quit();

    game.Start();
    // No taps are needed on the way here: the language and the agreement were kept from the run
    // that was quit.
    game.WaitUntilShown("RetryOnline");
    // The server is still gone, so this try must fail and leave the button in place for the next
    // one.
    game.Tap("RetryOnline");
    game.RunFor(5);
    game.server->Start();
    game.Tap("RetryOnline");
    // Kept short, so that going on is the work of the tap and not of a later probe that the wait
    // makes by itself.
    game.RunFor(0.2);
    EXPECT_TRUE(game.IsShown("AnonymousNameRoot"));
    game.GiveName();
    EXPECT_TRUE(game.RunUntil([&] { return IsInTutorial(game); }));
}

TEST(FirstStart, ANewPlayerWhoWaitsForTheServerGoesOnByItselfOnceItAnswers) {
    GameDriver game;
    game.server->Stop();
    StartUpToTheAgreement(game);
    game.Tap("device_agreement_agree");
    game.WaitUntilShown("RetryOnline");
    // A whole interval passes without a server, so the wait has to survive a probe that gets no
    // answer.
    game.RunFor(HaldenConnectivityService::WaitingProbeIntervalSeconds);

    game.server->Start();
    // Nothing is tapped. The next probe may be nearly one interval away, and the second interval
    // leaves room for its answer.
    EXPECT_TRUE(game.RunUntil([&] { return game.IsShown("AnonymousNameRoot"); },
                              2 * HaldenConnectivityService::WaitingProbeIntervalSeconds));
}

/// The error under the name, of one line or two, leaves Confirm where the player pressed it, so a second tap there
/// presses it again.
TEST(FirstStart, ARefusedNameMovesNoControlUnderThePlayersFinger) {
    struct Case {
        const char* name;
        const char* error;
    };
    // The first two names are refused without asking the server: a leading space counts as empty,
    // and the exclamation mark is not allowed. The third is valid and fails only because the
    // server is stopped.
    const Case cases[]{
        {" Ann", "anonymous_name.error_empty"},
        {"Ann!", "anonymous_name.error_chars"},
        {"Ann", "anonymous_name.error_register"},
    };
    // Language and width together decide whether an error takes one line or two, so each language
    // is tried both wide and narrow.
    for (const auto& [size, language] : {std::pair{kLandscape, "English"}, std::pair{kPortrait, "English"},
                                         std::pair{kLandscape, "Deutsch"}, std::pair{kPortrait, "Deutsch"}}) {
        SCOPED_TRACE(std::string(language) + " at " + std::to_string(size.width));
        GameDriver game;
        game.Start();
        game.WaitUntilShown(std::string("Lang_") + language);
        game.Tap(std::string("Lang_") + language);
        game.Resize(size);
        game.Tap("device_agreement_agree");
        game.WaitUntilShown("AnonymousNameRoot");
        // Stopped only now, because a new player does not get as far as the name without a server.
        game.server->Stop();
        // Taken once, before any error shows. The later taps go to this point and not to the
        // button by name, so a button that had moved would be missed.
        const Vec2 point = game.PointOn("ConfirmAnonymousName");
        const SceneObject* confirm = game.HitAt(point);
        const auto place = [&] { return game.Find("ConfirmAnonymousName").Rect().ScreenBounds().Center().y; };
        const float pressed = place();
        for (const Case& test : cases) {
            SCOPED_TRACE(test.name);
            game.Enter("AnonymousNameInput", test.name);
            // Checked before the tap too, since typing a new name may change the error left by the
            // case before.
            EXPECT_EQ(place(), pressed);
            game.TapAt(point);
            game.RunFor(1);
            ASSERT_EQ(game.TextOf("AnonymousNameRoot/Error"), HexLocalization::Get(test.error));
            EXPECT_EQ(place(), pressed);
            EXPECT_EQ(game.HitAt(point), confirm);
        }
        game.server->Start();
        // The field still holds "Ann" from the last case, so the same tap that was refused now
        // registers the name and closes the screen.
        game.TapAt(point);
        EXPECT_TRUE(game.RunUntil([&] { return !game.IsShown("AnonymousNameRoot"); }));
    }
}

TEST(FirstStart, AWebPlayerWithoutSoundWaitsForAClick) {
    GameDriver game;
    game.platform.isWebPlayer = true;
    // Set before the start, so that the splash finds the sound not running and waits for a click
    // instead of passing by itself.
    game.platform.audio.running = false;
    game.Start();
    game.RunFor(5);
    game.Tap(game.FindText(HexLocalization::Get("splash.start_game")));
    game.RunFor(1.7);
    EXPECT_TRUE(game.CanReach("Lang_English"));
}

TEST(FirstTutorial, OneThatCannotBeLoadedGivesWayToAGameForGood) {
    GameDriver game;
    // Only the lessons are missing. The name can still be registered, so the start gets as far as
    // the tutorial.
    game.platform.http.script = Only("/tutorials/", HttpFate::Answer(404));
    StartFirstTutorial(game);
    game.Tap("TutorialUnavailable/Ok");
    game.StartPlaying();
    EXPECT_EQ(game.Dispatcher().GameMode(), GameModeType::Vozerirov);
    // Counts as completed although no lesson was played, so the next start does not offer it
    // again.
    EXPECT_TRUE(TutorialService::IsCompleted());
}

TEST(FirstTutorial, StartedAgainItIsNotCoveredByAGeneratedGame) {
    GameDriver game;
    StartFirstTutorial(game);
    game.TapUpperMenu("MenuButton");
    game.Tap("B_Tutorial");
    game.RunFor(1);
    EXPECT_TRUE(IsInTutorial(game));
    EXPECT_FALSE(TutorialService::IsCompleted());
    // One load for the tutorial of the start and one for the menu's.
    EXPECT_EQ(game.platform.http.CountRequests("/tutorials/"), 2);
}

TEST(FirstTutorial, AGameLoadedDuringItStaysOnTheBoard) {
    GameDriver game;
    StartFirstTutorial(game);
    StoreInLibrary("Vintaro/mine");
    game.TapUpperMenu("GameManagerButton");
    DragOnto(game, "TreeRow_mine", "FieldZone");
    game.Tap("ContextBox/Ok");
    game.RunFor(1);
    // The startup has to finish without putting a generated game over the one just loaded.
    EXPECT_TRUE(game.Dispatcher().IsStartupComplete());
    EXPECT_EQ(game.Logic().CurrentGame().s, ChainGame().s);
}

TEST(Startup, ARegisteredPlayerPlaysWhateverTheServerDoesAndLosesNoPoints) {
    // No answer, an answer that stalls, a page instead of JSON, JSON cut short, JSON of the wrong
    // type, and an error whose 100,000 open brackets would nest a recursive parser just as deep.
    const std::vector<HttpFate> fates{
        HttpFate::Fail(),
        HttpFate::Stall(),
        HttpFate::Answer(200, "<html>Welcome to the hotel network</html>"),
        HttpFate::Answer(200, R"({"short_name":"Ad)"),
        HttpFate::Answer(200, "[]"),
        HttpFate::Answer(500, std::string(100000, '[')),
    };
    // One installation goes through all the fates in turn, so harm done by one would also show in
    // the rounds after it.
    GameDriver game = GameDriver::Playing();
    for (const HttpFate& fate : fates) {
        const int64_t before = ScoreOnServer(game);
        // Refers to the loop's fate without copying it, which holds because the script is taken
        // away again within the same round.
        game.platform.http.script = [&](const HttpRequest&) { return fate; };
        game.Restart();
        EXPECT_EQ(AnonymousUserService::ShortName(), GameDriver::kPlayerName);
        game.Solve();
        EXPECT_TRUE(game.IsWon());
        // Nothing while the server counts as unreachable.
        const int64_t earned = game.Settings().TotalScore;

        game.platform.http.script = nullptr;
        game.StartGame(NewGameRequest{});
        game.RunUntil(HaldenConnectivityService::IsOnline);
        game.Solve();
        // The score travels in a request of its own, so it is read from the server only after
        // nothing is under way.
        game.RunUntil([&] { return game.platform.http.InFlight() == 0; });
        game.RunFor(1);
        // With nothing earned offline, the score must still have grown by the win made after the
        // server came back.
        EXPECT_GT(ScoreOnServer(game), before + earned);
    }
}

TEST(Startup, APlayerWhomTheServerHasForgottenIsAskedForANameAgain) {
    GameDriver game = GameDriver::Playing();
    game.Quit();
    // A new server knows no players, while the installation still holds the name it registered
    // with the old one.
    game.server = std::make_shared<TestServer>();
    game.Start();
    game.GiveName("Grace");
    game.StartPlaying();
    EXPECT_EQ(AnonymousUserService::ShortName(), "Grace");
}

TEST(Startup, AnOlderStoredScoreIsKeptUntilTheServerHasIt) {
    GameDriver game = GameDriver::Playing();
    Device::Prefs().SetString(UserConf::TOTAL_SCORE_KEY, "500");
    // All else gets through, so the player is online and only handing over the score fails.
    game.platform.http.script = Only("/me/score", HttpFate::Fail());
    game.Restart();
    EXPECT_EQ(game.Settings().TotalScore, 500);

    game.platform.http.script = nullptr;
    game.Restart();
    game.RunFor(1);
    // Exactly 500 after two starts: the failed try must not make it count twice. Only now may the
    // stored copy go.
    EXPECT_EQ(ScoreOnServer(game), 500);
    EXPECT_FALSE(Device::Prefs().HasKey(UserConf::TOTAL_SCORE_KEY));
}

TEST(Startup, DamagedSettingsCostNeitherScoreNorLibrary) {
    GameDriver game = GameDriver::Playing();
    StoreInLibrary("Vintaro/mine");
    Device::Prefs().SetString(UserConf::TOTAL_SCORE_KEY, "500");
    Device::Prefs().SetString(UserConf::GAME_SETTINGS_KEY, R"({"Min)");
    // Without a server the 500 can come only from the preferences, next to settings that break off
    // in mid-JSON.
    game.server->Stop();
    game.Restart();
    EXPECT_EQ(game.Settings().TotalScore, 500);
    EXPECT_EQ(LibraryFiles(), std::vector<std::string>{"Vintaro/mine"});
}

TEST(Startup, AnAccountThatStartedOfflineOnceSyncsAtTheNextStart) {
    GameDriver game;
    StartByLoggingIn(game);
    game.server->Stop();
    game.Restart();
    ASSERT_TRUE(AuthSession::Instance().IsOfflineSession());
    StoreInLibrary("offline");
    ASSERT_GT(UserSyncService::PendingCount(), 0);

    // Quits before the server returns, so the pending game is sent by the next start and not by
    // the run that stored it.
    game.Quit();
    game.server->Start();
    game.StartPlaying();
    game.RunFor(1);
    EXPECT_FALSE(AuthSession::Instance().IsOfflineSession());
    EXPECT_EQ(UserSyncService::PendingCount(), 0);
}

TEST(Startup, ATakeOverFoundAtAnyPointOfItAsksForANameAndRunsOnce) {
    // The sign-out comes behind the curtain, during the wait for the probe, or after the first game has begun.
    for (const double delay : {0.0, 3.5, 8.0}) {
        SCOPED_TRACE(delay);
        GameDriver game;
        StartByLoggingIn(game);
        TutorialService::MarkCompleted();
        // Stopped before the library changes, so "unsent" is still waiting when the game quits and
        // the next start has something to sync.
        game.server->Stop();
        StoreInLibrary("unsent");
        game.Quit();
        game.server->Start();
        // The login on another device takes the session over, which this installation learns only
        // from the answer to its sync.
        game.server->LogIn("ann", "other-device");
        game.platform.http.script = [delay](const HttpRequest& request) {
            if (request.url.find("/health") != std::string::npos) return HttpFate::Forward().After(2);
            // The delay of the sync answer sets the moment of the sign-out, while the probe takes
            // 2 s in all three rounds.
            return HttpFate::Forward().After(request.url.find("/sync") == std::string::npos ? 0 : delay);
        };
        game.log.Clear();
        game.Start();
        game.WaitUntilShown("AnonymousNameRoot");
        game.RunFor(5);
        const int gamesBefore = game.log.Count("state:NewGame");
        // Only the delay of 8 s lets a first game begin before the sign-out; with 0 and 3.5 s the
        // name is asked for first. The log was cleared before the start, so earlier games do not
        // count.
        EXPECT_EQ(gamesBefore, delay < 5 ? 0 : 1);

        game.GiveName();
        game.RunFor(5);
        // One more and no second: the name must not set off both the start that was waiting and a
        // game of its own.
        EXPECT_EQ(game.log.Count("state:NewGame"), gamesBefore + 1);
        game.Solve();
        EXPECT_TRUE(game.IsWon());
    }
}

TEST(LaunchLink, ItDoesNotOpenAgainAfterALogout) {
    GameDriver game;
    game.platform.launchLink = "https://example.org/share?gl=first-steps";
    StartByLoggingIn(game);
    ASSERT_TRUE(game.Dispatcher().Library().ListPlay().IsActive());
    TutorialService::MarkCompleted();

    game.Dispatcher().ShowScreen(Screen::Account);
    game.Tap("auth_logout");
    // The login gave this installation no anonymous name, so logging out has to ask for one before
    // play goes on.
    game.GiveName();
    game.RunFor(1);
    EXPECT_EQ(game.Controller().CurrentFieldSessionMode(), FieldSessionMode::GeneratedPlay);
    EXPECT_EQ(game.platform.http.CountRequests("/game-lists/"), 1);
}

TEST(LaunchLink, ItWaitsForTheServerAndTakesThePlaceOfTheFirstGame) {
    GameDriver game = GameDriver::Playing();
    // The short link is made while the server runs, and its id is read from the answer.
    const ServerAnswer link =
        game.server->Send("POST", "/url-shorts?app=vintaro", Json::Parse(R"({"target":"gl=first-steps"})"));
    game.platform.launchLink = "https://example.org/share?s=" + link.json["short_id"].AsString().value();
    game.Quit();
    game.server->Stop();
    game.Start();
    // A registered player otherwise starts without a server; here the link cannot be resolved
    // without one, so the start waits.
    game.WaitUntilShown("RetryOnline");
    game.server->Start();
    game.StartPlaying();
    EXPECT_TRUE(game.Dispatcher().Library().ListPlay().IsActive());
}

TEST(LaunchLink, OneThatTheServerDoesNotKnowSaysSoOverTheFirstGame) {
    for (const std::string query : {"s=unknown-id", "gl=unknown-list"}) {
        SCOPED_TRACE(query);
        GameDriver game;
        game.platform.launchLink = "https://example.org/share?" + query;
        game.StartPlaying();
        game.RunFor(1);
        EXPECT_TRUE(game.IsShown("LinkRefusal"));
        EXPECT_TRUE(game.ShowsText(HexLocalization::Get("clipboard.no_sevrin")));
        // A short id is asked for under the first path and a list under the second, so the sum is
        // 1 for either link.
        EXPECT_EQ(game.platform.http.CountRequests("/url-shorts/") + game.platform.http.CountRequests("/game-lists/"),
                  1)
            << "asked once";
    }
}

TEST(LaunchLink, OnlyARefusalEndsItWhileNoAnswerIsRetriedWithAGrowingPauseAndANewerLinkReplacesIt) {
    GameDriver game = GameDriver::Playing();
    const Game before = game.Logic().CurrentGame();
    game.platform.OpenLink("https://example.org/share?s=unknown-id");
    // Long enough for a retry after 1 s to show, so a count of 1 means that the refusal ended the
    // link.
    game.RunFor(3);
    EXPECT_EQ(game.platform.http.CountRequests("/url-shorts/"), 1);
    EXPECT_EQ(game.Logic().CurrentGame(), before);
    EXPECT_FALSE(game.log.Contains("s=unknown-id"));

    // Sent at once, after 1 s and after 2 s more.
    game.platform.http.script = Only("/game-lists/", HttpFate::Fail());
    game.platform.OpenLink("https://example.org/share?gl=first-steps");
    // By 2.5 s the tries at 0 and 1 s are out. The third is due at 3 s, within the next second of
    // the run.
    game.RunFor(2.5);
    EXPECT_EQ(game.platform.http.CountRequests("/game-lists/"), 2);
    game.RunFor(1);
    EXPECT_EQ(game.platform.http.CountRequests("/game-lists/"), 3);

    game.platform.http.script = [](const HttpRequest&) { return HttpFate::Forward().After(2); };
    game.RunFor(1);
    // Built from a whole game, unlike the list link before it, which is still waiting for an
    // answer and must not open over this one.
    game.platform.OpenLink(GameShareCodec::BuildShareUrl("https://example.org/share", ChainGame().ToJson()));
    game.RunFor(5);
    EXPECT_EQ(game.Logic().CurrentGame().s, ChainGame().s);
    EXPECT_FALSE(game.Dispatcher().Library().ListPlay().IsActive());
}

TEST(LaunchLink, DuringTheFirstTutorialItWaitsAndDuringALaterOneOnlyItsInviteOpensUntilTheLessonEnds) {
    // Carries both a list and an invite, so the two can be seen to open at different times.
    const std::string link = "https://example.org/share?gl=first-steps&t=ABC123";
    GameDriver game;
    StartFirstTutorial(game);
    game.platform.OpenLink(link);
    game.RunFor(1);
    EXPECT_FALSE(game.IsShown("TournamentJoinRoot"));
    // The end of the first tutorial releases both halves of the link at once.
    game.Dispatcher().AbortTutorialSession();
    game.RunFor(1);
    EXPECT_TRUE(game.Dispatcher().Library().ListPlay().IsActive());
    EXPECT_TRUE(game.IsShown("TournamentJoinRoot"));
    game.Tap(game.FindText("No, thanks"));

    game.StartGame(NewGameRequest::FirstLesson());
    game.platform.OpenLink(link);
    game.RunFor(1);
    EXPECT_TRUE(IsInTutorial(game));
    EXPECT_TRUE(game.IsShown("TournamentJoinRoot"));
    game.Tap(game.FindText("No, thanks"));
    // The lesson stays on the board: declining the invite must not let the list in early.
    EXPECT_FALSE(game.Dispatcher().Library().ListPlay().IsActive());

    // Leaving the lesson for a new game from the menu is the first the player sees of the link.
    game.StartGame(NewGameRequest{.mode = GameModeType::Vozerirov});
    game.RunFor(1);
    EXPECT_FALSE(IsInTutorial(game));
    // The list takes the place of the new game that was asked for, as it had waited for the lesson
    // to end.
    EXPECT_TRUE(game.Dispatcher().Library().ListPlay().IsActive());
}

}  // namespace
}  // namespace vintaro::test
