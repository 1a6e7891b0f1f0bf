/*
 * Plays competitions from the mailbox to the award by driving the whole game against a test server
 * and reading what the screen shows. A test opens the mailbox, starts the daily competition there,
 * and uses the returned id with a puzzle's number to win it. Solutions that the server has not
 * taken stay in the player's unsent store, which outlasts a restart, so several tests stop the
 * server, restart the game or move the server's clock between a win and its answer. The order of
 * these steps decides what each test proves. Other tests let links, lessons, loaded games or
 * refused starts cross a competition's path.
 */
#include <utility>

#include <gtest/gtest.h>

#include "base/app_constants.h"
#include "base/text.h"
#include "competitions/mailbox/competition_mailbox_service.h"
#include "competitions/unsent_solves.h"
#include "exchange/game_share_codec.h"
#include "support/game_competition.h"
#include "support/game_tournament.h"
#include "support/library_driver.h"
#include "tutorial/tutorial_session_controller.h"

namespace vintaro::test {
namespace {

// Also the text on the mailbox entry: tests whose start must fail find the entry by it and tap it
// themselves.
constexpr std::string_view kDaily = "Vintaro Daily";
constexpr double kLongerThanTheFanfare = 10;

bool IsInCompetition(const GameDriver& game) {
    return game.Dispatcher().Competitions().Session().IsActive();
}

TEST(CompetitionFlows, TodaysCompetitionPlayedWithABreakEndsWithItsAward) {
    GameDriver game = GameDriver::Playing();
    EXPECT_TRUE(game.RunUntil(CompetitionMailboxService::HasUnreadMailboxItems));
    OpenMailbox(game);
    const int id = StartCompetition(game, kDaily);
    EXPECT_TRUE(game.ShowsText("Puzzle 1 of 3"));
    WinTask(game, id, 1);
    // The next puzzle appears only after the win has been dealt with, so the text must not be read
    // before the board is back.
    game.WaitForBoard();
    EXPECT_TRUE(game.ShowsText("Puzzle 2 of 3"));

    game.Restart();
    OpenMailbox(game);
    EXPECT_TRUE(game.ShowsText("1 of 3 solved"));
    // The returned id is left unused on purpose of the check: the wins below go on with the first
    // id, so the entry must resume the same competition and not begin another.
    StartCompetition(game, kDaily);
    for (const int seq : {2, 3}) {
        WinTask(game, id, seq);
        game.WaitForBoard();
    }

    EXPECT_FALSE(IsInCompetition(game));
    EXPECT_FALSE(game.ShowsText("Puzzle 3 of 3"));
    EXPECT_EQ(game.TextOf("AwardsBar/Award_sun"), "1");
    EXPECT_EQ(game.TextOf("AwardsBar/Award_coins"), "0") << "competitions earn no points";
    game.Tap("AwardsBar/Content");
    // The ending "x1" shows that the award was counted once, although the competition was played
    // in two sessions.
    EXPECT_TRUE(game.TextOf("AwardRow_sun").ends_with("  x1"));
    game.Tap("AwardRow_sun");
    game.WaitUntilShown("TournamentDetailRoot");
    game.PressKey(Key::Escape);
    game.Tap("CloseAwardsGallery");
    EXPECT_TRUE(game.IsShown("AwardsBar"));

    OpenMailbox(game);
    EXPECT_TRUE(game.IsShown("CompetitionMailboxRoot/Empty"));
    game.Tap("CloseMailbox");
    // A day later by the server's clock the mailbox offers a competition of the same name again,
    // and only its id tells it from the one already won.
    game.server->Advance(kMsPerDay);
    OpenMailbox(game);
    EXPECT_NE(StartCompetition(game, kDaily), id);
}

bool HasUnsentSolution() {
    return UnsentSolves::FirstOf(UnsentSolves::CurrentPlayer()).has_value();
}

TEST(CompetitionFlows, SolutionsMadeWhileTheServerIsAwayCountOnceItIsBackEvenAfterARestart) {
    GameDriver game = GameDriver::Playing();
    OpenMailbox(game);
    const int id = StartCompetition(game, kDaily);

    // Stopped before the win, so that the solution finds no server on its first try.
    game.server->Stop();
    WinTask(game, id, 1);
    game.RunFor(kLongerThanTheFanfare);
    EXPECT_TRUE(game.ShowsText("Puzzle 1 of 3 solved · waiting for the server"));
    game.server->Start();
    // The dot right after "3" matters: "Puzzle 2 of 3 solved · waiting for the server" would not
    // match, so this text means a puzzle open to play.
    EXPECT_TRUE(game.RunUntil([&] { return game.ShowsText("Puzzle 2 of 3 ·"); }));
    game.WaitForBoard();

    // The game ends while the solution waits, and starts again while the server is still away.
    for (const int seq : {2, 3}) {
        SCOPED_TRACE(seq);
        game.server->Stop();
        WinTask(game, id, seq);
        game.RunFor(kLongerThanTheFanfare);
        EXPECT_TRUE(game.ShowsText(fmt::format("Puzzle {} of 3 solved · waiting for the server", seq)));
        game.Restart();
        // Asked before the server is back: the solution must have been stored on the device, not
        // just held in memory.
        EXPECT_TRUE(HasUnsentSolution());
        game.server->Start();
        // No competition is open after the restart, so the stored solution has to be sent without
        // the player returning to it.
        EXPECT_TRUE(game.RunUntil([] { return !HasUnsentSolution(); }));
        game.RunFor(1);
        // After puzzle 2 the competition is resumed for the last one. After puzzle 3 nothing is
        // left to start, and the award below is the proof.
        if (seq == 2) {
            OpenMailbox(game);
            EXPECT_TRUE(game.ShowsText("2 of 3 solved"));
            StartCompetition(game, kDaily);
            EXPECT_TRUE(game.ShowsText("Puzzle 3 of 3 ·"));
        }
    }
    EXPECT_EQ(game.TextOf("AwardsBar/Award_sun"), "1");
    EXPECT_FALSE(game.IsShown("CompetitionRefusal"));
}

TEST(CompetitionFlows, ASolutionThatWaitedTooLongForTheServerIsRefusedInThePlayersLanguage) {
    GameDriver game = GameDriver::Playing();
    // Persisted, because the refusal appears after a restart and must still be in German.
    game.Dispatcher().ApplyLanguage("de", PersistSettings::Yes);
    OpenMailbox(game);
    const int id = StartCompetition(game, kDaily);
    game.server->Stop();
    WinTask(game, id, 1);
    game.RunFor(kLongerThanTheFanfare);
    EXPECT_TRUE(game.ShowsText("Rätsel 1 von 3 gelöst · wartet auf den Server"));

    game.Restart();
    // The clock moves while the server is stopped. Started first, the server could take the
    // solution before the day was over.
    game.server->Advance(kMsPerDay);
    game.server->Start();
    game.WaitUntilShown("CompetitionRefusal");
    EXPECT_EQ(game.TextOf("CompetitionRefusal/ConfirmText"),
              "Deine Lösung für Rätsel 1 wurde nicht gewertet. Dieser Wettbewerb ist vorbei.");
    EXPECT_FALSE(HasUnsentSolution());
}

TEST(CompetitionFlows, AnAnonymousPlayersAwardMovesIntoTheAccountAndLeavesWithIt) {
    GameDriver game = GameDriver::Playing();
    OpenMailbox(game);
    const int id = StartCompetition(game, kDaily);
    for (const int seq : {1, 2, 3}) {
        WinTask(game, id, seq);
        game.WaitForBoard();
    }

    // The award was won without an account. Signing up must carry it over, and the competition
    // must stay closed to this player.
    SignUpAs(game, "ann");
    game.RunFor(1);
    EXPECT_EQ(game.TextOf("AwardsBar/Award_sun"), "1");
    OpenMailbox(game);
    EXPECT_TRUE(game.IsShown("CompetitionMailboxRoot/Empty")) << "it cannot be won again";
    game.Tap("CloseMailbox");

    game.Dispatcher().ShowScreen(Screen::Account);
    game.Tap("auth_logout");
    game.RunFor(1);
    game.Dispatcher().ShowScreen(Screen::Play);
    game.RunFor(1);
    // The other award's place is still shown, so the missing one is really gone and not hidden
    // along with the whole bar.
    EXPECT_TRUE(game.IsShown("AwardsBar/Award_coins"));
    EXPECT_FALSE(game.IsShown("AwardsBar/Award_sun"));
}

TEST(CompetitionFlows, AGameLoadedDuringTheFanfareStaysAndItsSolutionIsNotPosted) {
    GameDriver game = GameDriver::Playing();
    OpenMailbox(game);
    const int id = StartCompetition(game, kDaily);
    WinTask(game, id, 1);

    // Comes straight after the win, with no time run in between, so the fanfare has not ended when
    // the new game replaces the puzzle.
    game.StartGame({.presetGame = ChainGame()});
    game.RunFor(kLongerThanTheFanfare);
    EXPECT_EQ(game.Logic().CurrentGame().s, ChainGame().s);
    EXPECT_FALSE(IsInCompetition(game));

    game.EnterCells(ChainSolution());
    EXPECT_TRUE(game.IsWon());
    // Counted after both wins, so a solution posted by either of them would push the number above
    // one.
    EXPECT_EQ(game.platform.http.CountRequests("/competitions/" + std::to_string(id) + "/games/"), 1);
}

TEST(CompetitionFlows, TheBarsStayHiddenBehindTheMailboxWhateverIsRefreshed) {
    GameDriver game = GameDriver::Playing();
    // Adds up three bools, so 0 means that every bar is hidden and 3 that all are shown.
    const auto shownBars = [&] {
        return game.IsShown("AwardsBar") + game.IsShown("GameMessageBar") + game.IsShown("TargetInfoBar");
    };
    OpenMailbox(game);
    // Each step down to the resize could make the bars draw themselves again, and none may bring
    // one back while the mailbox is open.
    game.Dispatcher().Events().PlayerChanged.Fire();
    game.Dispatcher().Events().CompetitionUiOutdated.Fire();
    game.Dispatcher().ApplyLanguage("de", PersistSettings::No);
    game.Dispatcher().RequestNewGame({});
    game.Resize(kLandscape);
    game.RunFor(1);
    EXPECT_EQ(shownBars(), 0);

    // Closing the mailbox must return all three, which shows that they were hidden and not lost.
    game.PressKey(Key::Escape);
    EXPECT_EQ(shownBars(), 3);
}

TEST(CompetitionFlows, ACompetitionTakesOverFromTheLessonHoweverItBegan) {
    for (const bool firstStart : {true, false}) {
        SCOPED_TRACE(firstStart ? "the first start's lesson" : "the lesson from the menu");
        // A bare GameDriver has not passed the first-run screens and meets the lesson on its own
        // way in; Playing() is past that, so there the lesson is opened from the menu.
        GameDriver game = firstStart ? GameDriver() : GameDriver::Playing();
        if (firstStart) {
            game.PassFirstRunScreens();
        } else {
            game.TapUpperMenu("MenuButton");
            game.Tap("B_Tutorial");
        }
        ASSERT_TRUE(game.RunUntil([&] { return game.Dispatcher().TutorialSession().IsActive(); }));
        game.RunFor(1);
        OpenMailbox(game);

        const int id = StartCompetition(game, kDaily);
        game.RunFor(1);
        EXPECT_FALSE(game.Dispatcher().TutorialSession().IsActive());
        EXPECT_TRUE(game.ShowsText("Puzzle 1 of 3"));
        // Winning the puzzle shows that the board really belongs to the competition and that
        // nothing of the lesson still blocks its input.
        WinTask(game, id, 1);
    }
}

TEST(CompetitionFlows, AStartThatFailsDuringTheFirstLessonLeavesStartUpItsFirstGame) {
    GameDriver game;
    game.PassFirstRunScreens();
    ASSERT_TRUE(game.RunUntil([&] { return game.Dispatcher().TutorialSession().IsActive(); }));
    game.RunFor(1);
    OpenMailbox(game);
    // Only the start fails; the mailbox's own requests go through, so the entry is there to be
    // tapped.
    game.platform.http.script = [](const HttpRequest& request) {
        return Contains(request.url, "/start") ? HttpFate::Fail() : HttpFate::Forward();
    };
    game.Tap(game.FindText(kDaily));
    game.RunFor(2);
    EXPECT_FALSE(IsInCompetition(game));
    EXPECT_EQ(game.Dispatcher().GameMode(), GameModeType::Vozerirov);
    EXPECT_EQ(game.TextOf("CompetitionRefusal/ConfirmText"), "The server cannot be reached.");
    game.Tap("CompetitionRefusal/Ok");
    // The lesson gave way but no competition began, so there must still be an ordinary game that
    // can be solved.
    game.Solve();
    EXPECT_TRUE(game.IsWon());
}

TEST(CompetitionFlows, AStartThatTheServerRefusesTellsWhy) {
    GameDriver game = GameDriver::Playing();
    OpenMailbox(game);
    game.platform.http.script = [](const HttpRequest& request) {
        // The refusal is told in the game's own words: "The competition was cancelled" from the
        // server becomes "This competition was cancelled." in the dialog.
        return Contains(request.url, "/start") ? HttpFate::Answer(409, R"({"detail":"The competition was cancelled"})")
                                               : HttpFate::Forward();
    };
    game.Tap(game.FindText(kDaily));
    game.RunFor(1);
    EXPECT_FALSE(IsInCompetition(game));
    EXPECT_EQ(game.TextOf("CompetitionRefusal/ConfirmText"), "This competition was cancelled.");
    game.Tap("CompetitionRefusal/Ok");
    EXPECT_FALSE(game.IsShown("CompetitionRefusal"));
}

TEST(CompetitionFlows, ALinkThatWaitedForALessonGivesWayToWhatThePlayerChoseSince) {
    // The four pairs cover both lessons with both choices, for example {true, false}: a later
    // lesson, then a game from the library.
    for (const auto& [later, competition] : {std::pair{false, true}, {false, false}, {true, true}, {true, false}}) {
        SCOPED_TRACE(later ? "a later lesson" : "the first lesson");
        SCOPED_TRACE(competition ? "a competition" : "a game from the library");
        GameDriver game;
        if (later) {
            game.StartPlaying();
            game.StartGame(NewGameRequest::FirstLesson());
        } else {
            game.PassFirstRunScreens();
        }
        ASSERT_TRUE(game.RunUntil([&] { return game.Dispatcher().TutorialSession().IsActive(); }));
        game.RunFor(1);
        // Opened while the lesson is active, so the link has to wait. Its game may no longer
        // appear once the player has chosen something else.
        game.platform.OpenLink(
            GameShareCodec::BuildShareUrl(ApplicationSettings::GameWebGlShareBaseUrl(), ChainGame().ToJson()));
        game.RunFor(1);

        if (competition) {
            OpenMailbox(game);
            const int id = StartCompetition(game, kDaily);
            // Gives the waiting link time to push in; a check made at once could pass too early.
            game.RunFor(2);
            EXPECT_TRUE(game.ShowsText("Puzzle 1 of 3"));
            WinTask(game, id, 1);
        } else {
            // The link carries ChainGame() and the library ChainGame(5), so the comparison at the
            // end tells which of the two is on the board.
            PutInLibrary("Vintaro/mine", ChainGame(5).ToJson());
            game.TapUpperMenu("GameManagerButton");
            DragOnto(game, "TreeRow_mine", "FieldZone");
            game.Tap("ContextBox/Ok");
            game.RunFor(2);
            EXPECT_EQ(game.Logic().CurrentGame().s, ChainGame(5).s);
        }
    }
}

}  // namespace
}  // namespace vintaro::test
