/*
 * Plays lists of games against a recording host. Begin opens a game; a solve is checked on the
 * board and then handled by a routine that saves it and moves on as the test runs the clock
 * forward. The numbers given to ChainList are the first givens of its games, so the board tells
 * which game is open. The path given to Begin names the library entry that solves are saved to.
 * The last tests cover the list being put together and games that arrive by link.
 */
#include <gmock/gmock.h>

#include "exchange/game_record_io.h"
#include "library/game_deep_link_loader.h"
#include "library/operations/library_storage.h"
#include "library/operations/string_store_ops.h"
#include "settings/user_conf.h"
#include "support/library_driver.h"

namespace vintaro::test {
namespace {

using testing::ElementsAre;

constexpr const char* kPath = "Vintaro/list";

// Members are destroyed in reverse order: play refers into host and must follow it, and routines
// goes first, before the host that its routine works on.
class ListPlay : public testing::Test {
protected:
    // The same list goes into the library and into play, because a solve is saved only over an
    // entry that holds the games being played.
    void BeginStored(const GameList& list) {
        PutInLibrary(kPath, list.ToJson());
        play.Begin(list, kPath);
    }

    int FirstGivenOnBoard() const { return host.logic.CurrentGame().s[0].value; }

    // The autosave is done by the time Start returns; dismissing the solve and opening the next
    // game need runtime.RunFor. A failed ASSERT_TRUE leaves only this helper, not the test that
    // called it.
    void Solve() {
        host.logic.ApplyStateCellsToPlayField(ChainSolution(FirstGivenOnBoard()));
        ASSERT_TRUE(host.logic.CheckSolutionAndWriteToGame());
        routines.Start(play.HandleSolveRoutine(host.logic.CurrentGame()));
    }

