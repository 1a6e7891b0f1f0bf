/*
 * The tests shoot the mailbox, competition tasks, refusals and the awards gallery. Scripts stand
 * in for chosen server answers and forward other requests to the driver's server, so a competition
 * can be started for real while its list or its solution meets a prepared answer. A newly assigned
 * script replaces the former one entirely, which is how a test moves from one server state to the
 * next.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "screens/screens_language.h"
#include "support/game_competition.h"
#include "support/library_driver.h"

namespace vintaro::test {
namespace {

// Game time to run after a win, so that the fanfare is over before the picture is taken.
constexpr double kLongerThanTheFanfare = 10;

// The rows differ on purpose: the first is not started, the second has a title of its own and
// stands at task 4 of 5, and the third has a prize code that kCollectibles does not contain.
constexpr std::string_view kCompetitions = R"({"items":[
    {"id":1,"tournament_id":1,"tournament_name":"Vintaro Daily","period_key":"2030-01-15",
     "prize_collectible_code":"sun","starts_at":"2030-01-15T00:00:00Z","ends_at":"2030-01-16T00:00:00Z"},
    {"id":2,"tournament_id":2,"tournament_name":"Family Cup","title":"Grandma's birthday round","games_total":5,
     "prize_collectible_code":"cup","starts_at":"2030-01-14T00:00:00Z","ends_at":"2030-01-20T18:00:00Z",
     "started_at":"2030-01-14T10:00:00Z","next_seq":4},
    {"id":3,"tournament_id":3,"tournament_name":"Hexagon League","period_key":"2030-01",
     "prize_collectible_code":"unknown","ends_at":"2030-01-15T12:40:00Z","started_at":"2030-01-14T10:00:00Z"}]})";

/// The server's own names are written as KEY$, for it names them in the language that the game asks in.
constexpr std::string_view kCollectibles = R"({"items":[
    {"code":"sun","name":"prize.sun$","quantity":12,"image_url":"/static/collectibles/sun.png",
     "sources":[{"tournament_id":1,"prize_name":"tournament.daily.prize_name$","quantity":12}]},
    {"code":"cup","name":"prize.cup$","quantity":3,"image_url":"/static/collectibles/cup.png",
     "sources":[{"tournament_id":2,"prize_name":"The Grand Challenge Cup of the Whole Extended Family","quantity":2}]},
    {"code":"ruby","name":"prize.ruby$","quantity":1,"image_url":"/static/collectibles/ruby.png"}]})";

// Puts the server's text in place of each marked key, so "prize.sun$" becomes the name of the sun
// prize. A key newly marked in kCollectibles must be added to this list too, or its raw form shows
// up in the pictures. The long prize name has no mark and stays the same in every language.
std::string CollectiblesInScreensLanguage() {
    std::string answer(kCollectibles);
    for (const char* key : {"prize.sun", "prize.cup", "prize.ruby", "tournament.daily.prize_name"}) {
        answer = ReplaceAll(answer, std::string(key) + "$", ServerText(key));
    }
    return answer;
}

// The script keeps only a view of the competitions, so their text must outlive it; the callers
// pass literals and constants. The event makes the game ask again, and the second that follows
// lets the answers arrive.
void Serve(GameDriver& game, std::string_view competitions) {
    game.platform.http.script = [competitions](const HttpRequest& request) {
        if (Contains(request.url, "/competitions/active")) return HttpFate::Answer(200, std::string(competitions));
        // The question mark keeps image addresses such as /static/collectibles/sun.png out of this
        // answer; they are forwarded.
        if (Contains(request.url, "/collectibles?")) return HttpFate::Answer(200, CollectiblesInScreensLanguage());
        return HttpFate::Forward();
    };
    game.Dispatcher().Events().CompetitionUiOutdated.Fire();
    game.RunFor(1);
}

TEST(CompetitionScreens, MailboxAndTask) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    Serve(game, R"({"items":[]})");
    OpenMailbox(game);
    game.Shoot("mailbox-empty");

    // The mailbox is still open from the empty picture, so its rows have to appear without
    // reopening it.
    Serve(game, kCompetitions);
    game.Shoot("mailbox");
    // The pointer only rests on the gear, without a tap, and the point holds for the present
    // layout, hence a single screenshot after it.
    game.MoveTo(game.PointOn("CompetitionRow_2/TournamentGear"));
    game.Screenshot("mailbox-tooltip");

    StartCompetition(game, "Vintaro Daily");
    game.Shoot("competition-task");
}

TEST(CompetitionScreens, ASolutionThatWaitsAndOneThatIsRefused) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    OpenMailbox(game);
    const int id = StartCompetition(game, "Vintaro Daily");
    const auto solveMeets = [&](const HttpFate& fate) {
        // The fate is captured by value, because the script is called long after this call has
        // returned.
        game.platform.http.script = [fate](const HttpRequest& request) {
            return Contains(request.url, "/solve") ? fate : HttpFate::Forward();
        };
    };
    solveMeets(HttpFate::Fail());
    WinTask(game, id, 1);
    game.RunFor(kLongerThanTheFanfare);
    game.Shoot("competition-solve-waiting");

    // The task is not won again: the solution still waiting from the failed request is sent once
    // more and now meets the refusal.
    solveMeets(HttpFate::Answer(409, R"({"detail":"The competition is over"})"));
    game.WaitUntilShown("CompetitionRefusal");
    game.Shoot("competition-solve-refused");
}

TEST(CompetitionScreens, ACompetitionCancelledWhileItIsPlayed) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    OpenMailbox(game);
    StartCompetition(game, "Vintaro Daily");
    // Set after the start has succeeded, so a competition already in play disappears from the
    // active list and can't be started again.
    game.platform.http.script = [](const HttpRequest& request) {
        if (Contains(request.url, "/competitions/active")) return HttpFate::Answer(200, R"({"items":[]})");
        if (Contains(request.url, "/start")) {
            return HttpFate::Answer(409, R"({"detail":"The competition was cancelled"})");
        }
        return HttpFate::Forward();
    };
    OpenMailbox(game);
    game.WaitUntilShown("CompetitionRefusal");
    game.Shoot("competition-cancelled");
}

TEST(CompetitionScreens, GalleryAndListMessage) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    GameDriver::Settings().TotalScore = 1480;
    Serve(game, kCompetitions);
    game.Tap("AwardsBar/Content");
    game.Shoot("awards-gallery");
    game.Tap("CloseAwardsGallery");

    GameList list = ChainList({3, 5});
    list.msg = "Two chains to warm up";
    game.Dispatcher().Library().ListPlay().Begin(list, std::nullopt);
    game.WaitForBoard();
    game.Shoot("awards-bar-list");

    // The message was set above, so the optional holds a value. The longer text is the old one
    // with a tail, which shows how the bar copes when a message outgrows it.
    game.Dispatcher().Library().ListPlay().SetListMessage(*list.msg +
                                                          ", and a great many words about them that run on");
    game.Step(2);
    game.Shoot("awards-bar-list-long");

    game.StartGame({.mode = GameModeType::Dorivovada});
    game.Shoot("awards-bar-editor");
}

}  // namespace
}  // namespace vintaro::test
