// How games come onto the board, and how the app ends.
#include <memory>

#include <gtest/gtest.h>

#include "server/halden_connectivity_service.h"
#include "support/game_account.h"
#include "support/game_driver.h"
#include "support/game_tournament.h"
#include "support/library_driver.h"

namespace vintaro::test {
namespace {

// A game that a single entry wins: the cells (4,2) and (4,3) hold 3 and 4, and entering 7 at (4,4)
// solves it.
constexpr std::string_view kOneMove = R"({"t":[[4,4,7]],"s":[[4,2,3],[4,3,4]]})";

// A series whose state the tests can read and set. A request carries a bare pointer to it, so the
// tests declare it before the GameDriver, which is then destroyed first.
class FakeSeries final : public GameSeries {
public:
    explicit FakeSeries(Kind kind) : kind_(kind) {}

    // The series counts as active as soon as the request is made, before any board shows it. From
    // then on, among the methods here, only Clear ends it.
    NewGameRequest NextGame() {
        isActive = true;
        return {.presetGame = Game::FromJson(kOneMove), .series = this};
    }

    Kind SeriesKind() const override { return kind_; }
    bool IsActive() const override { return isActive; }
    bool ShouldPlayVictoryFanfare() const override { return playsFanfare; }
    // The solved game must carry its solution, as value() throws without one. The tests count
    // these entries to tell which wins were credited to the series.
    void HandleSolve(const Game& game, int /*complexity*/) override { solutions.push_back(game.sol.value()); }
    void Clear() override { isActive = false; }

