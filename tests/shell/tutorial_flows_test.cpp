/*
 * Feeds small tutorial programs to a running game and checks the pages, cells and input they lead
 * to. A program is a JSON list of commands, which the fixture serves in place of the server's
 * answer before the tutorial is started; other requests are forwarded. Tests then act through
 * buttons, swipes and keys, and let time run where an answer or a wait is due.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "base/text.h"
#include "support/game_tutorial.h"
#include "tutorial/tutorial_service.h"
#include "tutorial/tutorial_session_controller.h"

namespace vintaro::test {
namespace {

// The same cells appear as [4,4] and [4,5] in the programs below.
constexpr CellIndex kFirst{4, 4};
constexpr CellIndex kSecond{4, 5};

/// A game that has been started, and whose server answers requests for a tutorial with `fate`.
class TutorialFlow : public testing::Test {
protected:
    void Serve(const HttpFate& fate) {
        game.platform.http.script = [fate](const HttpRequest& request) {
            return Contains(request.url, "/tutorials/") ? fate : HttpFate::Forward();
        };
    }

    // The answer has to be scripted before the start, which is what requests the program.
    void Run(std::string program) {
        Serve(HttpFate::Answer(200, std::move(program)));
        StartTutorial(game);
    }

    // A negative distance swipes to the left, which turns to the next page.
    void Swipe(float distance) { game.Drag({540, 800}, {540 + distance, 800}); }
    bool IsActive() const { return game.Dispatcher().TutorialSession().IsActive(); }
    std::string TopText() const { return game.TextOf("TutorialTextBar"); }

    GameDriver game = GameDriver::Playing();
};

TEST_F(TutorialFlow, TheLessonShowsAnExampleOnEveryPageIsPlayedByTapsAndLeadsToAGeneratedGame) {
    StartTutorial(game);
    int page = 0;
    PlayFirstLesson(game, [&] {
        // The count only serves to name the page in a failure.
        ++page;
        const auto& cells = game.Controller().PlayFieldScript().Cells();
        EXPECT_TRUE(std::ranges::any_of(cells, [](const HexaScript& cell) { return !cell.Text().empty(); }))
            << "page " << page << ": " << TopText();
    });
    game.WaitForBoard();
    EXPECT_TRUE(TutorialService::IsCompleted());
    EXPECT_FALSE(game.IsShown("TutorialTextBar"));
    game.Solve();
    EXPECT_TRUE(game.IsWon());
}

TEST_F(TutorialFlow, ButtonsTurnPagesAtASeparatorAndSwipesAtAnyTime) {
    Run(R"([["WRITXT","one"],["BLKSEP"],["WRITXT","two"],["BLKSEP"],["WRITXT","three"],["WAIMSE",99000]])");
    game.Tap("ForwardsButton");
    EXPECT_EQ(TopText(), "two");
    game.Tap("BackwardsButton");
    EXPECT_EQ(TopText(), "one");
    // The first swipe leaves "one" for "two", the second reaches "three". No separator follows
    // there, so the forward button is gone, yet swiping still works. Swiping on from the last page
    // ends the tutorial.
    Swipe(-200);
    Swipe(-200);
    EXPECT_EQ(TopText(), "three");
    EXPECT_FALSE(game.IsShown("ForwardsButton"));
    Swipe(200);
    EXPECT_EQ(TopText(), "two");
    Swipe(-200);
    Swipe(-200);
    EXPECT_FALSE(IsActive());
}

TEST_F(TutorialFlow, CommandsSetTheCellsAndTheRulesLeaveThemAlone) {
    // The entry at [99,99] must not stop the ones after it. [3,3] becomes a source, is disabled
    // and enabled again, and ends as Set with its 5; [2,2] loses its text when cleared but stays a
    // target.
    Run(R"([["INVALL"],["PUTLST",[4,4,1],[99,99,1],[4,5,1],[4,6,9],[3,3,5],[2,2,5]],["SETSRC",[4,4],[3,3]],
            ["SETTRG",[2,2]],["CLRLST",[2,2]],["DISLST",[3,3]],["ENALST",[3,3]],["WAIMSE",99000]])");
    // A refresh from the settings must not overwrite what the program has set.
    game.Controller().RefreshPlayFieldFromSettings();
    const std::tuple<CellIndex, HexaState, const char*> cases[] = {{kFirst, HexaState::Source, "1"},
                                                                   {{4, 6}, HexaState::Set, "9"},
                                                                   {{3, 3}, HexaState::Set, "5"},
                                                                   {{2, 2}, HexaState::TargetMutable, ""}};
    for (const auto& [cell, state, text] : cases) {
        EXPECT_EQ(game.StateAt(cell), state);
        EXPECT_EQ(game.TextAt(cell), text);
        EXPECT_TRUE(game.Cell(cell).IsVisible);
    }
    // INVALL hides the board, and only cells the program goes on to use are visible.
    EXPECT_FALSE(game.Cell({0, 0}).IsVisible);
    game.TapCell(kSecond);
    EXPECT_FALSE(game.Focus());
}

TEST_F(TutorialFlow, UndoAndUnfinishedTypingLeaveEarlierAnswersAlone) {
    Run(R"([["RECVAL",[4,4,7],30000],["RECVAL",[4,5,3],2000],["WAIMSE",99000]])");
    // The program waits for 7, so 8 is not kept. Once 7 is accepted, undo can't take it back.
    game.Enter(kFirst, "8");
    EXPECT_EQ(game.TextAt(kFirst), "");
    game.Enter(kFirst, "7");
    game.TapKey("choice.undo");
    EXPECT_EQ(game.TextAt(kFirst), "7");

    // The 9 is never confirmed. While it stands, the wait runs out and the program fills in 3
    // itself; Esc must then not bring back the empty cell from before the typing.
    game.TypeKeys("9");
    game.RunFor(6);
    game.TapKey("Esc");
    EXPECT_EQ(game.TextAt(kSecond), "3");
}

TEST_F(TutorialFlow, ALateProgramNeitherCoversAnotherGameNorStartsTwice) {
    Serve(HttpFate::Answer(200, R"([["WRITXT","old"],["WAIMSE",99000]])").After(3));
    StartTutorial(game);
    game.StartGame(NewGameRequest());
    game.RunFor(4);
    EXPECT_FALSE(game.IsShown("TutorialTextBar"));

    // Two starts overlap: the first is answered with "old" after three seconds, the second with
    // "new" at once. Running for four lets the late one arrive, and it must be dropped.
    StartTutorial(game);
    Run(R"([["WRITXT","new"],["WAIMSE",99000]])");
    game.RunFor(4);
    EXPECT_EQ(TopText(), "new");
}

TEST_F(TutorialFlow, AFailedLoadShowsANoticeUntilItIsDismissed) {
    Serve(HttpFate::Fail());
    StartTutorial(game);
    // The session stays active behind the notice and ends when it is confirmed.
    EXPECT_TRUE(IsActive());
    game.Tap("TutorialUnavailable/Ok");
    EXPECT_FALSE(IsActive());
    EXPECT_FALSE(game.IsShown("TutorialUnavailable"));
}

TEST_F(TutorialFlow, AProgramThatEndsAtOnceGivesWayToAGame) {
    Run("[]");
    game.WaitForBoard();
    EXPECT_FALSE(IsActive());
    EXPECT_FALSE(game.Logic().CurrentGame().s.empty());
}

}  // namespace
}  // namespace vintaro::test
