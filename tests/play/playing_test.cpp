// Playing by taps alone.
#include <gtest/gtest.h>

#include "scene/image.h"
#include "scene/scene_object.h"
#include "support/game_driver.h"

namespace vintaro::test {
namespace {

/// 3 and 4 are given; 7 and 11 lead to the target 18 above them.
constexpr std::string_view kColumn = R"({"t":[[4,6,18]],"s":[[4,2,3],[4,3,4]]})";
// Each further value of the column is the sum of the two below it: 3 + 4 = 7, 4 + 7 = 11 and 7 +
// 11 = 18.
constexpr CellIndex kGiven{4, 3};
constexpr CellIndex kFirst{4, 4};
constexpr CellIndex kSecond{4, 5};
constexpr CellIndex kTarget{4, 6};

// Puts further JSON members, such as the number set or the kind of game, into a small column with
// the givens 1 and 2. The target has no value and so stays open. Doubled braces are how fmt writes
// a single one.
std::string ColumnOver(std::string_view members) {
    return fmt::format(R"({{"t":[[4,6]],"s":[[4,2,1],[4,3,2]],{}}})", members);
}

TEST(Playing, AGeneratedGameOfEachKindIsWonAndScores) {
    GameDriver game = GameDriver::Playing({.settings = [](GameSettings& settings) { settings.CurrentGameLevel = 5; }});
    // The hexagonal turn went to the game that was set up at wake.
    for (const GameLogicKind kind : {GameLogicKind::Tet, GameLogicKind::Ring, GameLogicKind::Hex}) {
        // The kinds take turns, and each new game asked for at the end of a round moves on to the
        // next. A different order would fail here before anything is solved.
        ASSERT_EQ(game.Logic().CurrentGame().LogicKind(), kind);
        const int64_t scoreBefore = game.Settings().TotalScore;
        game.Solve();
        ASSERT_TRUE(game.IsWon());
        EXPECT_GT(game.Settings().TotalScore, scoreBefore);
        game.Tap("EndOfGameOverlay/NewGame");
        game.WaitForBoard();
    }
    // One request for each win, so none is sent twice.
    EXPECT_EQ(game.platform.http.CountRequests("/games/archive/solve"), 3);
}

TEST(Playing, AReceivedGameIsWonWithoutPoints) {
    GameDriver game = GameDriver::Playing(kColumn);
    game.EnterCells({{4, 4, 7}, {4, 5, 11}});
    // The focus has moved up to the target by itself after the last entry.
    EXPECT_EQ(game.Focus(), kTarget);
    game.Enter(kTarget, "18");
    EXPECT_TRUE(game.IsWon());
    EXPECT_EQ(game.Settings().TotalScore, 0);
}

TEST(Playing, UndoRestoresWhatAWrongValueErasedAndRedoErasesItAgain) {
    GameDriver game = GameDriver::Playing(kColumn);
    // The 8 replaces the 7, and since 4 + 7 no longer holds, the 11 above it is erased. Both
    // changes form one step, which a single undo takes back.
    game.EnterCells({{4, 4, 7}, {4, 5, 11}, {4, 4, 8}});
    EXPECT_EQ(game.TextAt(kSecond), "");

    game.TapKey("choice.undo");
    EXPECT_EQ(game.TextAt(kFirst), "7");
    EXPECT_EQ(game.TextAt(kSecond), "11");

    // The focus is moved away first, so that it can only be the redo that brings it back to the
    // changed cell.
    game.TapCell({0, 0});
    game.TapKey("choice.redo");
    EXPECT_EQ(game.Focus(), kFirst);
    EXPECT_EQ(game.StateAt(kFirst), HexaState::Error);
    EXPECT_EQ(game.TextAt(kSecond), "");
}

TEST(Playing, TypingEndsInTheWayThatTheNextTapAsks) {
    // Each key with the text that it leaves in the cell. OK, redo and an arrow accept what was
    // typed, while Esc and undo drop it. Undo has nothing else to take back here, as the game has
    // just started.
    const std::vector<std::pair<std::string, std::string>> keptAfter{
        {"OK", "7"}, {"choice.redo", "7"}, {"choice.left", "7"}, {"Esc", ""}, {"choice.undo", ""}};
    GameDriver game = GameDriver::Playing();
    for (const auto& [key, kept] : keptAfter) {
        SCOPED_TRACE(key);
        game.StartGame(kColumn);
        game.TapCell(kFirst);
        game.TypeKeys("7");
        // The typing must still be open, or the key that follows would have nothing to end.
        ASSERT_EQ(game.StateAt(kFirst), HexaState::Changing);
        game.TapKey(key);
        EXPECT_EQ(game.TextAt(kFirst), kept);
        EXPECT_EQ(game.StateAt(kFirst), kept.empty() ? HexaState::None : HexaState::SetAndGrounded);
    }
}

TEST(Playing, TypingConfirmsItselfAWhileAfterTheLastKey) {
    GameDriver game = GameDriver::Playing(kColumn);
    // The 7 has to stand first, so that the 11 typed above it has ground and can end as
    // SetAndGrounded.
    game.Enter(kFirst, "7");
    game.TapCell(kSecond);
    // The second digit starts the wait anew: six seconds after the first one the cell is still
    // changing. Since 0.2 seconds more are enough, the wait lasts between 3 and 3.2 seconds from
    // the last key.
    for (const char* digit : {"1", "1"}) {
        game.TapKey(digit);
        game.RunFor(3);
        EXPECT_EQ(game.StateAt(kSecond), HexaState::Changing);
    }
    game.RunFor(0.2);
    EXPECT_EQ(game.StateAt(kSecond), HexaState::SetAndGrounded);
}

TEST(Playing, EscapeGivesAWrongValueBackItsError) {
    GameDriver game = GameDriver::Playing(kColumn);
    // 3 + 4 is not 9, so the value is an error. The focus stays on the cell, and the next key
    // types into it without another tap.
    game.Enter(kFirst, "9");
    game.TypeKeys("1");
    game.TapKey("Esc");
    EXPECT_EQ(game.TextAt(kFirst), "9");
    EXPECT_EQ(game.StateAt(kFirst), HexaState::Error);
}

TEST(Playing, AValueThatNothingLeadsToIsAnErrorInTheOpenTargetTooWhereTheSettingsSaySo) {
    const std::pair<BaselessCellTreatment, HexaState> cases[]{
        {BaselessCellTreatment::Allow, HexaState::TargetMutable},
        {BaselessCellTreatment::Error, HexaState::Error},
    };
    for (const auto& [treatment, state] : cases) {
        GameDriver game = GameDriver::Playing(
            kColumn, {.settings = [&](GameSettings& settings) { settings.BaselessCellTreatment = treatment; }});
        // 18 is the right value, but the cells for 7 and 11 are still empty. The setting decides
        // how the target is marked; the game is not won in either case.
        game.Enter(kTarget, "18");
        EXPECT_EQ(game.TextAt(kTarget), "18");
        EXPECT_EQ(game.StateAt(kTarget), state) << static_cast<int>(treatment);
        EXPECT_FALSE(game.IsWon());
    }
}

TEST(Playing, ErasingAValueClearsWhatStoodOnItAndThenTheErrorThatOnlyThoseContradicted) {
    // 30 contradicts 11 and 18 below it, but not the 7 that the player erases.
    GameDriver game = GameDriver::Playing(R"({"t":[[4,9,76]],"s":[[4,2,3],[4,3,4]]})");
    // 11 + 18 is 29, so 30 is an error.
    game.EnterCells({{4, 4, 7}, {4, 5, 11}, {4, 6, 18}, {4, 7, 30}});
    ASSERT_EQ(game.StateAt({4, 7}), HexaState::Error);

    game.TapCell(kFirst);
    game.TapKey("Del");
    game.TapKey("OK");
    // The 11 stood on the 7 and the 18 on both. Once they are gone, nothing is left that
    // contradicts the 30, and it goes as well.
    for (const int row : {4, 5, 6, 7}) EXPECT_EQ(game.TextAt({4, row}), "") << row;

    // One undo restores the whole chain, including the error mark, which must not be lost with the
    // text.
    game.TapKey("choice.undo");
    EXPECT_EQ(game.TextAt({4, 6}), "18");
    EXPECT_EQ(game.TextAt({4, 7}), "30");
    EXPECT_EQ(game.StateAt({4, 7}), HexaState::Error);
}

TEST(Playing, AValueThatErasingLeavesUngroundedIsClearedHoweverManyPassesItTakes) {
    // After the last entry, each erasure leaves another value without ground, and the 11 only in the third pass.
    GameDriver game = GameDriver::Playing(R"({"t":[[4,9,76]],"s":[[4,2,3],[4,3,4],[3,3,2],[5,3,5],[3,2,1]]})");
    game.EnterCells({{4, 4, 7}, {3, 4, 3}, {5, 4, 9}, {5, 5, 24}});
    // The 9 is erased and brought back, so the entries after it are made on a board that has been
    // through an undo.
    game.TapCell({5, 4});
    game.TapKey("Del");
    game.TapKey("OK");
    game.TapKey("choice.undo");
    game.EnterCells({{6, 4, 9}, {4, 5, 11}});
    ASSERT_EQ(game.TextAt({4, 5}), "11");

    // 9 in place of 7 takes the ground from the 11. Text and state are both checked, since an
    // emptied cell must not keep the mark of an ungrounded value.
    game.Enter({4, 4}, "9");
    EXPECT_EQ(game.TextAt({4, 5}), "");
    EXPECT_NE(game.StateAt({4, 5}), HexaState::SetAndUngrounded);
}

TEST(Playing, AnEditAfterAnUndoStartsFromWhatTheUndoLeft) {
    GameDriver game = GameDriver::Playing(kColumn);
    game.Enter(kFirst, "9");
    game.TapKey("choice.undo");
    // This edit starts from the empty cell that the undo left, not from the 9. The undo after it
    // must therefore lead back to an empty cell.
    game.Enter(kFirst, "7");
    game.TapKey("choice.undo");
    EXPECT_EQ(game.TextAt(kFirst), "");
}

TEST(Playing, GivenCellsTakeNoInputAndKeysDoNotReachTheBoard) {
    GameDriver game = GameDriver::Playing(kColumn);
    game.Enter(kGiven, "5");
    game.TapKey("Del");
    EXPECT_EQ(game.TextAt(kGiven), "4");

    game.TapCell(kFirst);
    // Type and PressKey act as the keyboard, unlike TypeKeys and TapKey, which tap the key pad.
    // Neither a digit nor an arrow from there may change the board or its focus.
    game.Type("7");
    game.PressKey(Key::Up);
    EXPECT_EQ(game.TextAt(kFirst), "");
    EXPECT_EQ(game.Focus(), kFirst);
}

TEST(Playing, TheKeyPadOffersWhatTheNumbersAllow) {
    struct Case {
        std::string members;
        std::string keys;
        std::string shown;
    };
    // What is typed and what the cell then shows. The minus changes the sign even after the digit,
    // but does nothing in N+0. In N a leading 0 is refused, so 010 gives 10. Base 2 drops the 2
    // and the 9 of 1291, and base 16 takes f. Z12 ends at 11, which is b, so c is refused.
    const std::vector<Case> cases{
        {R"("n":"Z")", "5-", "-5"},   {R"("n":"N+0")", "-5-", "5"}, {R"("n":"N")", "010", "10"},
        {R"("r":"2")", "1291", "11"}, {R"("r":"16")", "1f", "1f"},  {R"("n":"Z12")", "cb", "b"},
    };
    GameDriver game = GameDriver::Playing();
    for (const Case& test : cases) {
        game.StartGame(ColumnOver(test.members));
        game.TapCell(kFirst);
        game.TypeKeys(test.keys);
        EXPECT_EQ(game.TextAt(kFirst), test.shown) << test.members;
    }
}

TEST(Playing, AnElementOfAFiniteSetCountsOnlyWhenItIsComplete) {
    GameDriver game = GameDriver::Playing(ColumnOver(R"("n":"Z3+Z4")"));
    game.TapCell(kFirst);
    game.TypeKeys("0");
    // A plain number would have confirmed itself by now. Half an element is no value, so it stays
    // open, and leaving the cell discards it.
    game.RunFor(4);
    EXPECT_EQ(game.StateAt(kFirst), HexaState::Changing);
    game.TapCell(kSecond);
    EXPECT_EQ(game.TextAt(kFirst), "");

    game.TapCell(kFirst);
    // With the second part the element is complete and is accepted at once, without OK or a wait.
    game.TypeKeys("03");
    EXPECT_EQ(game.StateAt(kFirst), HexaState::SetAndGrounded);
}

TEST(Playing, ArrowsFollowTheRowsAndStopAtTheEdge) {
    GameDriver game = GameDriver::Playing();
    for (const char* kind : {R"("gl":"hex")", R"("gl":"tet")"}) {
        game.StartGame(ColumnOver(kind));
        game.TapCell({2, 1});
        // The second step down starts in row 0 and stays there: at the edge the focus neither
        // leaves the board nor wraps around.
        const std::vector<std::pair<std::string, CellIndex>> steps{
            {"right", {3, 1}}, {"right", {4, 1}}, {"left", {3, 1}}, {"left", {2, 1}},
            {"down", {2, 0}},  {"down", {2, 0}},  {"up", {2, 1}}};
        for (const auto& [arrow, focus] : steps) {
            game.TapKey("choice." + arrow);
            EXPECT_EQ(game.Focus(), focus) << kind << arrow;
        }
    }
}

TEST(Playing, ABlankSlotOfTheKeyPadIsNoKey) {
    GameDriver game = GameDriver::Playing(ColumnOver(R"("gl":"tet")"));
    // The column of one key and the row of another meet where this layout has no key.
    const Vec2 blankSlot{game.PointOfKey("choice.down").x, game.PointOfKey("OK").y};
    game.TapCell(kFirst);
    game.TapAt(blankSlot);
    EXPECT_EQ(game.StateAt(kFirst), HexaState::None);

    game.TypeKeys("3");
    // With a digit typed, the tap must neither confirm nor cancel it, which a key or a tap beside
    // the pad might do.
    game.TapAt(blankSlot);
    EXPECT_EQ(game.StateAt(kFirst), HexaState::Changing);
    EXPECT_TRUE(game.Dispatcher().IsPlayScreenShown());
}

TEST(Playing, TheShownSolutionSurvivesTypingUndoAndRedo) {
    GameDriver game = GameDriver::Playing({.settings = [](GameSettings& settings) { settings.CurrentGameLevel = 3; }});
    // Copied before anything is entered, to compare the board with later.
    const CellList solution = game.Logic().CurrentGame().sol.value();
    game.EnterCells({solution[0], solution[1]});
    game.TapKey("choice.undo");
    // The solution is shown while there are steps to undo and to redo and a value is half typed.
    // Each of these could write an old text over a solved cell.
    game.TypeKeys("999");
    game.Controller().EnterShowSolutionMode();

    // The order matters: Esc would end the typing, undo and redo would walk through the history,
    // and the last two would edit. The whole solution is compared after each key.
    for (const char* key : {"Esc", "choice.undo", "choice.redo", "choice.undo", "5", "Del"}) {
        game.TapKey(key);
        for (const CellValue& cell : solution) EXPECT_EQ(game.Cell(cell.Index()).GetValue(), cell.value) << key;
    }
}

TEST(Playing, APressThatAControlTakesIsNoClickButStillASwipe) {
    GameDriver game = GameDriver::Playing(kColumn);
    SceneObject& cover = game.Root().AddChild("Cover");
    cover.Add<Image>();

    game.Press(game.PointOfCell({0, 0}));
    // The press is still visible in the raw input, which is what a swipe needs, even though the
    // cover took it.
    EXPECT_TRUE(game.Dispatcher().Input().down0 || game.Dispatcher().Input().low0);
    // As a dropdown's list does, which closes on the press.
    cover.Destroy();
    // The cover is gone by now and the release falls on the bare cell. What counts is who took the
    // press, so no click follows.
    game.Release();
    EXPECT_NE(game.Focus(), (CellIndex{0, 0}));

    // Shows that the cell takes a click when nothing covers it, so the check above did not pass
    // for another reason.
    game.TapCell({0, 0});
    EXPECT_EQ(game.Focus(), (CellIndex{0, 0}));
}

TEST(Playing, ResizingKeepsTheGameItsHistoryAndTheTyping) {
    GameDriver game = GameDriver::Playing(kColumn);
    game.Enter(kFirst, "7");
    game.TapCell(kSecond);
    // The first digit is typed before the window changes and the second after it. Only if the open
    // typing survives do they make 11.
    game.TypeKeys("1");
    game.Resize(kLandscape);

    game.TypeKeys("1");
    game.TapKey("OK");
    EXPECT_EQ(game.TextAt(kSecond), "11");
    // The cells have moved with the new layout, and the tap must find them at their new places.
    game.TapCell({0, 0});
    EXPECT_EQ(game.Focus(), (CellIndex{0, 0}));
    // The first undo takes back the 11 and the second the 7, which was entered before the resize.
    game.TapKey("choice.undo");
    game.TapKey("choice.undo");
    EXPECT_EQ(game.TextAt(kFirst), "");
}

TEST(Editor, APuzzleBuiltByTapsCanBePlayed) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Ring);
    for (const CellValue given : CellList{{2, 2, 3}, {3, 3, 4}}) {
        game.EnterCells({given});
        game.TapKey("choice.source");
    }
    // In this kind of game the two givens lead to their product, 3 times 4.
    game.Enter({4, 4}, "12");
    game.TapKey("choice.target");
    // Marked and marked again, this cell is no target any more, and the built game below holds
    // just the one at {4, 4}.
    game.TapCell({7, 7});
    game.TapKey("choice.target");
    game.TapKey("choice.target");
    EXPECT_FALSE(game.IsWon());

