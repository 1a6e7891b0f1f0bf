/*
 * Plays moves on a BoardTable and checks what the rules make of them: cell states, texts, locks,
 * sounds, the current target and the win. Most boards come from a short JSON record with two
 * sources in one column, and each entered value is judged against the lines through its cell.
 * Changes made directly to the settings reach the existing cells once the presentation is
 * reapplied. Later tests save and reload boards, edit games, change their numbers and check
 * solutions without a board.
 */
#include <algorithm>
#include <stdexcept>
#include <utility>

#include <gmock/gmock.h>

#include "board/rules/game_placement.h"
#include "board/rules/solution_check.h"
#include "support/board_table.h"

namespace vintaro {
namespace {

using enum HexaState;
using MoveSoundOutcome::CellDeleted;
using MoveSoundOutcome::GoodMove;
using MoveSoundOutcome::UnconnectedMove;
using MoveSoundOutcome::WrongMove;
using test::BoardTable;
using testing::ElementsAre;
using testing::IsEmpty;

// In this mode unconnected values stay on the board whatever the treatment says, and moves make no
// sound.
constexpr GameModeType kEditor = GameModeType::Dorivovada;
constexpr BoardSettings kAllow{.BaselessCellTreatment = BaselessCellTreatment::Allow};

/// Column 4 starts with 3 and 4 in rows 2 and 3, and so goes on with 7, 11, 18, 29 and 47.
std::string Column(const std::string& targets = "[[4,6,18]]", const std::string& more = "") {
    // The extra text follows the target list directly, so it has to bring its own leading comma.
    return R"({"s":[[4,2,3],[4,3,4]],"t":)" + targets + more + "}";
}

// Starts right above the two sources and goes up, because under strict construction a cell stays
// read-only until the one below it holds a valid value.
void EnterUpwards(BoardTable& table, std::initializer_list<const char*> texts) {
    CellIndex cell{4, 4};
    for (const char* text : texts) {
        table.Enter(cell, text);
        ++cell.y;
    }
}

TEST(Moves, BuildingTheChainWinsAndWritesTheSolution) {
    // The record claims a complexity of 5, and the win replaces it with 3, the weight of the chain
    // 7, 11, 18. The focus jumps to the target only after 11 has been entered, when 7 + 11 forces
    // its value.
    BoardTable table(Column("[[4,6,18]]", R"(,"gv":5)"));
    EXPECT_EQ(table.logic.GetFirstFocus(), (CellIndex{4, 2}));
    EXPECT_EQ(table.TextAt({4, 6}), "");
    EXPECT_TRUE(table.At({4, 5}).IsReadOnly());

    table.Enter({4, 4}, "7");
    EXPECT_FALSE(table.At({4, 5}).IsReadOnly());
    EXPECT_FALSE(table.focused);
    table.Enter({4, 5}, "11");
    EXPECT_EQ(table.focused, (CellIndex{4, 6}));
    table.Enter({4, 6}, "19");
    EXPECT_FALSE(table.win);
    table.Enter({4, 6}, "18");

    ASSERT_TRUE(table.win);
    EXPECT_EQ(table.win->points, 7);
    EXPECT_THAT(table.sounds, ElementsAre(GoodMove, GoodMove, WrongMove, GoodMove));
    EXPECT_EQ(table.logic.CurrentGame().gv, 3);
    EXPECT_EQ(table.logic.CurrentGame().sol, (CellList{{4, 4, 7}, {4, 5, 11}, {4, 6, 18}}));
}

TEST(Moves, TwoCellsOnOneLevelWeighThree) {
    // The columns give 1 + 2 = 3 and 2 + 3 = 5, and the row 3, 2, 5 joins them. The first level
    // has two cells and weighs 3, the second has one and weighs 1, so the path comes to 4.
    BoardTable table(R"({"t":[],"s":[[0,0,1],[0,1,2],[2,0,2],[2,1,3]],"gl":"tet"})");
    table.Enter({0, 2}, "3");
    table.Enter({2, 2}, "5");
    table.Enter({1, 2}, "2");
    EXPECT_EQ(CalculatePathOfTargetCell(table.field, table.At({1, 2})).complexity, 4);
}

TEST(Moves, TheTreatmentDecidesWhatBecomesOfAnUnconnectedValue) {
    const struct {
        BaselessCellTreatment treatment;
        GameModeType mode;
        HexaState state;
    } cases[]{
        {BaselessCellTreatment::Disable, GameModeType::Vozerirov, None},
        {BaselessCellTreatment::Allow, GameModeType::Vozerirov, SetAndUngrounded},
        {BaselessCellTreatment::Error, GameModeType::Vozerirov, Error},
        {BaselessCellTreatment::Error, kEditor, SetAndUngrounded},
        {BaselessCellTreatment::Disable, kEditor, SetAndUngrounded},
    };
    for (const auto& [treatment, mode, state] : cases) {
        BoardTable table(Column(), {.BaselessCellTreatment = treatment}, mode);
        // (0, 0) lies on no line with two sources, so nothing can confirm or refute the 5. The
        // treatment alone decides its state.
        table.Enter({0, 0}, "5");
        EXPECT_EQ(table.StateAt({0, 0}), state);
        EXPECT_EQ(table.TextAt({0, 0}), state == None ? "" : "5");
        EXPECT_EQ(table.sounds, mode == kEditor ? std::vector<MoveSoundOutcome>{} : std::vector{UnconnectedMove});
    }
}

TEST(Moves, AWrongValueErasesWhatStoodOnItAndUndoBringsThatBack) {
    BoardTable table(Column("[[4,9,76]]"));
    EnterUpwards(table, {"7", "11", "18"});
    // 3 + 4 is 7, so 8 is wrong, and the 11 and 18 above lose their footing and are erased. A
    // single undo has to bring back all three cells, and it adds no sound to the list.
    table.Enter({4, 4}, "8");
    EXPECT_EQ(table.StateAt({4, 4}), Error);
    EXPECT_EQ(table.TextAt({4, 6}), "");
    EXPECT_TRUE(table.At({4, 5}).IsReadOnly()) << "an error leads nowhere, though it was grounded before";

    table.Undo();
    EXPECT_EQ(table.TextAt({4, 6}), "18");
    EXPECT_EQ(table.StateAt({4, 4}), SetAndGrounded);
    table.Enter({4, 6}, "");
    EXPECT_FALSE(table.history.CanRedo());
    EXPECT_THAT(table.sounds, ElementsAre(GoodMove, GoodMove, GoodMove, WrongMove, CellDeleted));
}

// Each pass of the cascade frees the next of these cells from its error, so only a fourth pass leaves nothing that the
// sources do not ground.
TEST(Moves, StrictConstructionErasesWhatItsOwnErasingLeavesUngrounded) {
    BoardTable table(R"({"s":[[4,2,3],[4,3,4]],"t":[[4,8,99]],"gl":"tet"})", kAllow);
    const CellList values{{5, 2, 1}, {7, 4, 11}, {4, 6, 4}, {4, 7, 1}, {5, 4, 8},
                          {6, 3, 7}, {6, 5, 13}, {6, 4, 0}, {5, 3, 0}};
    for (const auto& [x, y, value] : values) table.Enter({x, y}, std::to_string(value));
    // The diagonal 1, 7, 11 through this cell does not add up. Such values could be entered
    // because the table started with Allow; the switch below makes the logic judge the whole board
    // again.
    ASSERT_EQ(table.StateAt({6, 3}), Error);

    table.settings.BaselessCellTreatment = BaselessCellTreatment::Disable;
    table.logic.ReapplyPlayFieldPresentation();
    for (const auto& [x, y, value] : values) EXPECT_EQ(table.TextAt({x, y}), "") << x << "," << y;
}

TEST(Moves, ContradictedCellsCloseOnlyWhenTheSettingsSaySo) {
    // The sources below ask for 3 + 4 = 7 in the gap, while those above ask for 2 - 1 = 1, so no
    // value fits. By default the cell still stays open.
    BoardTable table(R"({"t":[],"s":[[4,2,3],[4,3,4],[4,5,1],[4,6,2]]})");
    EXPECT_EQ(table.StateAt({4, 4}), None);
    EXPECT_FALSE(table.At({4, 4}).IsReadOnly());

    table.settings.ContradictingCellTreatment = ContradictingCellTreatment::Disable;
    table.logic.ReapplyPlayFieldPresentation();
    EXPECT_TRUE(table.At({4, 4}).IsReadOnly());
    EXPECT_EQ(table.At({4, 4}).VisualState(), None);

    // Closing a cell and showing that it is closed are separate settings. The conflict becomes
    // visible here without reapplying the presentation.
    table.settings.HighlightDisabledCells = true;
    EXPECT_EQ(table.At({4, 4}).VisualState(), Conflict);
    EXPECT_EQ(table.At({0, 0}).VisualState(), Disabled);
}

TEST(Moves, TextsAndValuesOutsideTheNumbersAreErrors) {
    // 777 in octal is 511, too large for 8C3S, and 7 is no element of Z5. The 0 stands far from
    // the sources, so it is the set N that refuses it and the sound is WrongMove, not
    // UnconnectedMove.
    const struct {
        const char *numbers, *text;
        CellIndex cell;
    } cases[]{{R"(,"r":"8C3S")", "777", {4, 4}}, {R"(,"n":"Z5")", "7", {4, 4}}, {R"(,"n":"N")", "0", {0, 0}}};
    for (const auto& [numbers, text, cell] : cases) {
        BoardTable table(Column("[[4,6]]", numbers));
        table.Enter(cell, text);
        EXPECT_EQ(table.StateAt(cell), Error) << numbers;
        EXPECT_THAT(table.sounds, ElementsAre(WrongMove));
    }
}

TEST(Moves, AProductWithoutAUniqueQuotientTakesAnyFactor) {
    // Diagonals multiply in this logic, and 0 times anything is 0, so the line accepts the 5
    // without implying it.
    BoardTable table(R"({"t":[[3,3,5]],"s":[[2,2,0],[4,4,0]],"gl":"ring"})");
    EXPECT_EQ(table.logic.GetFirstFocus(), (CellIndex{2, 2})) << "the target's value is not forced";
    table.Enter({3, 3}, "5");
    EXPECT_TRUE(table.win);
}

TEST(Moves, NothingIsLockedWhileTheSourcesFormNoPair) {
    // No two of these sources share a usable line, so strict locking would leave no cell to start
    // from.
    BoardTable table(R"({"t":[[4,6,18]],"s":[[0,0,3],[7,7,4],[40,40,1]]})");
    EXPECT_FALSE(table.At({4, 4}).IsReadOnly());
}

TEST(Moves, ATutorialKeepsItsCellsAsTheScriptSetThem) {
    BoardTable table(Column("[[4,4,7]]"));
    // While the table is frozen, neither processing, reapplying nor entering a value changes the
    // board. Otherwise the unconnected 5 would be erased and the 7 would win.
    table.frozen = true;
    table.At({0, 0}).SetText("5");
    table.At({0, 0}).MyState = Set;
    table.logic.ProcessCell(table.At({0, 0}));
    table.logic.ReapplyPlayFieldPresentation();
    table.Enter({4, 4}, "7");
    EXPECT_EQ(table.TextAt({0, 0}), "5");
    EXPECT_FALSE(table.win);
}

TEST(Moves, AGameThatCannotBeShownIsRefused) {
    // Base 2 ends at 63, and 1000000 has one digit more than the six that fit in base 10.
    EXPECT_THROW(BoardTable(Column("[[100]]", R"(,"r":"2")")), std::out_of_range);
    EXPECT_THROW(BoardTable(R"({"t":[],"s":[[0,0,1000000]]})"), std::out_of_range);
}

TEST(Placing, FindsTheGivenCellOrLocatedTargetThatLiesOffTheBoard) {
    // The hexagonal board has 10 columns of 11 cells, the square one 10 columns of 12.
    const struct {
        const char* game;
        std::optional<CellIndex> off;
    } cases[]{
        {R"({"t":[[9,10,7]],"s":[[0,0,3],[0,1,4]]})", std::nullopt},
        {R"({"t":[[9,11,7],[40]],"s":[[0,0,3]],"gl":"tet"})", std::nullopt},
        {R"({"t":[[40,60,7]],"s":[[4,4,3],[4,5,4]],"gl":"tet"})", CellIndex{40, 60}},
        {R"({"t":[[9,11,7]],"s":[[0,0,3]]})", CellIndex{9, 11}},
        {R"({"t":[[4,6]],"s":[[4,2,3],[10,3,4]],"gl":"ring"})", CellIndex{10, 3}},
        {R"({"t":[[4,6]],"s":[[-1,2,3],[4,12,4]],"gl":"tet"})", CellIndex{-1, 2}},
        {R"({"t":[[4,6,9]],"s":[[0,11,3]],"gl":"hex"})", CellIndex{0, 11}},
    };
    // A target of one number is a value without a place, so [40] cannot lie off the board. Two
    // numbers are a place, and three are a place and a value. When several cells lie outside, as
    // (-1, 2) and (4, 12) do, the first one is returned.
    for (const auto& [game, off] : cases) EXPECT_EQ(FindCellOffBoard(Game::FromJson(game)), off) << game;
}

TEST(Targets, UndoAndRedoRestoreTheCurrentTarget) {
    // The second target lies below the sources, where 1 + 3 = 4 has to hold. Its text is shown
    // while it waits and hidden once it becomes current, so undo has to restore the text as well
    // as the index. Redo must not make the first target blink again.
    BoardTable table(Column("[[4,4,7],[4,1,1]]"));
    table.Enter({4, 4}, "7");
    EXPECT_EQ(table.StateAt({4, 4}), TargetAchieved);
    EXPECT_EQ(table.TextAt({4, 1}), "");
    table.Enter({4, 1}, "2");

    table.Undo();
    table.Undo();
    EXPECT_EQ(table.shownTarget, 0);
    EXPECT_EQ(table.StateAt({4, 4}), TargetMutable);
    EXPECT_EQ(table.StateAt({4, 1}), FutureTarget);
    EXPECT_EQ(table.TextAt({4, 1}), "1");

    table.Redo();
    table.Redo();
    EXPECT_EQ(table.shownTarget, 1);
    EXPECT_EQ(table.TextAt({4, 1}), "2");
    EXPECT_FALSE(table.win);
    EXPECT_THAT(table.blinks, ElementsAre(CellIndex{4, 4}));

    table.Enter({4, 1}, "1");
    ASSERT_TRUE(table.win);
    EXPECT_THAT(table.win->targetCells, ElementsAre(CellIndex{4, 4}, CellIndex{4, 1}));
}

TEST(Targets, ATargetThatLosesItsSupportIsCurrentAgain) {
    for (const BoardSettings& settings : {BoardSettings{}, kAllow}) {
        BoardTable table(Column("[[4,5,11],[4,1,1]]"), settings);
        EnterUpwards(table, {"7", "11"});
        // The 11 was right, but without the 7 nothing derives it from the sources, so its target
        // opens again and the later one goes back to waiting.
        table.Enter({4, 4}, "");
        EXPECT_EQ(table.shownTarget, 0);
        EXPECT_EQ(table.StateAt({4, 5}), TargetMutable);
        EXPECT_EQ(table.StateAt({4, 1}), FutureTarget);
        EXPECT_EQ(table.TextAt({4, 1}), "1");

        EnterUpwards(table, {"7"});
        EXPECT_FALSE(table.win) << "the 1 that the later target shows was never entered";
    }
}

TEST(Targets, AStrayValueBesideATargetNeitherHelpsNorHurts) {
    // 4 + 7 = 11 contradicts the 99, but a value that is not grounded has no say against one that
    // is. It is left out of the recorded solution too.
    BoardTable last(Column("[[4,4,7]]"), kAllow);
    last.Enter({4, 5}, "99");
    last.Enter({4, 4}, "7");
    ASSERT_TRUE(last.win);
    EXPECT_EQ(last.logic.CurrentGame().sol, (CellList{{4, 4, 7}}));

    // The strays agree among themselves, as 1 + 99 = 100. Once 7 connects the 11 to the sources,
    // the grounded pair asks for 18 at (4, 6), so the 1 there becomes the error.
    BoardTable first(Column("[[4,5,11],[4,1,1]]"), kAllow);
    first.Enter({4, 7}, "99");
    first.Enter({4, 8}, "100");
    first.Enter({4, 6}, "1");
    first.Enter({4, 5}, "11");
    first.Enter({4, 4}, "7");
    EXPECT_EQ(first.StateAt({4, 5}), TargetAchieved);
    EXPECT_EQ(first.StateAt({4, 4}), SetAndGrounded);
    EXPECT_EQ(first.StateAt({4, 6}), Error);
}

TEST(Targets, ValueOnlyTargetsMustAllStandAtOnce) {
    BoardTable table(Column("[[7],[1]]"));
    table.Enter({4, 4}, "7");
    EXPECT_EQ(table.StateAt({4, 4}), TargetAchieved);
    EXPECT_FALSE(table.At({4, 4}).IsReadOnly());
    EXPECT_EQ(table.shownTarget, 1);
    EXPECT_THAT(table.blinks, ElementsAre(CellIndex{4, 4}));

    // Deleting the 7 takes back its target although it had already been reached. The 1 alone then
    // leaves the first target current, and both values have to stand before the win.
    table.Enter({4, 4}, "");
    table.Enter({4, 1}, "1");
    EXPECT_EQ(table.shownTarget, 0);
    EXPECT_FALSE(table.win);
    table.Enter({4, 4}, "7");
    EXPECT_TRUE(table.win);
}

TEST(SavedState, ComesBackPastTheTargetsAlreadyReached) {
    // Loading has to move past two reached targets without blinking and without making history, so
    // the player cannot undo into the time before the save. The editor reads the same record as a
    // plain list of targets.
    BoardTable before(Column("[[4,4,7],[4,5,11],[4,8,47]]"));
    EnterUpwards(before, {"7", "11", "18"});
    BoardTable after(before.Save());
    EXPECT_EQ(after.shownTarget, 2);
    EXPECT_EQ(after.StateAt({4, 5}), TargetAchieved);
    EXPECT_EQ(after.TextAt({4, 6}), "18");
    EXPECT_EQ(after.StateAt({4, 8}), TargetMutable);
    EXPECT_EQ(after.TextAt({4, 8}), "");
    EXPECT_THAT(after.blinks, IsEmpty());
    EXPECT_FALSE(after.history.CanUndo());

    BoardTable editor(before.Save(), {}, kEditor);
    EXPECT_EQ(editor.logic.CurrentTargetIndex(), 0);
    EXPECT_EQ(editor.StateAt({4, 4}), Target);
}

TEST(SavedState, AWrongValueStaysAnError) {
    BoardTable before(Column());
    // 9 + 3 is 12, not the 4 above it. The save has to keep the wrong value too.
    before.Enter({4, 1}, "9");
    before.Enter({4, 4}, "7");
    BoardTable after(before.Save());
    EXPECT_EQ(after.StateAt({4, 1}), Error);
    EXPECT_EQ(after.StateAt({4, 4}), SetAndGrounded);
}

TEST(SavedState, AValueThatFitsOneLineButBreaksAnotherDoesNotDisplaceTheChain) {
    // The 2 at (4, 5) follows straight from two sources, but breaks column 4, on whose 12 the 6 is built.
    BoardTable before(R"({"t":[[0,0,1]],"s":[[4,2,3],[4,3,4],[2,5,1],[3,5,1],[6,6,30],[7,6,48]],"gl":"tet"})");
    // Row 6 is built from the right: 18 + 30 = 48, then 12 + 18 = 30, then 6 + 12 = 18. The order
    // matters because each value needs the two to its right. In column 4, 7 + 2 is not 12.
    for (const auto& [cell, text] : {std::pair{CellIndex{4, 4}, "7"}, {{5, 6}, "18"}, {{4, 6}, "12"}}) {
        before.Enter(cell, text);
    }
    before.Enter({3, 6}, "6");
    before.Enter({4, 5}, "2");
    ASSERT_EQ(before.StateAt({4, 5}), Error);

    // In plain grid order, as other copies of the game save it, the list does not tell which value was the error.
    Game saved = Game::FromJson(before.Save());
    std::ranges::sort(saved.st.value(), {}, &CellValue::Index);
    BoardTable after(saved);
    for (const HexaScript& cell : before.field.Cells()) EXPECT_EQ(after.StateAt(cell.Index()), cell.MyState);
}

TEST(SavedState, OfTwoValuesThatContradictEachOtherTheLaterStaysTheError) {
    // Each value is right by its own sources, 3 + 4 = 7 and 1 + 1 = 2, but 4 + 7 is not 2. Both
    // orders are tried, as here nothing but the order of entry decides which value is kept.
    const CellValue fromColumn{4, 4, 7};
    const CellValue fromRow{4, 5, 2};
    for (const auto& [first, second] : {std::pair{fromColumn, fromRow}, {fromRow, fromColumn}}) {
        BoardTable before(R"({"t":[[0,0,1]],"s":[[4,2,3],[4,3,4],[2,5,1],[3,5,1]],"gl":"tet"})");
        for (const CellValue& cell : {first, second}) before.Enter(cell.Index(), std::to_string(cell.value));
        BoardTable after(before.Save());
        EXPECT_EQ(after.StateAt(first.Index()), SetAndGrounded);
        EXPECT_EQ(after.StateAt(second.Index()), Error);
    }
}

TEST(SavedState, ASolutionComesBackWholeWhereALaterTargetOffersAShortCut) {
    // Once the 2 at (5, 6) stands, the 18 beside it follows from it in one step.
    BoardTable won(R"({"t":[[4,6,18],[5,6,2],[4,1,1]],"s":[[4,2,3],[4,3,4],[6,6,20],[7,6,22]],"gl":"tet"})");
    // When 18 is entered it rests on 7 and 11. Later 2 + 20 = 22 confirms the 2, and 18 + 2 = 20
    // would explain the 18 without them.
    EnterUpwards(won, {"7", "11", "18"});
    won.Enter({5, 6}, "2");
    won.Enter({4, 1}, "1");
    ASSERT_TRUE(won.win);

    Game solved = won.logic.CurrentGame();
    // Moves the solution into the saved cells and clears it, so the new table has to find the win
    // from the cells alone.
    solved.st = std::exchange(solved.sol, std::nullopt);
    EXPECT_TRUE(BoardTable(solved).logic.HasCompleteSolutionOnField());
}

TEST(SavedState, HoldsEveryElementOfAFiniteSetWhateverNotationTheRecordNamed) {
    // 33 + 44 adds up place by place to 77, and neither place reaches 9. Base 2 cannot write these
    // digits, so the notation must not be applied to a finite set.
    BoardTable before(R"({"t":[[0,0]],"s":[[4,2,33],[4,3,44]],"n":"Z9+Z9","r":"2"})");
    before.Enter({4, 4}, "77");
    EXPECT_EQ(BoardTable(before.Save()).TextAt({4, 4}), "77");
}

TEST(ShownSolution, ReplacesThePlayersCellsAndTakesNoMoves) {
    BoardTable table(Column("[[4,4],[4,6]]", R"(,"sol":[[4,4,7],[4,5,11],[4,6,18]])"));
    // The 1 is a correct value, so it disappears because it belongs to the player, not because it
    // is wrong.
    table.Enter({4, 1}, "1");
    table.logic.EnterShowSolutionMode();
    EXPECT_EQ(table.TextAt({4, 1}), "");
    EXPECT_EQ(table.StateAt({4, 5}), SetAndGrounded);
    EXPECT_EQ(table.StateAt({4, 6}), Target);
    EXPECT_EQ(table.TextAt({4, 6}), "18");
    EXPECT_TRUE(table.At({4, 5}).IsReadOnly());

    table.Enter({4, 1}, "1");
    EXPECT_FALSE(table.win);
}

TEST(Editor, MarksBecomeTheGameAndTargetsKeepTheirOrder) {
    BoardTable editor(Game::Blank(GameLogicKind::Hex), {}, kEditor);
    for (const auto& [y, text] : {std::pair{2, "3"}, {3, "4"}, {4, "7"}, {5, "11"}, {1, "1"}})
        editor.Enter({4, y}, text);
    editor.Mark({4, 2}, Source);
    editor.Mark({4, 3}, Source);
    // The targets take the order of marking, 11 before 7 before 1, and unmarking the 7 closes the
    // gap without moving the others. The 7 then appears in the saved solution as a step towards
    // the 11.
    for (const int y : {5, 4, 1}) editor.Mark({4, y}, Target);
    editor.Mark({4, 4}, None);

    EXPECT_FALSE(editor.win);
    EXPECT_EQ(editor.Save(), R"({"t":[[4, 5, 11], [4, 1, 1]],"s":[[4, 2, 3], [4, 3, 4]],)"
                             R"("sol":[[4, 4, 7], [4, 5, 11], [4, 1, 1]],"gl":"hex"})");

    // Changing the targeting mode drops the existing targets, because a target with a place and
    // one without are stored differently.
    editor.logic.SetCreatorTargetingMode(TargetingMode::ValueOnly);
    EXPECT_THAT(editor.logic.CurrentGame().t, IsEmpty());
    EXPECT_FALSE(IsAnyTargetState(editor.StateAt({4, 5})));
    editor.logic.ApplyCreatorValueOnlyTargetsFromText("11, 1");
    editor.logic.SyncGameFromPlayField();
    EXPECT_EQ(editor.logic.CurrentGame().TargetCount(), 2);
    editor.logic.SetCreatorTargetingMode(TargetingMode::PositionOnly);
    EXPECT_THAT(editor.logic.CurrentGame().t, IsEmpty());
}

TEST(ChangingNumbers, RewritesTheCellsAndForgetsTheHistory) {
    BoardTable editor(Column("[]"), {}, kEditor);
    EnterUpwards(editor, {"7", "11"});
    // The values stay and their texts are rewritten, 11 as 0b. The history holds texts in the old
    // notation, so it is cleared.
    ASSERT_TRUE(editor.logic.ApplyRepresentation("16c2"));
    EXPECT_EQ(editor.TextAt({4, 5}), "0b");
    EXPECT_EQ(editor.StateAt({4, 5}), SetAndGrounded);
    EXPECT_FALSE(editor.history.CanUndo());

    editor.Enter({4, 1}, "01");
    // N has no negative numbers, so the complement notation gives way to plain base 16 and cannot
    // be chosen again.
    ASSERT_TRUE(editor.logic.ApplyAllowedNumbers("n"));
    EXPECT_EQ(editor.logic.CurrentGame().r, "16");
    EXPECT_FALSE(editor.history.CanUndo());
    EXPECT_FALSE(editor.logic.ApplyRepresentation("16C2"));

    ASSERT_TRUE(editor.logic.ApplyAllowedNumbers("Z12"));
    EXPECT_EQ(editor.logic.CurrentGame().r, "10");
    // 7 + 11 = 18 leaves 6 modulo 12. Going back to Z keeps the 6, which then has to be judged
    // anew.
    editor.Enter({4, 6}, "6");
    EXPECT_EQ(editor.StateAt({4, 6}), SetAndGrounded);
    ASSERT_TRUE(editor.logic.ApplyAllowedNumbers("Z"));
    EXPECT_EQ(editor.TextAt({4, 5}), "11");
    EXPECT_EQ(editor.StateAt({4, 6}), Error) << "7 + 11 is 6 only modulo 12";
}

TEST(ChangingNumbers, IsRefusedWhenAValueWouldNotFit) {
    BoardTable editor(Column("[[100]]"), {}, kEditor);
    const Game before = editor.logic.CurrentGame();
    // A refused change must leave the whole game as it was, so nothing can be rewritten before the
    // values are known to fit.
    EXPECT_FALSE(editor.logic.ApplyRepresentation("2"));
    EXPECT_FALSE(editor.logic.ApplyAllowedNumbers("Z7"));
    EXPECT_EQ(editor.logic.CurrentGame(), before);

    BoardTable ring(Game::Blank(GameLogicKind::Ring), {}, kEditor);
    EXPECT_FALSE(ring.logic.ApplyAllowedNumbers("P3"));
}

TEST(CheckSolution, AcceptsOnlyAChainThatHoldsFromTheSourcesToEveryTarget) {
    const Game task = Game::FromJson(Column("[[4,4,7],[4,6,18]]"));
    // The cells may come in any order. In the second game the 11 takes two steps, yet the result
    // is 1, the weight of the last target, as 1 + 3 = 4 follows straight from the sources.
    EXPECT_EQ(CheckSolution(task, {{4, 6, 18}, {4, 5, 11}, {4, 4, 7}}), 3);
    EXPECT_EQ(CheckSolution(Game::FromJson(Column("[[4,5,11],[4,4,7],[4,1,1]]")), {{4, 4, 7}, {4, 5, 11}, {4, 1, 1}}),
              1);

    // Reaching the targets is not enough: a wrong cell beside a valid chain, a new value on a
    // source or a cell off the board also refuses the list. The fourth list lacks the 7, so its 11
    // rests on nothing. The number printed on failure is the index in this array.
    const CellList refused[]{
        {},
        {{4, 4, 7}, {4, 6, 17}},
        {{4, 4, 7}, {4, 5, 11}},
        {{4, 5, 11}, {4, 6, 18}},
        {{4, 4, 7}, {4, 5, 10}, {4, 6, 18}},
        {{4, 4, 7}, {4, 5, 11}, {4, 6, 18}, {4, 1, 9}},
        {{4, 4, 7}, {4, 5, 11}, {4, 6, 18}, {4, 2, 0}},
        {{4, 4, 7}, {4, 5, 11}, {4, 6, 18}, {-1, 0, 0}},
        {{4, 4, 7}, {4, 5, 2000000000}},
    };
    for (const CellList& cells : refused) EXPECT_EQ(CheckSolution(task, cells), std::nullopt) << &cells - refused;
}

}  // namespace
}  // namespace vintaro
