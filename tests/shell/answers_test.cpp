// What each request that the player makes comes to under each kind of answer of the server: taken, kept and sent again
// once the server takes it, or ended with the reason shown.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/app_constants.h"
#include "competitions/unsent_solves.h"
#include "localization/hex_localization.h"
#include "platform/preferences.h"
#include "server/auth_session.h"
#include "server/halden_connectivity_service.h"
#include "server/sync/user_sync_service.h"
#include "settings/user_conf.h"
#include "support/game_account.h"
#include "support/game_competition.h"
#include "support/game_driver.h"
#include "support/game_tournament.h"
#include "support/library_driver.h"

namespace vintaro::test {
namespace {

using HexLocalization::Get;

// How a request stands once its time has run out. Kept has no test of its own: it means that
// neither `done` nor `refused` holds yet, and that `done` must come true after the server takes
// requests again.
enum class Ends { Done, Kept, Refused };

// Puts the expected end into the failure message, where a bare enum value would not tell the
// reader much.
std::string_view Name(Ends ends) {
    switch (ends) {
        case Ends::Done:
            return "done";
        case Ends::Kept:
            return "kept";
        case Ends::Refused:
            return "refused";
    }
    // Reached only by a value outside the three enumerators. The switch has no default, so a
    // compiler that checks enum switches can point out an enumerator added later and left out
    // here.
    return "";
}

/// What a proxy in front of the server sends while the server restarts or has too many connections.
constexpr std::string_view kProxyPage =
    "<html>\r\n<head><title>502 Bad Gateway</title></head>\r\n<body>\r\n<center><h1>502 Bad Gateway</h1></center>\r\n"
    "</body>\r\n</html>\r\n";

// One row of the table: what the HTTP layer does with the matched request, and the end that every
// request in the table must then come to.
struct Answer {
    std::string name;
    HttpFate fate;
    Ends ends;
};

/// Each kind of answer, with the refusal that the route meets.
std::vector<Answer> EveryKindOfAnswer(const HttpFate& refusal) {
    // The status class alone does not decide the end. 408 and 429 are 4xx codes like the refusals,
    // yet they must be kept, and a 200 counts as taken only if its body can be read and holds what
    // the request needs. Only the refusal comes from the caller, because each route refuses with
    // its own status and detail.
    return {
        {"accepted", HttpFate::Forward(), Ends::Done},
        {"refused with its reason", refusal, Ends::Refused},
        {"408", HttpFate::Answer(408), Ends::Kept},
        {"429", HttpFate::Answer(429, R"({"detail":"Too many requests from your address"})"), Ends::Kept},
        {"500", HttpFate::Answer(500, R"({"detail":"Internal server error"})"), Ends::Kept},
        {"503", HttpFate::Answer(503, R"({"detail":"The server is busy; try again in a minute"})"), Ends::Kept},
        {"a proxy's page", HttpFate::Answer(502, std::string(kProxyPage)), Ends::Kept},
        {"a proxy's page with 503", HttpFate::Answer(503, std::string(kProxyPage)), Ends::Kept},
        {"200 with a page", HttpFate::Answer(200, std::string(kProxyPage)), Ends::Kept},
        {"200 with cut JSON", HttpFate::Answer(200, R"({"access_token":"a)"), Ends::Kept},
        {"200 with {}", HttpFate::Answer(200, "{}"), Ends::Kept},
        {"200 with wrong types", HttpFate::Answer(200, R"({"short_id":7,"list":3,"access_token":[]})"), Ends::Kept},
        {"no answer", HttpFate::Fail(), Ends::Kept},
    };
}

/// A request of the player's, and how to tell what it came to.
struct Request {
    // Goes into the trace of a failure together with the answer's name, so that a failing pair can
    // be found among the others.
    std::string name;
    /// The part of the address of the request whose answers are set.
    std::string path;
    // Must agree with what `refused` looks for. The archive request, for example, answers 422 with
    // "game_id is missing" and then searches the log for that same status and detail.
    HttpFate refusal;
    /// From a fresh installation up to the moment before the request.
    std::function<void(GameDriver&)> prepare;
    /// Makes the request, and gives the game the time to answer it.
    std::function<void(GameDriver&)> make;
    // Asked right after `make`, and for a kept request asked again and again while the game runs
    // on. It must therefore only look at the state and change nothing.
    std::function<bool(GameDriver&)> done;
    /// Ended, with its reason shown.
    std::function<bool(GameDriver&)> refused;
};

// Matches by substring, so the path must be chosen with care: "/solve" also catches
// "/games/archive/solve", while "/url-shorts/" lets the POST to "/url-shorts?app=vintaro" pass.
// Requests that do not match go on to the test server. The fate is held by value and given out
// again for each matching request, so repeated tries meet the same answer until the script is
// replaced.
std::function<HttpFate(const HttpRequest&)> OnlyAt(std::string path, HttpFate fate) {
    return [path = std::move(path), fate = std::move(fate)](const HttpRequest& request) {
        return request.url.find(path) == std::string::npos ? HttpFate::Forward() : fate;
    };
}

constexpr std::string_view kDaily = "Vintaro Daily";
// Added in front of kWhileKept where a puzzle is won, so the wait there is 10 + 20 = 30 and the
// fanfare does not use up the time meant for the tries.
constexpr double kLongerThanTheFanfare = 10;
/// Long enough for a few tries with their growing pauses.
constexpr double kWhileKept = 20;

// Checks the text as well as the dialog, since a dialog with another reason would not be the
// expected refusal.
bool ShowsLinkRefusal(GameDriver& game) {
    return game.IsShown("LinkRefusal") && game.ShowsText(Get("clipboard.no_sevrin"));
}

// Takes the query as a function because a short link's id exists only after the server of the
// current run has handed it out. Both kinds of link lead to the same hosted list, so one `done`
// serves them: the list is being played.
Request ALaunchLink(std::string name, std::string path, std::function<std::string(GameDriver&)> query) {
    return {
        .name = std::move(name),
        .path = std::move(path),
        .refusal = HttpFate::Answer(404, R"({"detail":"Not found"})"),
        .prepare = [](GameDriver& game) { game.StartPlaying(); },
        .make =
            [query](GameDriver& game) {
                // The query is built here, with the script already set, so whatever it asks of the
                // server must not pass through the path under test.
                game.platform.OpenLink("https://example.org/share?" + query(game));
                game.RunFor(kWhileKept);
            },
        .done = [](GameDriver& game) { return game.Dispatcher().Library().ListPlay().IsActive(); },
        .refused = ShowsLinkRefusal,
    };
}

// Looks only at the current player's store, so it answers for whoever is signed in, or for the
// anonymous player, at the moment of the call.
bool HasUnsentSolution() {
    return UnsentSolves::FirstOf(UnsentSolves::CurrentPlayer()).has_value();
}

// The competition's id is known only once `prepare` has run, but `make` needs it. Both lambdas
// hold the same shared int, which also survives copies of the Request, and each run overwrites it
// before use.
Request ACompetitionSolution() {
    const auto competition = std::make_shared<int>(0);
    return {
        .name = "a competition solution",
        .path = "/solve",
        .refusal = HttpFate::Answer(422, R"({"detail":"Wrong solution"})"),
        .prepare =
            [competition](GameDriver& game) {
                game.StartPlaying();
                OpenMailbox(game);
                *competition = StartCompetition(game, kDaily);
            },
        .make =
            [competition](GameDriver& game) {
                // The solution is posted as a consequence of the win, so the script must be in
                // place before this call.
                WinTask(game, *competition, 1);
                game.RunFor(kLongerThanTheFanfare + kWhileKept);
            },
        .done = [](GameDriver& game) { return game.ShowsText("Puzzle 2 of 3 ·") && !HasUnsentSolution(); },
        .refused =
            [](GameDriver& game) {
                // The reason is searched for inside the text and not compared with the whole,
                // because the dialog puts a sentence about the puzzle in front of it. The solution
                // must also have left the store, or it would be sent again after the player was
                // told of its end.
                return game.IsShown("CompetitionRefusal") && !HasUnsentSolution() &&
                       game.TextOf("CompetitionRefusal/ConfirmText").find(Get("server.wrong_solution")) !=
                           std::string::npos;
            },
    };
}

// Gives the sync something to send. With an account signed in, the save raises
// UserSyncService::PendingCount() until the server has taken it; with nobody signed in, it leaves
// the count at 0.
void SaveAGame() {
    PutInLibrary("Vintaro/while away", ChainGame().ToJson());
    UserConf::Instance().SaveUserGames();
}

// IsLoggedIn() alone is not enough, since it also holds for a session that waits offline. The
// pending count shows that the changes made meanwhile have gone out too.
bool IsOnlineWithEverythingSent() {
    const AuthSession& session = AuthSession::Instance();
    return session.IsLoggedIn() && !session.IsOfflineSession() && UserSyncService::PendingCount() == 0;
}

/// The account's session waits offline, and keeps what is saved meanwhile.
bool WaitsOffline() {
    // Both parts are needed: the session is offline, but the player still counts as logged in and
    // has not been signed out.
    return AuthSession::Instance().IsOfflineSession() && AuthSession::Instance().IsLoggedIn();
}

bool SaysTheLoginIsUnknown(GameDriver& game) {
    return game.IsShown("LoginProfileController/Status") &&
           game.TextOf("LoginProfileController/Status") == Get("auth.status_login_unknown");
}

// `prepare` leaves a stored session behind by quitting while signed in. The request under test is
// then made by the next start itself, which is why `make` begins with StartPlaying().
Request TheRefreshAtTheStart() {
    return {
        .name = "the refresh of the stored session at the start",
        .path = "/auth/refresh",
        .refusal = HttpFate::Answer(401, R"({"detail":"Invalid refresh token"})"),
        .prepare =
            [](GameDriver& game) {
                game.StartPlaying();
                SignInToNewAccount(game);
                SaveAGame();
                game.Quit();
            },
        .make =
            [](GameDriver& game) {
                game.StartPlaying();
                // Saves only if the session waits. When `done` is asked later, it then also proves
                // that a change made offline was sent once the refresh succeeded.
                if (WaitsOffline()) SaveAGame();
                game.RunFor(kWhileKept);
            },
        .done = [](GameDriver&) { return IsOnlineWithEverythingSent(); },
        .refused =
            [](GameDriver& game) {
                // Being signed out is not enough: the refused token must be gone from the secrets
                // as well, or the next start would find it and try it again.
                return !AuthSession::Instance().IsLoggedIn() && !game.platform.secrets.Read("AUTH_REFRESH_TOKEN") &&
                       SaysTheLoginIsUnknown(game);
            },
    };
}

// These keys must stay as they are, since they stand for data already on the device; with other
// names the game would not find the saved login.
constexpr std::string_view kOldLoginKey = "AUTH_SAVED_LOGIN";
constexpr std::string_view kOldPasswordKey = "AUTH_SAVED_PASSWORD";

// Builds the state by hand: an account that exists on the server, its login and password in the
// preferences, and no refresh token. The password's key doubles as a marker, gone after success
// and after refusal, and still there while the login is kept.
Request TheOlderSavedLogin() {
    return {
        .name = "the login that an older version saved",
        .path = "/auth/login",
        .refusal = HttpFate::Answer(401, R"({"detail":"Invalid login or password"})"),
        .prepare =
            [](GameDriver& game) {
                game.StartPlaying();
                SignInToNewAccount(game);
                Device::Prefs().SetString(kOldLoginKey, "ann");
                Device::Prefs().SetString(kOldPasswordKey, std::string(TestServer::kPassword));
                game.Quit();
                // Erased after Quit(), so that the next start finds no stored session and has only
                // the saved login to go by. With the token left in place, the start could refresh
                // instead and never reach "/auth/login".
                game.platform.secrets.Erase("AUTH_REFRESH_TOKEN");
            },
        .make =
            [](GameDriver& game) {
                game.StartPlaying();
                game.RunFor(kWhileKept);
            },
        .done = [](GameDriver&) { return IsOnlineWithEverythingSent() && !Device::Prefs().HasKey(kOldPasswordKey); },
        .refused =
            [](GameDriver& game) {
                // The password must be dropped along with the session; otherwise each later start
                // would send a login that the server has already refused.
                return !AuthSession::Instance().IsLoggedIn() && !Device::Prefs().HasKey(kOldPasswordKey) &&
                       SaysTheLoginIsUnknown(game);
            },
    };
}

constexpr std::string_view kJoin = "TournamentJoinRoot";
constexpr std::string_view kDetail = "TournamentDetailRoot";

// A refusal leaves the join screen open with its reason, while success replaces it by the detail
// screen. `done` therefore asks for both, the new screen shown and the old one gone.
Request JoiningByAnInvite() {
    const auto link = std::make_shared<std::string>();
    return {
        .name = "joining a tournament by its invite",
        .path = "/tournaments/join",
        .refusal = HttpFate::Answer(404, R"({"detail":"Tournament not found"})"),
        .prepare =
            [link](GameDriver& game) {
                // A second player on the same server, so that the tournament exists for the
                // invited one. This game is quit before the other starts: the session and the
                // preferences are reached without naming a driver, so one game plays at a time.
                GameDriver owner({.seed = 2, .server = game.server});
                owner.StartPlaying();
                SignUpAs(owner, "ann");
                OpenTournamentList(owner);
                DraftTournament(owner, "Family Cup");
                TapCaption(owner, "TournamentEditorRoot", "tournament.save");
                // Copying the invite puts the link on the owner's clipboard, from where it is
                // taken before that game ends. It is passed to `make` through the shared string,
                // which is empty until then.
                TapCaption(owner, kDetail, "tournament.invite_copy");
                *link = owner.platform.clipboard;
                owner.Quit();
                game.StartPlaying();
            },
        .make =
            [link](GameDriver& game) {
                game.platform.OpenLink(*link);
                // The link only opens the join screen; the request goes out with the tap on its
                // button, so the screen has to be there first.
                game.WaitUntilShown(kJoin);
                game.RunFor(1);
                TapCaption(game, kJoin, "tournament.join.submit");
                game.RunFor(kWhileKept);
            },
        .done = [](GameDriver& game) { return game.IsShown(kDetail) && !game.IsShown(kJoin); },
        .refused =
            [](GameDriver& game) { return game.IsShown(kJoin) && game.ShowsText(Get("tournament.join.not_found")); },
    };
}

/// The player is never told of it, so its refusal is only logged.
Request ASolvedGamesEntryInTheArchive() {
    // With nothing on the screen to read, `done` asks the server itself. It wants exactly one
    // entry, so a repeated try that was archived twice would fail it as well.
    return {
        .name = "a solved game's entry in the archive",
        .path = "/games/archive/solve",
        .refusal = HttpFate::Answer(422, R"({"detail":"game_id is missing"})"),
        .prepare = [](GameDriver& game) { game.StartPlaying(); },
        .make =
            [](GameDriver& game) {
                game.Solve();
                game.RunFor(kWhileKept);
            },
        .done = [](GameDriver& game) { return game.server->ArchivedSolves() == 1; },
        .refused =
            [](GameDriver& game) {
                // The count of 0 also holds while the entry is merely waiting, so the log line is
                // what tells a refusal from a kept entry.
                return game.server->ArchivedSolves() == 0 &&
                       game.log.Contains("archive upsert failed status=422 detail=game_id is missing");
            },
    };
}

std::vector<Request> EveryRequest() {
    return {
        ALaunchLink("a short link", "/url-shorts/",
                    [](GameDriver& game) {
                        // Asks the server directly and not through the game's HTTP layer, so the
                        // script does not touch it. The short link's target is the same list that
                        // the next row opens by its full link.
                        const ServerAnswer link = game.server->Send("POST", "/url-shorts?app=vintaro",
                                                                    Json::Parse(R"({"target":"gl=first-steps"})"));
                        return "s=" + link.json["short_id"].AsString().value();
                    }),
        ALaunchLink("a link to a hosted list", "/game-lists/", [](GameDriver&) { return "gl=first-steps"; }),
        ACompetitionSolution(),
        TheRefreshAtTheStart(),
        TheOlderSavedLogin(),
        JoiningByAnInvite(),
        ASolvedGamesEntryInTheArchive(),
    };
}

// Runs each pair of request and answer, 7 requests by 13 answers, so 91 games.
TEST(Answers, EachRequestOfThePlayersIsEndedOnlyByARefusalAndKeptThroughEveryOtherAnswerUntilItIsTaken) {
    for (const Request& request : EveryRequest()) {
        for (const Answer& answer : EveryKindOfAnswer(request.refusal)) {
            SCOPED_TRACE(request.name + ", answered " + answer.name);
            // A new game for each pair, so that no session, unsent solution or dialog of one pair
            // reaches the next.
            GameDriver game;
            request.prepare(game);
            // Set only after `prepare`, whose own sign-ins and downloads need the server's real
            // answers.
            game.platform.http.script = OnlyAt(request.path, answer.fate);
            request.make(game);

            // Both are read before either is checked, so they describe the same moment. Both are
            // checked for every answer: a kept request must show neither end, and a finished one
            // must not show the other.
            const bool done = request.done(game);
            const bool refused = request.refused(game);
            EXPECT_EQ(done, answer.ends == Ends::Done) << "expected " << Name(answer.ends);
            EXPECT_EQ(refused, answer.ends == Ends::Refused) << "expected " << Name(answer.ends);
            if (answer.ends != Ends::Kept) continue;

            // Sent again, as soon as the server takes it.
            game.platform.http.script = nullptr;
            // Whatever the moment at which the script is cleared, a limit of two poll intervals
            // contains at least one whole interval.
            EXPECT_TRUE(
                game.RunUntil([&] { return request.done(game); }, 2 * HaldenConnectivityService::PollIntervalSeconds));
        }
    }
}

// The faults that the table pins, each on the road on which a player met it.

TEST(Answers, AHostedListLinkOpenedWhileAProxyAnswersForTheServerOpensOnceTheServerIsBack) {
    GameDriver game = GameDriver::Playing();
    game.platform.http.script = OnlyAt("/game-lists/", HttpFate::Answer(502, std::string(kProxyPage)));
    game.platform.OpenLink("https://example.org/share?gl=first-steps");
    game.RunFor(kWhileKept);
    // Asked while the proxy still answers, since a refusal shown too early could be gone by the
    // time the list opens.
    EXPECT_FALSE(game.IsShown("LinkRefusal"));

    game.platform.http.script = nullptr;
    EXPECT_TRUE(game.RunUntil([&] { return game.Dispatcher().Library().ListPlay().IsActive(); }));
    EXPECT_FALSE(game.IsShown("LinkRefusal"));
}

TEST(Answers, ARefreshThatIsAnsweredWithAPageLeavesTheMarkSayingSoAndSendsTheSavesOnceTheServerAnswersRightly) {
    GameDriver game = GameDriver::Playing();
    SignInToNewAccount(game);
    game.Quit();
    // Set between Quit() and the start, because the start itself makes the refresh. The status is
    // 200, so only the body shows that the answer is not the server's.
    game.platform.http.script = OnlyAt("/auth/refresh", HttpFate::Answer(200, std::string(kProxyPage)));
    game.StartPlaying();
    // Stops the test here if the session does not wait, since the save and the mark below mean
    // something only in that state.
    ASSERT_TRUE(WaitsOffline());
    SaveAGame();
    game.RunFor(kWhileKept);
    EXPECT_GT(UserSyncService::PendingCount(), 0);
    game.Tap("OnlineStatusIcon");
    EXPECT_EQ(game.TextsOf("GameLogoTooltip"), std::vector{Get("connection.online_session_waiting")});
    // Closes the tooltip, so that the tap after the recovery opens it afresh and does not just
    // close it.
    game.Tap("OnlineStatusIcon");

    game.platform.http.script = nullptr;
    EXPECT_TRUE(game.RunUntil(IsOnlineWithEverythingSent));
    game.Tap("OnlineStatusIcon");
    EXPECT_EQ(game.TextsOf("GameLogoTooltip"), std::vector{Get("connection.online")});
}

// While the account is online, its token runs out and the refresh meets the page.
TEST(Answers, ARefreshDuringPlayThatIsAnsweredWithAPageLeavesTheMarkSayingSoAndSendsTheSaveOnceTheServerAnswers) {
    GameDriver game = GameDriver::Playing();
    SignInToNewAccount(game);
    game.platform.http.script = OnlyAt("/auth/refresh", HttpFate::Answer(200, std::string(kProxyPage)));
    // The token ages by the server's clock, so moving that clock is enough. The save that follows
    // needs a valid token, and its sync leads to the refresh, which then meets the page.
    game.server->Advance(2 * kMsPerHour);
    SaveAGame();
    game.RunFor(kWhileKept);
    EXPECT_GT(UserSyncService::PendingCount(), 0);
    game.Tap("OnlineStatusIcon");
    EXPECT_EQ(game.TextsOf("GameLogoTooltip"), std::vector{Get("connection.online_session_waiting")});
    game.Tap("OnlineStatusIcon");

    game.platform.http.script = nullptr;
    EXPECT_TRUE(game.RunUntil(IsOnlineWithEverythingSent));
    game.Tap("OnlineStatusIcon");
    EXPECT_EQ(game.TextsOf("GameLogoTooltip"), std::vector{Get("connection.online")});
}

// The account is online and the server's health is answered, but the sync itself meets an answer to try later.
TEST(Answers, ASyncThatTheServerDoesNotTakeForNowLeavesTheMarkSayingSoUntilTheChangesAreSent) {
    const std::pair<std::string, HttpFate> answers[] = {
        {"503", HttpFate::Answer(503, R"({"detail":"The server is busy; try again in a minute"})")},
        {"a proxy's page", HttpFate::Answer(502, std::string(kProxyPage))},
        {"200 with cut JSON", HttpFate::Answer(200, R"({"ops":[)")},
        {"no answer", HttpFate::Fail()},
    };
    for (const auto& [name, fate] : answers) {
        SCOPED_TRACE(name);
        GameDriver game = GameDriver::Playing();
        SignInToNewAccount(game);
        // Opens the tooltip, reads it and closes it again, so that it can be called repeatedly.
        // The texts have to be taken before the second tap.
        const auto markSays = [&game] {
            game.Tap("OnlineStatusIcon");
            std::vector<std::string> texts = game.TextsOf("GameLogoTooltip");
            game.Tap("OnlineStatusIcon");
            return texts;
        };
        game.platform.http.script = OnlyAt("/users/me/sync", fate);
        SaveAGame();
        game.RunFor(kWhileKept);
        EXPECT_GT(UserSyncService::PendingCount(), 0);
        // The script touches only the sync's path, so the health check still succeeds. The mark
        // must then name the held changes and neither a lost connection nor a waiting session.
        EXPECT_TRUE(HaldenConnectivityService::IsOnline());
        EXPECT_EQ(markSays(), std::vector{Get("connection.online_held_unanswered")});

        game.platform.http.script = nullptr;
        // Allows a whole period of the sync and one second more, in case a try failed just before
        // the script was cleared.
        EXPECT_TRUE(game.RunUntil(IsOnlineWithEverythingSent, UserSyncService::PeriodicSeconds + 1));
        EXPECT_EQ(markSays(), std::vector{Get("connection.online")});
    }
}

// The server is away at the start, and refuses the login once it is back.
TEST(Answers, AnOlderSavedLoginRefusedOnceTheServerIsBackSignsOutWithAWordAndLeavesTheDevicesLibrary) {
    GameDriver game;
    TheOlderSavedLogin().prepare(game);
    game.platform.http.script = OnlyAt("/auth/login", HttpFate::Fail());
    game.StartPlaying();
    ASSERT_TRUE(WaitsOffline());

    // Replaced without a restart, so the running game has to try the login again by itself to meet
    // the refusal.
    game.platform.http.script = OnlyAt("/auth/login", TheOlderSavedLogin().refusal);
    ASSERT_TRUE(game.RunUntil([] { return !AuthSession::Instance().IsLoggedIn(); }));
    game.RunFor(1);
    EXPECT_TRUE(SaysTheLoginIsUnknown(game));
    EXPECT_FALSE(Device::Prefs().HasKey(kOldPasswordKey));
    // With the account signed out, a save belongs to the device alone. A count above 0 would mean
    // that it was still queued for the account.
    SaveAGame();
    EXPECT_EQ(UserSyncService::PendingCount(), 0);
}

TEST(Answers, ACompetitionSolutionAnsweredWithABodyThatDoesNotReadWaitsAndCountsOnceTheServerAnswersRightly) {
    GameDriver game = GameDriver::Playing();
    OpenMailbox(game);
    const int id = StartCompetition(game, kDaily);
    // The body breaks off before its closing brace, so the game cannot tell whether the solution
    // counted. The script answers in the server's place, so the server has not seen the solution
    // yet.
    game.platform.http.script = OnlyAt("/solve", HttpFate::Answer(200, R"({"solved_seq":"one")"));
    WinTask(game, id, 1);
    game.RunFor(kLongerThanTheFanfare + kWhileKept);
    EXPECT_TRUE(game.ShowsText("Puzzle 1 of 3 solved · waiting for the server"));
    EXPECT_FALSE(game.IsShown("CompetitionRefusal"));

    game.platform.http.script = nullptr;
    EXPECT_TRUE(game.RunUntil([&] { return game.ShowsText("Puzzle 2 of 3 ·"); }));
    EXPECT_FALSE(HasUnsentSolution());
    EXPECT_FALSE(game.IsShown("CompetitionRefusal"));
}

TEST(Answers, ABusyServerLeavesThePlayerOfAnOlderSavedLoginLoggedInWithTheirLoginKept) {
    // Both come without a body, so the status alone must be enough to keep the login.
    for (const int status : {429, 503}) {
        SCOPED_TRACE(status);
        GameDriver game;
        TheOlderSavedLogin().prepare(game);
        game.platform.http.script = OnlyAt("/auth/login", HttpFate::Answer(status));
        game.StartPlaying();
        game.RunFor(kWhileKept);
        EXPECT_TRUE(WaitsOffline());
        EXPECT_EQ(AuthSession::Instance().CurrentUser().value().username, "ann");
        EXPECT_EQ(Device::Prefs().GetInt("STAY_LOGGED_IN"), 1);
        EXPECT_TRUE(Device::Prefs().HasKey(kOldPasswordKey));

        // The script is still set, so the second start meets the same answer. The saved login must
        // outlast more than one failed start.
        game.Restart();
        EXPECT_TRUE(WaitsOffline());
        game.platform.http.script = nullptr;
        EXPECT_TRUE(game.RunUntil(IsOnlineWithEverythingSent));
        EXPECT_FALSE(Device::Prefs().HasKey(kOldPasswordKey));
    }
}

}  // namespace
}  // namespace vintaro::test