    TestRuntime runtime;
    RecordingLibraryHost host;
    GameListSessionController& play = host.listPlay;
    GameDeepLinkLoader& links = GameDeepLinkLoader::Instance();
    RoutineHost routines;
};

TEST_F(ListPlay, SkipsSolvedGamesStoresEachSolveAndStaysOnTheLast) {
    GameList list = ChainList({1, 2, 3});
    list.MarkSolved(1, ChainSolution(2));
    host.inCompetition = true;
    BeginStored(list);
    EXPECT_FALSE(host.inCompetition);
    EXPECT_FALSE(play.ShouldPlayVictoryFanfare());

    Solve();
    // While a solve is being handled, the player cannot switch games.
    EXPECT_FALSE(play.SelectGame(1));
    runtime.RunFor(0.4);
    EXPECT_EQ(FirstGivenOnBoard(), 3);
    // Game 1 was solved beforehand and game 0 just now, so game 2 is the last one open and its
    // solve ends the list.
    EXPECT_TRUE(play.ShouldPlayVictoryFanfare());

    Solve();
    runtime.RunFor(RecordingLibraryHost::kFanfareSeconds - 0.1);
    // This one dismissal belongs to the first solve. The second comes only when the fanfare is
    // over, within the 0.2 seconds run next.
    EXPECT_EQ(host.dismissals, 1);
    runtime.RunFor(0.2);
    EXPECT_EQ(host.dismissals, 2);
    EXPECT_EQ(host.started.size(), 2);
    EXPECT_TRUE(play.SelectGame(0));
    EXPECT_EQ(host.lastOpenedAs, OpenGameAs::SolutionView);
    EXPECT_TRUE(host.logic.HasCompleteSolutionOnField());

    // Loads the library again, so the solves must have reached the storage and not just the list
    // in play.
    const std::string stored = UserConf::Instance().LoadUserGames().Load(kPath).value();
    EXPECT_TRUE(GameList::TryParse(stored)->IsSolved());
}

TEST_F(ListPlay, SwitchingGamesKeepsThePlayersCells) {
    play.Begin(ChainList({3, 5}), std::nullopt);
    host.logic.ApplyStateCellsToPlayField({{4, 4, 7}});
    EXPECT_TRUE(play.SelectGame(1));
    EXPECT_FALSE(host.logic.HasStateCellsOnField());
    EXPECT_FALSE(play.SelectGame(2));
    EXPECT_TRUE(play.SelectGame(0));
    EXPECT_THAT(host.logic.CollectStateCellsFromPlayField(), ElementsAre(CellValue{4, 4, 7}));
}

TEST_F(ListPlay, SolvedGamesAreOnlyShownAndStaySolved) {
    GameList list = ChainList({3, 5, 7});
    list.MarkSolved(0, ChainSolution(3));
    list.MarkSolved(1, ChainSolution(5));
    play.Begin(list, std::nullopt);
    EXPECT_EQ(play.CurrentIndex(), 2);
    play.SelectGame(0);
    EXPECT_EQ(host.lastOpenedAs, OpenGameAs::SolutionView);
    // The solution on the board is only a view: neither saving nor leaving the game may turn it
    // into cells that the player entered.
    EXPECT_EQ(play.CaptureListForSave(host.logic, GameSaveKind::WithState, {}), list);
    play.SelectGame(1);
    EXPECT_EQ(play.List(), list);

    list.MarkSolved(2, ChainSolution(7));
    play.Begin(list, std::nullopt);
    EXPECT_EQ(play.CurrentIndex(), 0);
    play.SelectGame(1);
    EXPECT_EQ(host.lastOpenedAs, OpenGameAs::SolutionView);
    EXPECT_EQ(play.List(), list);
}

TEST_F(ListPlay, ALateSolveLeavesTheNextPlayAlone) {
    play.Begin(ChainList({1}), std::nullopt);
    Solve();
    runtime.RunFor(RecordingLibraryHost::kFanfareSeconds - 0.1);

    play.Begin(ChainList({5, 6}), std::nullopt);
    Solve();
    // Passes the moment when the fanfare of the first play would have ended. Its routine must
    // notice that another play has begun and dismiss nothing.
    runtime.RunFor(0.2);
    EXPECT_EQ(host.dismissals, 0);
    EXPECT_FALSE(play.SelectGame(1)) << "the second solve is still being handled";

    // Ends the play while its solve is still waiting, after which the routine may neither dismiss
    // anything nor open the game that starts with 6.
    play.Clear();
    runtime.RunFor(1);
    EXPECT_EQ(host.dismissals, 0);
    EXPECT_EQ(FirstGivenOnBoard(), 5);
}

TEST_F(ListPlay, AutosaveNeverReplacesOtherGames) {
    for (const std::string& content :
         {ChainList({1, 2, 9}).ToJson(), ChainList({2, 1}).ToJson(), ChainGame(1).ToJson()}) {
        // Each round starts with a matching entry and then swaps it for a longer list, the same
        // games in another order, or a single game.
        BeginStored(ChainList({1, 2}));
        PutInLibrary(kPath, content);
        Solve();
        EXPECT_EQ(LibraryStorage::TextAt(kPath), content);
    }
}

TEST_F(ListPlay, AutosaveKeepsTheFilesSolutionsAndTheCellsOfGamesLeftAlone) {
    GameList stored = ChainList({1, 2, 3});
    stored.MarkSolved(1, ChainSolution(2));
    stored.MarkState(2, CellList{ChainSolution(3).front()});
    PutInLibrary(kPath, stored.ToJson());
    // The copy in play has lost the solution and the cell, which now exist only in the file.
    GameList puzzles = stored;
    puzzles.ApplyLoadSaveKind(GameSaveKind::TaskOnly);
    play.Begin(puzzles, kPath);

    // Cells on a game that the file holds solved, none on the game that it holds begun.
    play.SelectGame(1);
    host.logic.ApplyStateCellsToPlayField(CellList{ChainSolution(2).front()});
    play.SelectGame(0);
    Solve();
    // Saving merges into the file: game 0 gains its solution, game 1 keeps its solution in spite
    // of the new cell, and game 2 keeps its cell.
    const GameList after = *GameRecordIo::TryDeserializeList(LibraryStorage::TextAt(kPath));
    EXPECT_TRUE(after.games[0].HasSolution());
    EXPECT_EQ(after.games[1].ToJson(), stored.games[1].ToJson());
    EXPECT_EQ(after.games[2].ToJson(), stored.games[2].ToJson());
}

TEST_F(ListPlay, AutosaveNeverCreatesAFile) {
    BeginStored(ChainList({1, 2}));
    // After the rename kPath leads nowhere, and a save must not bring the entry back. The path
    // "clipboard", used below, is no library entry either.
    StringStoreOps::Rename(UserConf::Instance().MyUserGames, kPath, "renamed");
    Solve();
    play.Begin(ChainList({1, 2}), "clipboard");
    Solve();
    EXPECT_THAT(LibraryFiles(), ElementsAre("Vintaro/renamed"));
}

TEST_F(ListPlay, AutosaveRecognisesItsListHoweverItWasStoredAndLoaded) {
    GameList list = ChainList({1, 2});
    list.games[0].tm = TargetingMode::PositionOnly;
    // The entry is a link while the list in play is reduced to its tasks afterwards, so the two
    // must be matched by their games, not their text. The index 1 below shows that game 0 was
    // saved as solved.
    PutInLibrary(kPath, GameRecordIo::SerializeList(list, {GameShareFormat::Base64Url, "https://x/"}));
    list.ApplyLoadSaveKind(GameSaveKind::TaskOnly);
    play.Begin(list, kPath);
    Solve();
    EXPECT_EQ(GameRecordIo::TryDeserializeList(LibraryStorage::TextAt(kPath))->CurrentIndex(), 1);
}

TEST_F(ListPlay, CapturesOnlyWhatTheKindHas) {
    using enum GameSaveKind;
    play.Begin(ChainList({3, 5}), std::nullopt);
    // WithState needs some progress but also a game still unsolved: the untouched list gives
    // nothing here, and neither does the fully solved one at the end.
    EXPECT_EQ(play.CaptureListForSave(host.logic, WithState, {}), std::nullopt);
    EXPECT_EQ(play.CaptureCurrentGameForSave(host.logic, WithState, {}), std::nullopt);

    host.logic.ApplyStateCellsToPlayField({{4, 4, 7}});
    EXPECT_EQ(play.CaptureListForSave(host.logic, WithState, " hi ")->msg, "hi");
    EXPECT_EQ(play.CaptureCurrentGameForSave(host.logic, WithState, {})->st, (CellList{{4, 4, 7}}));
    EXPECT_EQ(play.CaptureCurrentGameForSave(host.logic, WithSolution, {}), std::nullopt);
    EXPECT_EQ(play.CaptureListForSave(host.logic, TaskOnly, {}), ChainList({3, 5}));

    host.logic.ApplyStateCellsToPlayField(ChainSolution());
    EXPECT_TRUE(play.CaptureCurrentGameForSave(host.logic, WithSolution, {})->HasSolution());
    EXPECT_EQ(play.CaptureListForSave(host.logic, WithSolution, {}), std::nullopt);
    play.SelectGame(1);
    host.logic.ApplyStateCellsToPlayField(ChainSolution(5));
    EXPECT_TRUE(play.CaptureListForSave(host.logic, WithSolution, {})->IsSolved());
    EXPECT_EQ(play.CaptureListForSave(host.logic, WithState, {}), std::nullopt);
}

TEST_F(ListPlay, TheWorkingListKeepsOneToThirtySlotsAndSavesTheFilledOnes) {
    GameListWorkingBuffer& working = host.workingList;
    EXPECT_EQ(working.BuildForSave({}, {}), std::nullopt);
    EXPECT_EQ(working.TryAddNewGame(Game{.s = {{4, 2, 3}}}), "gamelist.append_needs_target");
    // The game passed in is the board's: it fills the selected slot, and an empty slot is added
    // behind it. One slot exists from the start, so MaxGames - 1 calls reach the limit.
    for (int first = 1; first < GameList::MaxGames; ++first)
        ASSERT_EQ(working.TryAddNewGame(ChainGame(first)), std::nullopt);
    EXPECT_EQ(working.TryAddNewGame(ChainGame()), "gamelist.too_many");

    while (working.Count() > 3) working.RemoveSelected();
    EXPECT_EQ(working.SelectedIndex(), 2);
    working.Select(1);
    // The three slots hold the games 1, 2 and 3. This empties slot 1, and saving puts the board's
    // game 9 into the selected slot 2, which leaves 1 and 9.
    working.ReinitializeSelectedForCurrentLogic();
    working.Select(2);
    working.SetListMessage("own");
    EXPECT_EQ(working.BuildForSave(ChainGame(9), {}), (GameList{.games = ChainList({1, 9}).games, .msg = "own"}));

    // Removing the only slot left empties it, so the count does not fall below one.
    for (int i = 0; i < 3; ++i) working.RemoveSelected();
    EXPECT_EQ(working.Count(), 1);
    EXPECT_FALSE(working.GetSelected()->TargetExists());
}

std::string LinkTo(const Game& game, GameSaveKind kind) {
    return GameRecordIo::Serialize(game, kind, game.st, {}, {GameShareFormat::Base64Url, "https://x/"});
}

TEST_F(ListPlay, ALinkedGameEndsItAndShowsASolutionThatComesAlone) {
    Game solved = ChainGame();
    solved.sol = ChainSolution();
    play.Begin(ChainList({1, 2}), std::nullopt);
    host.inCompetition = true;

    EXPECT_TRUE(links.TryCaptureFromUrl(LinkTo(solved, GameSaveKind::WithSolution) + "&t=AB"));
    // Asking for a list fails on a single game and leaves that game pending for the next call.
    EXPECT_FALSE(links.TryConsumePendingList(host));
    EXPECT_TRUE(links.TryConsumePendingGame(host));
    EXPECT_FALSE(play.IsActive() || host.inCompetition || links.HasPendingSharedLink());
    EXPECT_EQ(host.lastOpenedAs, OpenGameAs::SolutionView);
    EXPECT_EQ(links.TryConsumePendingInviteCode(), "AB");
    EXPECT_FALSE(links.HasPendingInviteCode());

    // With cells beside the solution the game is played on, and PrepareLoadedGameForPlay takes the
    // solution out of the game it is given.
    solved.st = CellList{{4, 4, 7}};
    EXPECT_EQ(PrepareLoadedGameForPlay(solved), OpenGameAs::Playable);
    EXPECT_FALSE(solved.sol);
}

TEST_F(ListPlay, ALinkReplacesWhatIsPendingAndTheLaunchLinkIsTakenOnlyUntilRetired) {
    runtime.platform.launchLink = "https://x/?s=abc&t=AB";
    EXPECT_TRUE(links.TryCaptureFromApplicationUrl());
    EXPECT_FALSE(links.TryCaptureFromUrl(" "));
    EXPECT_EQ(links.ConsumePendingShortId(), "abc");
    // Resolving replaces the short id with the id of a hosted list, while the invite code that
    // came with the launch link stays pending.
    EXPECT_TRUE(links.TryApplyResolvedTarget("gl=first"));
    EXPECT_EQ(links.PendingHostedListId(), "first");
    EXPECT_TRUE(links.HasPendingInviteCode());

    EXPECT_FALSE(links.TryCaptureFromUrl("https://x/"));
    // The platform still reports the launch link, so only retiring it keeps it from being captured
    // again.
    links.RetireApplicationUrl();
    EXPECT_FALSE(links.TryCaptureFromApplicationUrl());
    EXPECT_FALSE(links.HasPendingSharedLink() || links.HasPendingInviteCode());
}

}  // namespace
}  // namespace vintaro::test
