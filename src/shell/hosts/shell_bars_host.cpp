/*
 * Turns the buttons of the upper menu into commands of the dispatcher, and the shell's events into
 * updates of the bars. The constructor creates the bars from the dispatcher's screens and game
 * controller, which must therefore exist before this host. List play and the working list are not
 * kept here but fetched from the library host at each call.
 */
#include "shell/hosts/shell_bars_host.h"

#include <functional>
#include <utility>

#include "play/bars/play_bars.h"
#include "play/game_controller_script.h"
#include "scene/scene_object.h"
#include "shell/dispatcher_script.h"
#include "shell/menu/menu_controller_script.h"

namespace vintaro {

ShellBarsHost::ShellBarsHost(DispatcherScript& dispatcher)
    : dispatcher_(dispatcher),
      bars_(dispatcher.Screens().UpperMenuControllerGO.Add<PlayBars>(dispatcher.Screens().UiOverlayRoot,
                                                                     dispatcher.GameController(), *this)) {
    ShellEvents& events = dispatcher.Events();
    events.LevelInfoChanged.Listen(bars_, [this] { bars_.Refresh(); });
    events.ListStatusChanged.Listen(bars_, [this] { bars_.Refresh(); });
    // The tutorial covers the bars as a cause of its own, apart from the mailbox and the
    // tournament dialogs, which the competition host reports.
    events.TutorialHidesBars.Listen(bars_, [this](bool hidden) { bars_.SetCovered(BarCover::Tutorial, hidden); });
}

void ShellBarsHost::RunUpperMenuAction(UpperMenuAction action) {
    switch (action) {
        case UpperMenuAction::Menu:
            dispatcher_.ShowScreen(Screen::MainMenu);
            break;
        case UpperMenuAction::Settings:
            dispatcher_.ShowScreen(Screen::Settings);
            break;
        case UpperMenuAction::LoginProfile:
            dispatcher_.ShowScreen(Screen::Account);
            break;
        case UpperMenuAction::Mailbox:
            dispatcher_.Competitions().OpenCompetitionMailbox();
            break;
        case UpperMenuAction::GameManager: {
            // The library ends the show of a won game, but a finished board that it gives back keeps its way on.
            const bool barWasOpen = dispatcher_.GameController().IsEndOfGameOverlayOpen();
            // Must come after the bar's state has been read, since this call stops the sequence
            // that the bar belongs to.
            dispatcher_.DismissEndOfGameUi();
            // Stays empty if no bar was open, so that closing the library brings none up.
            std::function<void()> onClosed = nullptr;
            if (barWasOpen) onClosed = [this] { dispatcher_.GameController().ReopenEndOfGameBar(); };
            dispatcher_.Menu().ManageGames(std::move(onClosed));
            break;
        }
    }
}

GameListSessionController& ShellBarsHost::ListPlay() {
    return dispatcher_.Library().ListPlay();
}

GameListWorkingBuffer& ShellBarsHost::WorkingList() {
    return dispatcher_.Library().WorkingList();
}

void ShellBarsHost::OpenInEditor(Game preset) {
    // Other than a game from the library panel, this one also shows the play screen at once. It
    // names no series, so a running list play or competition ends.
    dispatcher_.StartNewGame({.mode = GameModeType::Dorivovada, .presetGame = std::move(preset)});
}

}  // namespace vintaro
