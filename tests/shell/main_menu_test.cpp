// The commands of the main menu, and what the library is given to save.
#include <gtest/gtest.h>

#include "exchange/game_record_io.h"
#include "exchange/game_share_codec.h"
#include "scene/button.h"
#include "shell/menu/board_saver.h"
#include "support/game_driver.h"
#include "support/library_driver.h"

namespace vintaro::test {
namespace {

void OpenMenu(GameDriver& game) {
    game.TapUpperMenu("MenuButton");
}

// Expects the menu to be closed, and returns only when the board is ready, so the caller can enter
// cells at once.
void RunCommand(GameDriver& game, const char* button) {
    OpenMenu(game);
    game.Tap(button);
    game.WaitForBoard();
}

// Opens the menu just to read the button's state and leaves by Escape, so no command is run. Must
// be called with the menu closed.
bool Offers(GameDriver& game, const char* button) {
    OpenMenu(game);
    const bool isOffered = game.Get<Button>(button).IsInteractable();
    game.PressKey(Key::Escape);
    return isOffered;
}

// Starts list play at its controller, without going through the library window. The reference
// belongs to the game passed in and must not outlive it.
GameListSessionController& BeginList(GameDriver& game) {
    GameListSessionController& listPlay = game.Dispatcher().Library().ListPlay();
    listPlay.Begin(ChainList({3, 5}), std::nullopt);
    game.WaitForBoard();
    return listPlay;
}

TEST(MainMenu, ShowsTheSolutionOfAGeneratedPuzzleOnlyAndOnce) {
    GameDriver game = GameDriver::Playing();
    // Read before the command runs, so that the value shown can be compared with the puzzle's own
    // solution.
    const CellValue last = game.Logic().CurrentGame().sol.value().back();
    RunCommand(game, "B_ShowSolution");
    EXPECT_EQ(game.TextAt(last.Index()), std::to_string(last.value));
    EXPECT_FALSE(Offers(game, "B_ShowSolution"));

    // This game carries a solution and one entered cell, but it was not generated here, so its
    // solution must not be offered.
    Game loaded = ChainGame();
    loaded.sol = ChainSolution();
    loaded.st = CellList{ChainSolution().front()};
    game.StartGame({.presetGame = loaded});
    EXPECT_FALSE(Offers(game, "B_ShowSolution"));
}

TEST(MainMenu, AFinishedGameIsReturnedToByEscapeOnly) {
    GameDriver game = GameDriver::Playing();
    EXPECT_TRUE(Offers(game, "B_BackToGame"));
    game.Solve();
    EXPECT_FALSE(Offers(game, "B_ShowSolution"));
    EXPECT_FALSE(Offers(game, "B_BackToGame"));
    EXPECT_TRUE(game.Dispatcher().IsPlayScreenShown());

    OpenMenu(game);
    // Return now has to lead on to a board that can be played, as going back to the finished game
    // is not offered.
    game.PressKey(Key::Return);
    game.WaitForBoard();
    game.Solve();
    EXPECT_TRUE(game.IsWon());
}

TEST(MainMenu, BackLeadsToAGameThatWasDealtWhileItWasOpen) {
    GameDriver game = GameDriver::Playing();
    BeginList(game);
    game.EnterCells(ChainSolution(3));
    // The menu opens right after the first game is solved, before the next one is dealt. That
    // happens behind the menu during the wait, and the way back must lead to the chain from 5.
    OpenMenu(game);
    game.RunFor(8);
    game.Tap("B_BackToGame");
    game.WaitForBoard();
    EXPECT_EQ(game.Logic().CurrentGame().s, ChainGame(5).s);
}

TEST(MainMenu, EveryCommandThatStartsAGameEndsListPlay) {
    GameDriver game = GameDriver::Playing();
    for (const char* button : {"B_NewGame", "B_CreatorPlayer", "B_Tutorial"}) {
        // Begun anew in each round, because the command of the round before has ended the list.
        const GameListSessionController& listPlay = BeginList(game);
        // Shows first that opening the menu and going back leaves list play active, so that its
        // end can be put down to the command alone.
        RunCommand(game, "B_BackToGame");
        EXPECT_TRUE(listPlay.IsActive());
        RunCommand(game, button);
        EXPECT_FALSE(listPlay.IsActive()) << button;
    }
}

TEST(MainMenu, NewGameStaysInTheEditorAndEmptiesItsList) {
    GameDriver game = GameDriver::Playing();
    RunCommand(game, "B_CreatorPlayer");
    GameListWorkingBuffer& workingList = game.Dispatcher().Library().WorkingList();
    workingList.Append(ChainGame());
    RunCommand(game, "B_NewGame");
    EXPECT_EQ(game.Dispatcher().GameMode(), GameModeType::Dorivovada);
    // An emptied working list counts 1 and not 0, as it still holds the game being edited.
    EXPECT_EQ(workingList.Count(), 1);

    OpenMenu(game);
    game.Tap(game.FindText("Leave the editor"));
    game.WaitForBoard();
    EXPECT_EQ(game.Controller().CurrentFieldSessionMode(), FieldSessionMode::GeneratedPlay);
}

TEST(MainMenu, AboutReturnsToItAndQuitEndsTheApp) {
    GameDriver game = GameDriver::Playing();
    OpenMenu(game);
    game.Tap("B_About");
    EXPECT_FALSE(game.CanReach("B_Quit"));
    // Escape leads from About to the menu, not to the board, so B_Quit can be tapped without
    // opening the menu again.
    game.PressKey(Key::Escape);
    game.Tap("B_Quit");
    game.RunFor(1.2);
    EXPECT_TRUE(game.platform.quitRequested);
}

TEST(MainMenu, ALinkThatComesWhileTheGameQuitsIsLeftToTheNextStart) {
    GameDriver game = GameDriver::Playing();
    const std::string link = GameShareCodec::BuildShareUrl("https://example.org/share", ChainGame().ToJson());
    OpenMenu(game);
    game.Tap("B_Quit");
    // False means that the link was not taken. The check comes directly after the tap, with no
    // time run in between.
    EXPECT_FALSE(game.platform.OpenLink(link)) << "taken from the first frame of the curtain on";
    game.RunFor(1.2);
    ASSERT_TRUE(game.platform.quitRequested);
    EXPECT_NE(game.Logic().CurrentGame().s, ChainGame().s);

    // The same driver is started a second time, with the link set before StartPlaying as a launch
    // link.
    game.Quit();
    game.platform.launchLink = link;
    game.StartPlaying();
    EXPECT_EQ(game.Logic().CurrentGame().s, ChainGame().s);
    EXPECT_TRUE(game.platform.OpenLink(link)) << "the new game takes links";
}

/// What the saved text holds, a letter for each game: task, state (p for progress) or solution. "-" for no text.
std::string Saved(BoardSaver& saver, GameSaveKind kind, SaveScope scope) {
    // What the form offers and what can be written must agree, so both are asked for the same kind
    // and scope and compared.
    const bool isOffered = saver.CanSelectSaveKind(kind, scope);
    const auto text = saver.SerializeGameForSave({.kind = kind, .currentGameOnly = scope == SaveScope::CurrentGame});
    EXPECT_EQ(isOffered, text.has_value());
    if (!text) return "-";

    const GameOrList record = *GameRecordIo::TryDeserializeRecord(*text);
    const auto* list = std::get_if<GameList>(&record);
    std::string letters;
    // A single game is wrapped in a vector so that one loop serves both forms. The solution is
    // tested before the state, so a game with both counts as solved: a list with its first game
    // solved and its second untouched gives "st".
    for (const Game& game : list != nullptr ? list->games : std::vector{std::get<Game>(record)}) {
        letters += game.HasSolution() ? 's' : game.HasState() ? 'p' : 't';
    }
    return letters;
}

/// As task, with state and with solution.
std::string SavedInEachKind(GameDriver& game, SaveScope scope) {
    // Joins the three results with spaces. "t p -" means that the task and the progress can be
    // saved but no solution.
    BoardSaver saver(game.Dispatcher().Library());
    std::string summary = Saved(saver, GameSaveKind::TaskOnly, scope);
    summary += " " + Saved(saver, GameSaveKind::WithState, scope);
    return summary + " " + Saved(saver, GameSaveKind::WithSolution, scope);
}

TEST(Saving, AGeneratedPuzzleNeverGivesItsOwnSolutionAwayNorLosesIt) {
    GameDriver game = GameDriver::Playing({.settings = [](GameSettings& settings) { settings.CurrentGameLevel = 4; }});
    const CellList solution = game.Logic().CurrentGame().sol.value();
    // The puzzle has a solution of its own, yet none is offered until the player has entered it.
    EXPECT_EQ(SavedInEachKind(game, SaveScope::WholeList), "t - -");
    game.EnterCells({solution.front()});
    EXPECT_EQ(SavedInEachKind(game, SaveScope::WholeList), "t p -");
    EXPECT_TRUE(Offers(game, "B_ShowSolution"));
    // The first cell is already in place, so the rest starts at the second. Once solved, the game
    // is saved with its solution and no longer as progress.
    game.EnterCells({solution.begin() + 1, solution.end()});
    EXPECT_EQ(SavedInEachKind(game, SaveScope::WholeList), "t - s");
}

TEST(Saving, AListBeingPlayedGoesWholeOrByItsCurrentGame) {
    GameDriver game = GameDriver::Playing();
    BeginList(game);
    EXPECT_EQ(SavedInEachKind(game, SaveScope::WholeList), "tt - -");
    game.EnterCells(ChainSolution(3));
    game.WaitForBoard();
    // The first game is solved and the second is on the board, so the whole list has progress to
    // save while the current game has none.
    EXPECT_EQ(SavedInEachKind(game, SaveScope::WholeList), "tt st -");
    EXPECT_EQ(SavedInEachKind(game, SaveScope::CurrentGame), "t - -");
    game.EnterCells(ChainSolution(5));
    EXPECT_EQ(SavedInEachKind(game, SaveScope::WholeList), "tt - ss");
    EXPECT_EQ(SavedInEachKind(game, SaveScope::CurrentGame), "t - s");
}

TEST(Saving, TheEditorSavesASketchWithItsCellsAndAListByAllItsGames) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    game.Enter({4, 4}, "7");
    BoardSaver saver(game.Dispatcher().Library());
    // Even as a task, a sketch keeps its entered cell, hence "p" and not "t".
    EXPECT_EQ(Saved(saver, GameSaveKind::TaskOnly, SaveScope::CurrentGame), "p");