    bool isActive = false;
    bool playsFanfare = true;
    std::vector<CellList> solutions;

private:
    Kind kind_;
};

TEST(NewGame, ARequestWaitsForThePlayScreenAndTheLatestOneWins) {
    GameDriver game = GameDriver::Playing();
    DispatcherScript& dispatcher = game.Dispatcher();
    const Game first = game.Logic().CurrentGame();
    dispatcher.ShowScreen(Screen::Settings);
    // With the settings open the request may only be kept: a second later the board still has the
    // first game, and that game can be returned to.
    dispatcher.RequestNewGame({.presetGame = Game::FromJson(kOneMove)});
    game.RunFor(1);
    EXPECT_EQ(game.Logic().CurrentGame(), first);
    EXPECT_TRUE(dispatcher.HasGameToReturnTo());

    // This second request has no preset. It has to replace the waiting one, which would have put
    // kOneMove on the board.
    dispatcher.SetMainState(MainStateType::NewGame);
    game.Step();
    game.PressKey(Key::Escape);
    game.WaitForBoard();
    EXPECT_NE(game.Logic().CurrentGame(), first);
    // A different board alone would not tell which request won. The mode does, since GeneratedPlay
    // belongs to the one without a preset.
    EXPECT_EQ(game.Controller().CurrentFieldSessionMode(), FieldSessionMode::GeneratedPlay);
}

TEST(NewGame, ImpossibleRangesGiveAnOrdinaryGameAndStayStored) {
    GameDriver game = GameDriver::Playing({.settings = [](GameSettings& settings) {
        // No game can be generated for this range, which the log line confirms. The game that
        // comes instead must be solvable, and falling back to it must not overwrite the player's
        // own limits, as the read after the restart checks.
        settings.MinTargetValue = 900000;
        settings.MaxTargetValue = 900001;
    }});
    EXPECT_TRUE(game.log.Contains("could not generate"));
    game.Solve();
    EXPECT_TRUE(game.IsWon());
    game.Restart();
    EXPECT_EQ(game.Settings().MinTargetValue, 900000);
}

TEST(NewGame, APresetThatCannotBePlacedIsReplacedAndEndsItsSeries) {
    FakeSeries list(GameSeries::Kind::GameList);
    GameDriver game = GameDriver::Playing();
    NewGameRequest request = list.NextGame();
    // The preset is spoiled after NextGame, so the series is already active when the board refuses
    // the game.
    request.presetGame->r = "2";
    request.presetGame->s[0].value = 100;
    game.StartGame(request);

    EXPECT_TRUE(game.log.Contains("cannot be placed"));
    game.Solve();
    EXPECT_TRUE(game.IsWon());
    // The win belongs to the replacement game. Had the series still been in charge, the win would
    // have been recorded here.
    EXPECT_TRUE(list.solutions.empty());
}

TEST(NewGame, AReceivedGameBringsItsCellsAndNothingToUndo) {
    struct Case {
        GameModeType mode;
        std::string members;
        bool isReadOnly;
    };
    // Each case brings a 7 at (4,4). Only "sol" without "st" in Vozerirov mode is expected to open
    // as a shown solution; adding "st", or using Dorivovada mode, leaves the game playable.
    const std::vector<Case> cases{
        {GameModeType::Vozerirov, R"("st":[[4,4,7]])", false},
        {GameModeType::Vozerirov, R"("sol":[[4,4,7],[4,5,11]])", true},
        {GameModeType::Vozerirov, R"("sol":[[4,4,7],[4,5,11]],"st":[[4,4,7]])", false},
        {GameModeType::Dorivovada, R"("sol":[[4,4,7],[4,5,11]])", false},
    };
    GameDriver game = GameDriver::Playing();
    for (const Case& test : cases) {
        const std::string json = R"({"t":[[4,5,11]],"s":[[4,2,3],[4,3,4]],)" + test.members + "}";
        game.StartGame({.mode = test.mode, .presetGame = Game::FromJson(json)});
        // Undo comes straight after the start. If the received cells had been entered like moves,
        // it would take the 7 away again.
        game.TapKey("choice.undo");
        EXPECT_EQ(game.TextAt({4, 4}), "7") << json;
        EXPECT_EQ(game.Logic().IsShowSolutionMode(), test.isReadOnly) << json;
    }
}

TEST(Series, AnyGameFromElsewhereEndsIt) {
    FakeSeries list(GameSeries::Kind::GameList);
    FakeSeries competition(GameSeries::Kind::Competition);
    GameDriver game = GameDriver::Playing();
    // The ways to a game that does not come from `list`: a tutorial, a plain new game, another
    // series, and the button on the bar after a win. The last one first solves the list's own
    // game.
    const std::vector<std::function<void()>> otherGames{
        [&] { game.Dispatcher().StartNewGame({.mode = GameModeType::Tutorial, .tutorialName = "START"}); },
        [&] { game.Dispatcher().SetMainStateGameMode(MainStateType::NewGame, GameModeType::Dorivovada); },
        [&] { game.Dispatcher().RequestNewGame(competition.NextGame()); },
        [&] {
            game.Enter({4, 4}, "7");
            game.Tap("EndOfGameOverlay/NewGame");
        },
    };
    for (const auto& startOtherGame : otherGames) {
        game.StartGame(list.NextGame());
        // A second game from the same series must not end it.
        game.StartGame(list.NextGame());
        EXPECT_TRUE(list.isActive);
        // This matters in the round after the competition's game was requested: the list's game
        // must have ended that series in turn.
        EXPECT_FALSE(competition.isActive);
        startOtherGame();
        // Checked before the wait for the board, since the series has to end with the request and
        // not only once the new game is shown.
        EXPECT_FALSE(list.isActive);
        game.WaitForBoard();
    }
    game.Solve();
    // The one solution is the 7 entered in the last round. The game solved just above came from
    // outside the list and must not be added.
    EXPECT_EQ(list.solutions.size(), 1U);
}

TEST(Series, DecidesHowAWinIsShown) {
    struct Case {
        GameSeries::Kind kind;
        bool playsFanfare;
        bool showsBar;
        double seconds;
    };
    // Without the fanfare the effect is brief and no bar appears, whatever the kind. With it, a
    // game list shows the bar and a competition does not.
    const std::vector<Case> cases{
        {GameSeries::Kind::GameList, false, false, 0.35},
        {GameSeries::Kind::GameList, true, true, 7},
        {GameSeries::Kind::Competition, true, false, 7},
    };
    for (const Case& test : cases) {
        FakeSeries series(test.kind);
        series.playsFanfare = test.playsFanfare;
        GameDriver game = GameDriver::Playing();
        game.StartGame(series.NextGame());
        game.Enter({4, 4}, "7");

        EXPECT_EQ(series.solutions, (std::vector<CellList>{{{4, 4, 7}}}));
        EXPECT_EQ(game.platform.audio.TimesPlayed("victory") > 0, test.playsFanfare);
        EXPECT_EQ(game.IsShown("EndOfGameOverlay"), test.showsBar);
        // The end of the effect is bracketed by 0.2 seconds on either side. For 0.35 seconds it
        // must still show at 0.15 and be gone at 0.55; for 7 seconds the checks fall at 6.8 and
        // 7.2.
        game.RunFor(test.seconds - 0.2);
        EXPECT_TRUE(game.IsShown("EndOfGamePositivEffect"));
        game.RunFor(0.4);
        EXPECT_FALSE(game.IsShown("EndOfGamePositivEffect"));
    }
}

TEST(Series, AGameListMovesOnAfterEachWin) {
    GameDriver game = GameDriver::Playing();
    GameList list;
    list.games = {Game::FromJson(kOneMove), Game::FromJson(R"({"t":[[1,2,3]],"s":[[1,0,1],[1,1,2]],"gl":"tet"})")};
    GameListSessionController& listPlay = game.Dispatcher().Library().ListPlay();
    listPlay.Begin(list, std::nullopt);
    game.WaitForBoard();
    game.Enter({4, 4}, "7");
    // Nothing is tapped after the first win: the list has to bring its second game by itself. The
    // wait keeps the next entry from going to the board that was just solved.
    game.WaitForBoard();
    game.Enter({1, 2}, "3");
    EXPECT_TRUE(listPlay.List().IsSolved());

    // With both games solved there is nothing left to move on to, so a new game leaves the list.
    game.Tap("EndOfGameOverlay/NewGame");
    EXPECT_FALSE(listPlay.IsActive());
}

TEST(Language, TheKeyPadFollowsItAndOnlyAPersistedChoiceOutlastsTheRun) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    game.Dispatcher().ApplyLanguage("de", PersistSettings::Yes);
    EXPECT_EQ(game.KeyCell("choice.target").Text(), "Ziel");
    // French is applied last but not persisted, so the restart has to come back to German, the
    // last choice that was stored.
    game.Dispatcher().ApplyLanguage("fr", PersistSettings::No);
    game.Restart();
    EXPECT_EQ(game.Settings().LanguageCode, "de");
}

/// The server goes away and comes back, and the game has done what it does then.
void Reconnect(GameDriver& game) {
    GoOffline(game);
    // The game must have noticed the loss before the server returns, or there would be no
    // reconnect to wait for.
    if (!game.RunUntil([] { return !HaldenConnectivityService::IsOnline(); })) throw DriverError("Still online");
    // The last thing that a reconnect does, after it has refreshed the screens.
    const auto refreshed = std::make_shared<bool>(false);
    // The listener is not removed and may fire after this function has returned, so it shares
    // ownership of the flag instead of referring to a local variable. It is registered before the
    // server returns, so that the event cannot be missed.
    game.Dispatcher().Events().CompetitionUiOutdated.Listen([refreshed] { *refreshed = true; });
    GoOnline(game);
    if (!game.RunUntil([&] { return *refreshed; })) throw DriverError("No reconnect");
}

void ChangeLanguage(GameDriver& game) {
    game.Dispatcher().ApplyLanguage("de", PersistSettings::No);
    game.Step();
}

// Without an `input`, a form is only checked for being shown, and `typed` is not looked at.
struct OpenForm {
    const char* name;
    /// Opens the form from the play screen, and types into it.
    void (*open)(GameDriver& game);
    const char* form;
    /// An input of the form and what was typed into it, if any.
    const char* input = nullptr;
    std::string_view typed = {};
};

void OpenLibrary(GameDriver& game) {
    game.TapUpperMenu("GameManagerButton");
}

// The file is stored before the library opens, so that its row is there to tap. `item` names the
// entry to choose from the row's menu.
void OpenLibraryRowMenu(GameDriver& game, const char* item) {
    PutInLibrary("Vintaro/old", ChainGame().ToJson());
    OpenLibrary(game);
    game.Tap("TreeRow_old");
    game.Tap(item);
}

// A null `button` stays with the form that the account screen shows first, which is the login.
void OpenAccountForm(GameDriver& game, const char* button) {
    game.Dispatcher().ShowScreen(Screen::Account);
    if (button != nullptr) game.Tap(button);
}

// All entries run in this order in one game, so whatever one leaves behind, such as the library
// file "old", is there for those after it.
const OpenForm kOpenForms[]{
    {"library save form",
     [](GameDriver& game) {
         OpenLibrary(game);
         DragOnto(game, "FieldZone", "TreeRow_Vintaro");
         game.Enter("NameField", "kept");
     },
     "ContextBox", "NameField", "kept"},
    {"library rename prompt",
     [](GameDriver& game) {
         OpenLibraryRowMenu(game, "panel_rename");
         game.Enter("NameField", "renamed");
     },
     "ContextBox", "NameField", "renamed"},
    {"library delete question", [](GameDriver& game) { OpenLibraryRowMenu(game, "panel_delete"); }, "ConfirmBox"},
    {"login form",
     [](GameDriver& game) {
         OpenAccountForm(game, nullptr);
         game.Enter("auth_field_login", "ann");
     },
     "LoginForm", "auth_field_login", "ann"},
    {"registration form",
     [](GameDriver& game) {
         OpenAccountForm(game, "auth_show_register");
         game.Enter("auth_field_username", "bea");
     },
     "RegisterForm", "auth_field_username", "bea"},
    {"code form",
     [](GameDriver& game) {
         OpenAccountForm(game, "auth_show_verify");
         game.Enter("auth_field_verify_token", "123456");
     },
     "VerifyForm", "auth_field_verify_token", "123456"},
    {"player name form",
     [](GameDriver& game) {
         OpenAccountForm(game, "LoginForm/auth_change_player_name");
         game.Enter("auth_field_short_name", "Bea");
     },
     "ChangeNamePanel", "auth_field_short_name", "Bea"},
    {"settings",
     [](GameDriver& game) {
         game.TapUpperMenu("SettingsButton");
         game.Enter("MaxTargetValueInput", "77");
     },
     "SettingsScreen", "MaxTargetValueInput", "77"},
    {"number-set dialog",
     [](GameDriver& game) {
         game.TapUpperMenu("SettingsButton");
         game.Tap("NumberSetButton");
     },
     "NumberSetConfigurator_v3"},
    {"library QR code",
     [](GameDriver& game) {
         OpenLibrary(game);
         DragOnto(game, "FieldZone", "QrZone");
         game.Tap("ContextBox/Ok");
         game.WaitUntilShown("UserGamesQrOverlay");
     },
     "UserGamesQrOverlay"},
    // Signs in, so it comes after the forms of a player who is not.
    {"tournament editor",
     [](GameDriver& game) {
         SignUpAs(game, "ann");
         OpenTournamentList(game);
         TapCaption(game, "TournamentListRoot", "tournament.list.new");
         FillField(game, "TournamentEditorRoot", 0, "Cup");
     },
     "TournamentEditorRoot", "TournamentEditorRoot/Field", "Cup"},
};

TEST(OpenForms, StayWithWhatWasTypedOverAReconnectAndALanguageChange) {
    for (const auto change : {&Reconnect, &ChangeLanguage}) {
        SCOPED_TRACE(change == &Reconnect ? "reconnect" : "language change");
        GameDriver game = GameDriver::Playing();
        // Reconnect starts by taking the server away, which means something only if the game was
        // online before.
        ASSERT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline));
        for (const OpenForm& open : kOpenForms) {
            SCOPED_TRACE(open.name);
            open.open(game);
            ASSERT_TRUE(game.IsShown(open.form));
            change(game);
            EXPECT_TRUE(game.IsShown(open.form));
            if (open.input != nullptr) EXPECT_EQ(game.TextOf(open.input), open.typed);
            // Back to English, so that the change to German is a real one for the next form too.
            // The play screen follows because each `open` starts from there.
            game.Dispatcher().ApplyLanguage("en", PersistSettings::No);
            game.Dispatcher().ShowScreen(Screen::Play);
            game.WaitForBoard();
        }
    }
}