    const Game built = game.Logic().CurrentGame();
    EXPECT_EQ(built.s, (CellList{{2, 2, 3}, {3, 3, 4}}));
    EXPECT_EQ(built.t, (TargetList{{CellIndex{4, 4}, 12}}));
    // The game goes through its JSON text on the way to play, so marks and values must survive
    // being written and read.
    game.StartGame(built.ToJson());
    game.Enter({4, 4}, "12");
    EXPECT_TRUE(game.IsWon());
}

TEST(Editor, UndoingAMarkGivesTheCellItsStateBack) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    game.Enter(kGiven, "4");
    // Taken from the board before the mark, so that the undo is compared with what really stood
    // there.
    const HexaState unmarked = game.StateAt(kGiven);
    game.TapKey("choice.source");
    game.TapKey("choice.undo");
    EXPECT_EQ(game.StateAt(kGiven), unmarked);
    EXPECT_TRUE(game.Logic().CurrentGame().s.empty());
}

TEST(Editor, ALayoutMayAddKeysThatClearAMarkAndOpenTheMenu) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Tet);
    auto& keys = GameDriver::Settings().ChoiceFields.at("TETCREATOR").KeysAndTexts;
    // Moves an entry to another key code and changes its text, keeping its other members. `old`
    // must be in the map, since extracting a missing key gives an empty node without a value, and
    // `code` must be free, since emplace does not replace an entry.
    const auto replaceKey = [&keys](KeyCode old, KeyCode code, const char* text) {
        KeyMapping key = keys.extract(old).mapped();
        key.Text = text;
        keys.emplace(code, key);
    };
    replaceKey(KeyCode::LeftArrow, KeyCode::R, "Reset");
    replaceKey(KeyCode::RightArrow, KeyCode::M, "Menu");
    // The pad is rebuilt from the settings only now; until then it has its former keys.
    game.Controller().RefreshChoiceFieldFromSettings();

    game.Enter(kGiven, "4");
    for (const char* mark : {"choice.source", "choice.target"}) {
        game.TapKey(mark);
        game.TapKey("Reset");
        EXPECT_TRUE(game.Logic().CurrentGame().s.empty() && !game.Logic().CurrentGame().TargetExists()) << mark;
    }

    game.TypeKeys("12");
    // Opening the menu ends the typing by accepting it, so the 12 stays in the cell.
    game.TapKey("Menu");
    EXPECT_TRUE(game.Dispatcher().Screens().IsShown(Screen::MainMenu));
    EXPECT_FALSE(game.Controller().MyUserEventMachine().IsChanging());
    EXPECT_EQ(game.TextAt(kGiven), "12");
}

