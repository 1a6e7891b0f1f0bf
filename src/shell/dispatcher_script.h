// The root of the scene. It builds the screens, runs the frame loop, and carries the commands by which one screen
// reaches another. What lower folders need of it is passed on by the adapters in shell/hosts/.
#pragma once

#include <string_view>

#include "play/input/input_state.h"
#include "play/play_host.h"
#include "scene/component.h"
#include "shell/connectivity_controller.h"
#include "shell/game_flow.h"
#include "shell/hosts/shell_bars_host.h"
#include "shell/hosts/shell_competition_host.h"
#include "shell/hosts/shell_library_host.h"
#include "shell/hosts/shell_server_host.h"
#include "shell/hosts/shell_settings_host.h"
#include "shell/hosts/shell_tutorial_host.h"
#include "shell/lifecycle_controller.h"
#include "shell/shell_events.h"
#include "shell/shell_screens.h"

namespace vintaro {

class GameAudioController;
class GameControllerScript;
class LoginProfileControllerScript;
class MenuControllerScript;
class StartupFlowController;

enum class PersistSettings { No, Yes };

class DispatcherScript final : public Component, public PlayHost {
public:
    /// The settings and the texts must have been loaded.
    explicit DispatcherScript(SceneObject& object);

    // State and mode. A change takes effect in the next frame.

    MainStateType MainState() const override { return flow_.MainState(); }
    GameModeType GameMode() const override { return flow_.GameMode(); }
    void SetMainStateGameMode(MainStateType state, GameModeType mode) override;
    void SetMainState(MainStateType state) { SetMainStateGameMode(state, GameMode()); }
    GameSeries* ActiveSeries() const override { return flow_.ActiveSeries(); }

    /// Stops a running tutorial. The game is built as soon as the play screen is shown, unless a later request
    /// replaces this one.
    void RequestNewGame(NewGameRequest request);
    const std::optional<NewGameRequest>& PendingNewGame() const { return flow_.PendingRequest(); }
    /// Does now what the next frame would.
    void BuildPendingGame();
    Ticket NewGameTicket() const { return flow_.NewGameTicket(); }
    /// Promises the board to a game that is still on its way, so that nobody who waits to put an ordinary game there
    /// does so in the meantime.
    Ticket ClaimBoard() { return flow_.ClaimBoard(); }
    /// The game of the claim is not coming after all.
    void ReleaseBoard(const Ticket& claim) { flow_.ReleaseBoard(claim); }
    bool IsBoardClaimed() const { return flow_.IsBoardClaimed(); }
    /// There is a game in progress to go back to, or one is waiting for the play screen.
    bool HasGameToReturnTo() const;

    bool IsStartupComplete() const { return startupComplete_; }
    void MarkStartupComplete();

    // Commands, in dispatcher_commands.cpp.

    /// Leaves whatever the player is doing, requests the game and shows the play screen.
    void StartNewGame(NewGameRequest request = {});
    /// The way to the play screen closes the library panel; that to any other ends the end-of-game display.
    void ShowScreen(Screen screen);
    void OpenMainMenu() override { ShowScreen(Screen::MainMenu); }
    void DismissEndOfGameUi();
    void AbortTutorialSession();

    void ApplyLanguage(std::string_view languageCode, PersistSettings persist);
    /// For what does not follow the language by itself.
    void RefreshLocalizedUi();
    /// Goes back to the device's own settings and library.
    void ReloadLocalStateAndApplyLanguage();
    /// Settings, score and library have been replaced, by sync or by a sign-out.
    void ShowReplacedUserState();
    void RequestQuit() { lifecycle_.RequestQuit(); }

    // Input gates.

    bool IsPlayScreenShown() const override { return screens_.IsShown(Screen::Play); }
    bool IsBlockingGameInputForOverlay() const;
    bool IsBlockingOverlayForAudio() const override { return IsBlockingGameInputForOverlay(); }

    const ShellScreens& Screens() const { return screens_; }
    GameControllerScript& GameController() const { return gameController_; }
    GameAudioController& Audio() const { return audio_; }
    LoginProfileControllerScript& AccountScreen() const { return accountScreen_; }
    MenuControllerScript& Menu() const { return menu_; }
    StartupFlowController& Startup() const { return startup_; }
    TutorialSessionController& TutorialSession() const { return tutorialHost_.Session(); }
    /// List play, the editor's working list and the library panel.
    ShellLibraryHost& Library() { return libraryHost_; }
    PlayBars& Bars() const { return barsHost_.Bars(); }
    /// The running competition, the mailbox, the tournament dialogs and the awards bar.
    ShellCompetitionHost& Competitions() { return competitionHost_; }
    ShellEvents& Events() { return events_; }
    /// Empty in frames in which play input is closed.
    const InputState& Input() const { return inputState_; }

private:
    void OnStart() override;
    void Tick() override;

    bool IsPlayInputOpen() const;
    void PassPlayInput();

    GameFlow flow_;
    bool startupComplete_ = false;
    ShellEvents events_;
    InputState inputState_;
    ShellScreens screens_;
    GameAudioController& audio_;
    GameControllerScript& gameController_;
    ShellSettingsHost settingsHost_{*this};
    ShellServerHost serverHost_{*this};
    ShellLibraryHost libraryHost_{*this};
    ShellCompetitionHost competitionHost_{*this};
    ShellTutorialHost tutorialHost_{*this};
    ShellBarsHost barsHost_{*this};
    LoginProfileControllerScript& accountScreen_;
    MenuControllerScript& menu_;
    StartupFlowController& startup_;
    ConnectivityController connectivity_{*this};
    LifecycleController lifecycle_{*this};
};

}  // namespace vintaro