// A sign-out puts the device's own library in place of the account's, whose paths the question named.
TEST(OpenForms, ALibraryQuestionEndsWithTheLibraryThatASignOutReplaces) {
    GameDriver game = GameDriver::Playing();
    OpenLibraryRowMenu(game, "panel_delete");
    ASSERT_TRUE(game.IsShown("ConfirmBox"));
    // The same question has to stay open over a mere language change, as the test above checks.
    // Here it must close, because the library behind it is loaded anew.
    game.Dispatcher().ReloadLocalStateAndApplyLanguage();
    game.Step();
    EXPECT_FALSE(game.IsShown("ConfirmBox"));
}

TEST(Quitting, TheAppEndsOnceTheCurtainHasFallenAndRecoversWhenItIsBroughtBack) {
    GameDriver game = GameDriver::Playing(kOneMove);
    game.Dispatcher().ShowScreen(Screen::Settings);
    game.Dispatcher().SetMainState(MainStateType::End);
    // The screen goes first and the quit follows: after 0.9 seconds the settings are hidden but
    // the app still runs, and by 1.2 seconds it has asked to quit.
    game.RunFor(0.9);
    EXPECT_FALSE(game.IsShown("SettingsController"));
    EXPECT_FALSE(game.platform.quitRequested);
    game.RunFor(0.3);
    EXPECT_TRUE(game.platform.quitRequested);

    // The test platform only records the wish to quit, so the app can still be given the focus
    // again, as when a player brings it back.
    game.platform.Post([](DeviceEvents& events) { events.focusChanged.Fire(true); });
    game.RunFor(1.7);
    EXPECT_TRUE(game.IsShown("UpperMenuController"));
    // The game from before the quit must still be on the board: its single missing 7 wins it.
    game.Enter({4, 4}, "7");
    EXPECT_TRUE(game.IsWon());
}

}  // namespace
}  // namespace vintaro::test