TEST(Editor, ChangingTheNumbersCancelsTypingAndSwitchesTheKeyPad) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    game.Enter(kGiven, "11");
    game.TapKey("choice.source");
    game.TapCell(kFirst);
    game.TypeKeys("999");

    // The accepted 11 is shown as b in base 16, while the open typing is dropped, since its digits
    // belong to the old notation.
    ASSERT_TRUE(game.Controller().ApplyRepresentation("16"));
    EXPECT_EQ(game.TextAt(kGiven), "b");
    EXPECT_EQ(game.TextAt(kFirst), "");
    game.TypeKeys("ff");

    // Z12 reaches from 0 to 11. The 11 on the board still belongs to it, ff does not, and the key
    // c, which is 12, is disabled.
    ASSERT_TRUE(game.Controller().ApplyAllowedNumbers("Z12"));
    EXPECT_EQ(game.TextAt(kFirst), "");
    EXPECT_EQ(game.KeyCell("c").MyState, HexaState::Disabled);
    // Z5 ends at 4 and cannot hold the given 11, so the change is refused.
    EXPECT_FALSE(game.Controller().ApplyAllowedNumbers("Z5"));
}

TEST(Editor, ValueOnlyTargetingDisablesTheTargetKey) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    game.Logic().SetCreatorTargetingMode(TargetingMode::ValueOnly);
    // The key takes the new targeting mode from the settings only when the pad is refreshed.
    game.Controller().RefreshChoiceFieldFromSettings();
    game.TapCell(kFirst);
    game.TapKey("choice.target");
    EXPECT_EQ(game.StateAt(kFirst), HexaState::None);
}

