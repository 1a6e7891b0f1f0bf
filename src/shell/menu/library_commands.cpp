/*
 * Builds the request with which the library panel opens, and handles what the player picks there.
 * The panel gets callbacks that look at the board when they run, while the default kind and the
 * first message are fixed at opening. A loaded game or list takes one of two ways: in the editor
 * it enters the working list, otherwise it is played.
 */
#include "shell/menu/library_commands.h"

#include <utility>

#include "board/rules/game_logic.h"
#include "library/game_deep_link_loader.h"
#include "library/panel/user_games_tree_panel_controller.h"
#include "shell/dispatcher_script.h"

namespace vintaro {

// `saver_` keeps a reference to the dispatcher's library host, so that host must exist first and
// outlive this object.
LibraryCommands::LibraryCommands(DispatcherScript& dispatcher)
    : dispatcher_(dispatcher), saver_(dispatcher.Library()) {}

void LibraryCommands::ManageGames(std::function<void()> onClosed) {
    GameLogic& board = *dispatcher_.Library().BoardLogic();
    const GameSaveKind defaultKind =
        BoardSaver::DefaultSaveKind(dispatcher_.MainState(), board.HasCompleteSolutionOnField());
    // The solution on the field is written into the game before the panel opens and before the
    // game is read for the message.
    if (defaultKind == GameSaveKind::WithSolution && CanSaveCurrentGame()) board.CheckSolutionAndWriteToGame();

    UserGamesRequest request;
    // This callback and those below capture `this`, so the object has to live as long as the panel
    // may call them.
    request.onLoaded = [this](Game game, const std::string&) { OnGameLoadedFromPanel(std::move(game)); };
    request.onListLoaded = [this](GameList list, const std::string& path) {
        OnGameListLoadedFromPanel(std::move(list), path);
    };
    // Asks again at the moment of saving, because the game may have changed since the panel
    // opened.
    request.jsonProvider = [this](const SaveChoice& choice) {
        return CanSaveCurrentGame() ? saver_.SerializeGameForSave(choice) : std::nullopt;
    };
    request.canSaveCurrentField = [this] { return CanSaveCurrentGame(); };
    request.options = BuildSaveGameOptions(defaultKind);
    request.initialMsg = InitialMessage(board.CurrentGame());
    request.onClosed = std::move(onClosed);
    dispatcher_.Library().EnsureUserGamesPanel().Open(std::move(request));
}

void LibraryCommands::OnGameLoadedFromPanel(Game game) {
    NewGameRequest request;
    if (IsEditing()) {
        request.mode = GameModeType::Dorivovada;
        GameListWorkingBuffer& workingList = dispatcher_.Library().WorkingList();
        workingList.EnsureStarted();
        // The slot gets a copy; the game itself is still needed for the request and is moved there
        // afterwards.
        workingList.ReplaceSelected(game);
        dispatcher_.Library().RefreshListStatus();
    } else {
        // Must come before the move below, since it works on the game that the request then takes
        // over.
        request.enterShowSolutionMode = PrepareLoadedGameForPlay(game) == OpenGameAs::SolutionView;
    }
    request.presetGame = std::move(game);
    dispatcher_.StartNewGame(std::move(request));
    dispatcher_.Events().CompetitionUiOutdated.Fire();
}

void LibraryCommands::OnGameListLoadedFromPanel(GameList list, const std::string& path) {
    // An empty list is dropped without a change, which also keeps front() below valid.
    if (list.games.empty()) return;
    ShellLibraryHost& library = dispatcher_.Library();
    if (IsEditing()) {
        // Copied before the list is moved away. The call below then puts this game on the board
        // and fires the competition event, hence the early return.
        Game first = list.games.front();
        library.WorkingList().Load(std::move(list), path);
        OnGameLoadedFromPanel(std::move(first));
        return;
    }
    library.ListPlay().Begin(std::move(list), path);
    dispatcher_.ShowScreen(Screen::Play);
    dispatcher_.Events().CompetitionUiOutdated.Fire();
}

bool LibraryCommands::IsEditing() const {
    return dispatcher_.GameMode() == GameModeType::Dorivovada;
}

bool LibraryCommands::CanSaveCurrentGame() const {
    return saver_.CanSaveCurrentGame(dispatcher_.MainState());
}

std::string LibraryCommands::InitialMessage(const Game& game) const {
    // In the editor the list's message wins: with "A" on the list and "B" on the game the result
    // is "A". If the list's is empty, or outside the editor, it is "B".
    const std::string listMessage = dispatcher_.Library().WorkingList().List().msg.value_or("");
    return IsEditing() && !listMessage.empty() ? listMessage : game.msg.value_or("");
}

SaveGameOptions LibraryCommands::BuildSaveGameOptions(GameSaveKind defaultKind) const {
    // The inner function holds its own copy of the scope, so it stays valid after this method has
    // returned.
    const auto within = [this](SaveScope scope) {
        return [this, scope](GameSaveKind kind) { return saver_.CanSelectSaveKind(kind, scope); };
    };
    return {
        .showWithSolution = true,
        .showWithState = true,
        .defaultKind = defaultKind,
        .canSelect = within(SaveScope::WholeList),
        .canSelectCurrentGame = within(SaveScope::CurrentGame),
    };
}

}  // namespace vintaro