    // The list is loaded before its first game is put on the board, so the solution entered below
    // counts for that game in the list.
    game.Dispatcher().Library().WorkingList().Load(ChainList({3, 5}), std::nullopt);
    game.StartGame({.mode = GameModeType::Dorivovada, .presetGame = ChainGame(3)});
    EXPECT_EQ(SavedInEachKind(game, SaveScope::WholeList), "tt - -");
    // The editor's target holds its value already.
    game.EnterCells({ChainSolution(3)[0], ChainSolution(3)[1]});
    EXPECT_EQ(SavedInEachKind(game, SaveScope::CurrentGame), "t - s");
    // One solved game makes the current game savable as a solution, but the whole list only as
    // progress until the second is solved too.
    EXPECT_EQ(SavedInEachKind(game, SaveScope::WholeList), "tt st -");
}

TEST(Saving, NothingOfATutorialCanBeSaved) {
    GameDriver game = GameDriver::Playing();
    game.StartGame({.mode = GameModeType::Tutorial, .presetGame = ChainGame()});
    // Asked with the state of a game in play, so the refusal comes from the tutorial mode and not
    // from the main state.
    EXPECT_FALSE(BoardSaver(game.Dispatcher().Library()).CanSaveCurrentGame(MainStateType::InGame));
}

}  // namespace
}  // namespace vintaro::test