/// Waits for an answer in one cell at a time.
class FakeGuide final : public TutorialGuide {
public:
    bool IsActive() const override { return true; }
    // While nothing is awaited, the comparison with an empty optional is false, and no cell can be
    // edited.
    bool AllowsEditingCell(CellIndex cell) const override { return cell == awaited; }
    std::optional<CellIndex> TryGetRecValTarget() const override { return awaited; }
    void NotifyCellCommitted(CellIndex /*cell*/, const std::string& text) override { answers.push_back(text); }

    std::optional<CellIndex> awaited;
    std::vector<std::string> answers;
};

TEST(GuidedPlay, OnlyTheAwaitedCellIsEditedAndEarlierAnswersCannotBeUndone) {
    // Declared before the driver, so that it outlives the controller that is handed its address.
    FakeGuide guide;
    GameDriver game = GameDriver::Playing(kColumn);
    game.Controller().SetTutorialGuide(&guide);
    guide.awaited = kFirst;
    // The tap goes to another cell, but the focus stays with the awaited one, and the 7 arrives
    // there.
    game.Enter({0, 0}, "7");
    EXPECT_EQ(game.TextAt(kFirst), "7");

    guide.awaited = kSecond;
    // The guide has moved on to the next cell, so the answer before it is closed. The refused undo
    // must not report another answer either.
    game.TapKey("choice.undo");
    EXPECT_EQ(game.TextAt(kFirst), "7");
    EXPECT_EQ(guide.answers, std::vector<std::string>{"7"});
}

TEST(GuidedPlay, AWaitThatEndsDuringTypingLeavesTheCellToTheScript) {
    FakeGuide guide;
    GameDriver game = GameDriver::Playing(kColumn);
    game.Controller().SetTutorialGuide(&guide);
    guide.awaited = kFirst;
    game.TypeKeys("9");

    // This is how a script takes over: it drops the focus and writes its own value while the 9 is
    // still being typed.
    game.Controller().MyUserEventMachine().ClearPlayFieldFocus();
    game.Controller().PlayFieldScript().GetObj(kFirst)->SetText("7");
    game.Controller().RefreshPlayFieldFromSettings();
    guide.awaited = CellIndex{4, 1};
    // Longer than the time after which typing confirms itself. A 9 that was still pending would
    // now replace the 7, and Esc could bring back the empty cell from before it.
    game.RunFor(4);
    game.TapKey("Esc");
    game.Enter({4, 1}, "1");
    EXPECT_EQ(game.TextAt(kFirst), "7");
    // The abandoned 9 must not be reported as an answer.
    EXPECT_EQ(guide.answers, std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace vintaro::test
