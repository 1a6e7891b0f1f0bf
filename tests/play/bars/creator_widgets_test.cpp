/*
 * Plays the board editor through its bars: the list of games in progress, the choice of kind and
 * notation, the number set dialog and targets typed as values. The tests act through GameDriver as
 * a player would, by tapping, choosing and typing, and then compare what is shown with the state
 * of the game logic. A new slot needs a target on the present board first, which is why
 * PlaceTarget comes before ChooseSlot with "+ Game". Changing a slot replaces the board, so the
 * helpers wait for it.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "board/rules/creator_targeting.h"
#include "play/bars/play_bars.h"
#include "scene/dropdown.h"
#include "support/game_driver.h"

namespace vintaro::test {
namespace {

using Texts = std::vector<std::string>;

void PlaceTarget(GameDriver& game, std::string_view value) {
    // The value has to be in the cell before the key turns that cell into a target.
    game.Enter({4, 4}, value);
    game.TapKey("choice.target");
}

void ChooseSlot(GameDriver& game, std::string_view option) {
    game.Choose("GameListDropdown", option);
    game.WaitForBoard();
}

void RemoveSlot(GameDriver& game, std::string_view answer) {
    game.Tap("GameListRemove");
    // The path goes through the question, so only its own button with that answer can match.
    game.Tap(game.Find("RemoveGameQuestion/" + std::string(answer)));
    game.WaitForBoard();
}

TEST(WorkingListChooser, KeepsEachBoardInItsSlot) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    PlaceTarget(game, "11");
    game.Enter("MessageInput", "First");
    ChooseSlot(game, "+ Game");
    EXPECT_EQ(game.TextAt({4, 4}), "");
    EXPECT_EQ(game.TextOf("MessageInput"), "");

    PlaceTarget(game, "22");
    game.TapCell({5, 5});
    // Unlike Enter, this leaves the input open. Changing the slot then has to drop the 9 instead
    // of storing it.
    game.TypeKeys("9");
    ChooseSlot(game, "1");
    EXPECT_EQ(game.TextAt({4, 4}), "11");
    EXPECT_EQ(game.TextOf("MessageInput"), "First");

    ChooseSlot(game, "2");
    EXPECT_EQ(game.TextAt({4, 4}), "22");
    EXPECT_EQ(game.TextAt({5, 5}), "") << "unconfirmed typing was stored";
}

TEST(WorkingListChooser, RemovesTheSelectedSlotAfterAsking) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    PlaceTarget(game, "11");
    ChooseSlot(game, "+ Game");
    RemoveSlot(game, "No");
    EXPECT_EQ(game.Get<Dropdown>("GameListDropdown").Options(), (Texts{"1", "2", "+ Game"}));

    // The empty second game is selected, so confirming removes it and shows the first.
    RemoveSlot(game, "Yes");
    EXPECT_EQ(game.TextAt({4, 4}), "11");
    // The last remaining slot is emptied, not removed, so the list never lacks a game "1".
    RemoveSlot(game, "Yes");
    EXPECT_EQ(game.TextAt({4, 4}), "");
    EXPECT_EQ(game.Get<Dropdown>("GameListDropdown").Options(), (Texts{"1", "+ Game"}));

    game.Tap("GameListRemove");
    EXPECT_TRUE(game.ShowsText("Remove game 1 from the list?"));
    // A question about a slot must not outlive the board it was asked about, so a new game closes
    // it.
    game.StartGame(NewGameRequest{});
    EXPECT_FALSE(game.IsShown("RemoveGameQuestion"));
}

TEST(WorkingListChooser, ARefusalShowsAHintThatGoesWithTheBar) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    game.Choose("GameListDropdown", "+ Game");
    EXPECT_EQ(game.TextsOf("GameListHint"), Texts{"Set a target first"});
    // The refused choice must not stay visible in the dropdown, which goes back to the slot that
    // is still open.
    EXPECT_EQ(game.TextOf("GameListDropdown"), "1");
    game.RunFor(2.3);
    EXPECT_FALSE(game.IsShown("GameListHint"));

    game.Choose("GameListDropdown", "+ Game");
    // Covering the bar ends the hint for good. Uncovering it again, well before the hint's time is
    // up, must not bring it back.
    game.Dispatcher().Bars().SetCovered(BarCover::Mailbox, true);
    game.Dispatcher().Bars().SetCovered(BarCover::Mailbox, false);
    game.Step();
    EXPECT_FALSE(game.IsShown("GameListHint"));
}

TEST(CreatorWidgets, AnotherKindEmptiesOnlyTheSelectedSlot) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    PlaceTarget(game, "11");
    ChooseSlot(game, "+ Game");
    PlaceTarget(game, "22");
    game.Choose("AppModeDropdown", 2);
    game.WaitForBoard();
    EXPECT_EQ(game.Logic().CurrentGame().LogicKind(), GameLogicKind::Ring);
    EXPECT_EQ(game.TextAt({4, 4}), "");
    EXPECT_EQ(game.TextOf("AppModeDropdown"), "Circane");

    // The kind belongs to the slot, so going back restores both the first board and its kind.
    ChooseSlot(game, "1");
    EXPECT_EQ(game.TextAt({4, 4}), "11");
    EXPECT_EQ(game.TextOf("AppModeDropdown"), "Sevrin");
}

TEST(CreatorWidgets, OfferTheNotationsThatHoldTheBoard) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    const Dropdown& notation = game.Get<Dropdown>("RepresentationDropdown");
    EXPECT_EQ(notation.Options().size(), NumberRepresentation::AllCodes.size());

    game.Enter({4, 4}, "255");
    // The options shrink with the contents: 255 takes eight digits in base 2, and that base is no
    // longer offered.
    EXPECT_EQ(std::ranges::count(notation.Options(), "2"), 0);
    game.Choose(notation, "8");
    // 255 is 3 x 64 + 7 x 8 + 7, hence 377 in base 8. The number stays the same and only its
    // writing changes.
    EXPECT_EQ(game.TextAt({4, 4}), "377");
    EXPECT_EQ(game.TextOf(notation), "8");
}

TEST(CreatorWidgets, AFiniteNumberSetLocksTheNotation) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    game.Tap("EditorRoot/AllowedNumbersHost");
    game.Choose(game.Get<Dropdown>("UiOverlayRoot"), "Cyclic group");
    game.Tap(game.FindText("Apply"));

    ASSERT_TRUE(game.Logic().Numbers().Set().IsFinite());
    EXPECT_EQ(game.TextOf("AllowedNumbersEditorLabel"), game.Logic().Numbers().Set().Code);
    // While the set is finite the notation cannot be chosen, so the dropdown stays visible but
    // does not react.
    EXPECT_FALSE(game.Get<Dropdown>("RepresentationDropdown").IsInteractable());
}

TEST(CreatorWidgets, ANumberSetThatTheBoardDoesNotFitKeepsTheDialogAndSaysWhy) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    // The dialog proposes Z5, whose numbers run from 0 to 4, so a 7 on the board blocks it. Z8
    // runs from 0 to 7 and fits.
    game.Enter({4, 4}, "7");
    game.Tap("EditorRoot/AllowedNumbersHost");
    game.Choose(game.Get<Dropdown>("UiOverlayRoot"), "Cyclic group");
    game.Tap(game.FindText("Apply"));

    EXPECT_EQ(game.Logic().Numbers().Set().Code, "Z");
    EXPECT_TRUE(game.IsShown("NumberSetConfigurator_v3"));
    EXPECT_EQ(game.TextOf("NumberSetConfigurator_v3/Refusal"),
              HexLocalization::Format("game.number_set.values_outside", {{"set", "Z5"}}));
    game.Choose("Param1Dropdown", "Z8");
    // Changing the parameter clears the refusal at once, before the new choice is applied.
    EXPECT_EQ(game.TextOf("NumberSetConfigurator_v3/Refusal"), "");
    game.Tap(game.FindText("Apply"));
    EXPECT_EQ(game.Logic().Numbers().Set().Code, "Z8");
    EXPECT_FALSE(game.IsShown("NumberSetConfigurator_v3"));
}

/// A target without a cell shows only in the bar, so the reason sends the player there rather than to the board.
TEST(CreatorWidgets, ATargetNumberThatANumberSetLacksIsNamedAsATarget) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    game.Choose("CreatorTargetingModeDropdown", "Value only");
    // The same 7 as a bare target, with no cell holding it, is refused too, but with a message of
    // its own.
    game.Enter("CreatorTargetValuesInput", "7");
    game.Tap("EditorRoot/AllowedNumbersHost");
    game.Choose(game.Get<Dropdown>("UiOverlayRoot"), "Cyclic group");
    game.Tap(game.FindText("Apply"));

    EXPECT_EQ(game.Logic().Numbers().Set().Code, "Z");
    EXPECT_EQ(game.TextOf("NumberSetConfigurator_v3/Refusal"),
              HexLocalization::Format("game.number_set.target_values_outside", {{"set", "Z5"}}));
}

TEST(CreatorWidgets, TypedValueTargetsSurviveARefreshButNotAChangeOfNotation) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    EXPECT_FALSE(game.IsShown("CreatorTargetValuesInput"));
    game.Choose("CreatorTargetingModeDropdown", "Value only");
    // The space and the trailing comma show whether the text is kept as typed. A field rebuilt
    // from the targets would read "8,9".
    game.Enter("CreatorTargetValuesInput", "8, 9,");
    EXPECT_EQ(game.Logic().CurrentGame().t, CreatorTargeting::ToValueOnlyTargets({8, 9}));

    game.Dispatcher().Bars().Refresh();
    game.Resize(kLandscape);
    EXPECT_EQ(game.TextOf("CreatorTargetValuesInput"), "8, 9,");

    // A new notation has to rewrite the field: 8 and 9 become 10 and 11 in base 8. The old text
    // would now mean other numbers or none.
    game.Controller().ApplyRepresentation("8");
    EXPECT_EQ(game.TextOf("CreatorTargetValuesInput"), "10,11");
    ChooseSlot(game, "+ Game");
    ChooseSlot(game, "1");
    EXPECT_EQ(game.TextOf("CreatorTargetValuesInput"), "10,11");
    // The targets themselves are still 8 and 9, so rewriting the text and changing slots did not
    // read "10,11" back as ten and eleven.
    EXPECT_EQ(game.Logic().CurrentGame().t, CreatorTargeting::ToValueOnlyTargets({8, 9}));
}

}  // namespace
}  // namespace vintaro::test
