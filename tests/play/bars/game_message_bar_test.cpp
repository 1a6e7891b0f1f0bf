/*
 * Runs whole games through GameDriver and checks the bar that shows a game's message. A message
 * comes in with a preset game or through the creator's input field; the tests then read the text
 * in the scene, or `msg` of the current game, to see what arrived. Each test builds its own
 * driver, so nothing carries over between them. The later tests check which text the bar shows
 * when a competition status or a list of games competes with the message.
 */
#include <gtest/gtest.h>

#include "play/bars/play_bars.h"
#include "scene/label.h"
#include "scene/scene_object.h"
#include "scene/scroll_view.h"
#include "support/game_driver.h"
#include "ui/bars/game_message_bar_text_fit.h"

namespace vintaro::test {
namespace {

constexpr const char* kMessage = "GameMessageBar/ReadOnlyLabel";
constexpr const char* kBack = "GameMessageBar/ScrollLeftZone";
constexpr const char* kForward = "GameMessageBar/ScrollRightZone";

// Entering 7 at {4, 4} wins this game, because the givens 3 and 4 lead to it. The list test relies
// on that win.
Game GameSaying(std::string message) {
    Game game = Game::FromJson(R"({"t":[[4,4,7]],"s":[[4,2,3],[4,3,4]]})");
    game.msg = std::move(message);
    return game;
}

TEST(GameMessageBar, ALongerMessageShrinksAndThenScrolls) {
    GameDriver game = GameDriver::Playing();
    game.StartGame({.presetGame = GameSaying("Short")});
    EXPECT_FLOAT_EQ(game.Get<Label>(kMessage).ShownFontSize(), GameMessageBarTextFit::ScaledFontSizeMax());

    game.StartGame({.presetGame = GameSaying(std::string(48, 'n'))});
    // 48 letters already bring the font down to its smallest size, yet still fit, so there is
    // nothing to scroll; 80 letters do not.
    EXPECT_FLOAT_EQ(game.Get<Label>(kMessage).ShownFontSize(), GameMessageBarTextFit::ScaledFontSizeMin());
    EXPECT_FALSE(game.IsShown(kForward));

    game.StartGame({.presetGame = GameSaying(std::string(80, 'n'))});
    const ScrollView& scroll = game.Get<ScrollView>("GameMessageBar/ReadOnlyScroll");
    // Going back at the very start must not build up a negative offset. If it did, the step
    // forward would end short of the quarter of the viewport expected below. The refresh in
    // between must keep the offset too.
    game.Tap(kBack);
    game.Tap(kForward);
    game.Dispatcher().Bars().Refresh();
    EXPECT_NEAR(scroll.Offset().x, scroll.Viewport().Rect().Width() / 4, 0.1F);
    // With the first tap these ask for nine quarters of the viewport, more than the text has, so
    // the scroll must stop where both right edges meet.
    for (int tap = 0; tap < 8; ++tap) game.Tap(kForward);
    EXPECT_NEAR(game.Find(kMessage).Rect().ScreenBounds().Right(), scroll.Viewport().Rect().ScreenBounds().Right(),
                0.1F);
}

TEST(GameMessageBar, MarkupAndLineBreaksStayInsideTheBar) {
    GameDriver game = GameDriver::Playing();
    game.StartGame({.presetGame = GameSaying("<size=900>x\n\ny")});
    const Label& label = game.Get<Label>(kMessage);
    EXPECT_EQ(label.Text(), "<size=900>x  y");
    EXPECT_TRUE(label.Fits());
    // Were the tag obeyed instead of drawn, the label would be about as wide as its four remaining
    // characters.
    EXPECT_GT(label.PreferredWidth(), 3 * label.WidthOf("x  y"));
}

TEST(GameMessageBar, StoresWhatTheCreatorTypes) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"  Good luck ", "Good luck"},
        {"   ", std::nullopt},
        {std::string(300, 'a'), std::string(255, 'a')},
        {" <GAME MESSAGE> ", std::nullopt},
        {"add a message to this game…", std::nullopt},
    };
    for (const auto& [typed, stored] : cases) {
        game.Enter("MessageInput", typed);
        EXPECT_EQ(game.Logic().CurrentGame().msg, stored) << typed;
    }
}

TEST(GameMessageBar, OnlyAnotherGameOverwritesTyping) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    game.Enter("MessageInput", "Good ");
    // The stored message is trimmed to "Good", but the field must keep its trailing blank.
    // Refilling it from the game here would turn the result into "Goodluck".
    game.Dispatcher().RefreshLocalizedUi();
    game.Type("luck");
    EXPECT_EQ(game.Logic().CurrentGame().msg, "Good luck");

    game.StartGame({.mode = GameModeType::Dorivovada, .presetGame = GameSaying("Another")});
    EXPECT_EQ(game.TextOf("MessageInput"), "Another");
    EXPECT_EQ(game.Logic().CurrentGame().msg, "Another");
}

TEST(GameMessageBar, ACompetitionStatusTakesThePlaceOfTheMessage) {
    GameDriver game = GameDriver::Playing();
    game.StartGame({.presetGame = GameSaying("Hello")});
    game.Dispatcher().Bars().SetCompetitionStatus("Task 1 of 3");
    EXPECT_EQ(game.TextOf(kMessage), "Task 1 of 3");
    // A blank status counts as none, so the message returns.
    game.Dispatcher().Bars().SetCompetitionStatus(" ");
    EXPECT_EQ(game.TextOf(kMessage), "Hello");
}

TEST(GameMessageBar, ChoosesAmongTheGamesOfAListWithoutRepeatingItsMessage) {
    GameDriver game = GameDriver::Playing();
    EXPECT_FALSE(game.IsShown("ProgressDropdown"));
    // The first message equals the name given to the list and is left out; the third differs from
    // it in case alone and is shown.
    const auto list =
        GameList::CreateFromGames({GameSaying("Warm-up"), GameSaying("Two"), GameSaying("warm-up")}, "Warm-up");
    game.Dispatcher().Library().ListPlay().Begin(list.value(), std::nullopt);
    game.WaitForBoard();
    EXPECT_EQ(game.TextOf("ProgressDropdown"), "1/3");
    EXPECT_EQ(game.TextOf(kMessage), "");

    game.Choose("ProgressDropdown", "3/3");
    game.WaitForBoard();
    EXPECT_EQ(game.TextOf(kMessage), "warm-up");

    // A list that is moving on after a win refuses the choice.
    game.Enter({4, 4}, "7");
    game.Choose("ProgressDropdown", "2/3");
    EXPECT_EQ(game.TextOf("ProgressDropdown"), "3/3");

    game.StartGame(NewGameRequest{});
    EXPECT_FALSE(game.IsShown("ProgressDropdown"));
}

}  // namespace
}  // namespace vintaro::test
