// The dispatcher's wake-up and frame loop.
#include "shell/dispatcher_script.h"

#include <exception>
#include <utility>

#include "base/log.h"
#include "base/runtime.h"
#include "platform/device.h"
#include "play/game_audio_controller.h"
#include "play/game_controller_script.h"
#include "scene/scene.h"
#include "scene/scene_object.h"
#include "server/account/login_profile_controller_script.h"
#include "settings/screens/settings_controller_script.h"
#include "shell/menu/menu_controller_script.h"
#include "shell/startup/startup_flow_controller.h"
#include "tutorial/tutorial_session_controller.h"
#include "ui/input/tarvo_dialog_input_hub.h"

namespace vintaro {

// Members are built in the order of their declaration, not of this list: screens, audio, game
// controller, hosts, then the screens that take a host. The hosts of the bars and of the
// competitions use the screens and the game controller in their own constructors, so moving a
// field in the class can hand out something not yet built.
DispatcherScript::DispatcherScript(SceneObject& object)
    : Component(object),
      screens_(object),
      audio_(object.Add<GameAudioController>(*this)),
      gameController_(screens_.GameControllerGO.Add<GameControllerScript>(*this, audio_)),
      accountScreen_(screens_.LoginProfileControllerGO.Add<LoginProfileControllerScript>(serverHost_)),
      menu_(screens_.MenuControllerGO.Add<MenuControllerScript>(*this)),
      startup_(object.AddChild("StartupFlowController").Add<StartupFlowController>(*this, settingsHost_)) {
    // Nobody sees this game, but with it there is always a board for the other screens to read.
    gameController_.Init({});
    screens_.SettingsControllerGO.Add<SettingsControllerScript>(settingsHost_);
}

void DispatcherScript::OnStart() {
    startup_.Run();
}

void DispatcherScript::MarkStartupComplete() {
    // The flag comes first: the listener for the online state starts no reconnect until it is set,
    // and monitoring begins in the next call.
    startupComplete_ = true;
    connectivity_.OnStartupComplete();
    events_.CompetitionUiOutdated.Fire();
}

void DispatcherScript::SetMainStateGameMode(MainStateType state, GameModeType mode) {
    if (state == MainStateType::NewGame) {
        // Goes through this class's own request, which also stops a tutorial and fires
        // GameRequested; GameFlow does neither.
        RequestNewGame({.mode = mode});
    } else {
        flow_.SetMainStateGameMode(state, mode);
    }
}

void DispatcherScript::RequestNewGame(NewGameRequest request) {
    AbortTutorialSession();
    flow_.RequestNewGame(std::move(request));
    events_.GameRequested.Fire(GameMode());
}

bool DispatcherScript::HasGameToReturnTo() const {
    return MainState() == MainStateType::InGame || MainState() == MainStateType::NewGame;
}

bool DispatcherScript::IsBlockingGameInputForOverlay() const {
    return screens_.IsAnyMenuShown() || TarvoDialogInputHub::HasActiveScope() || libraryHost_.IsPanelOpen() ||
           gameController_.IsEndOfGameOverlayOpen();
}

// A frame with a change or a build passes no play input. With the play screen shown, a request
// made before frame 1 is built in frame 1; the switch to InGame is a change again, so frame 2 only
// clears the input, and frame 3 is the first that can pass it on. Without the play screen the
// request just stays pending, and later frames run as usual.
void DispatcherScript::Tick() {
    const bool hasChanged = flow_.ConsumeChange();
    const bool buildsGame = flow_.PendingRequest() && IsPlayScreenShown();
    if (hasChanged || buildsGame) {
        inputState_.Reset();
        if (buildsGame) BuildPendingGame();
        if (MainState() == MainStateType::End) RequestQuit();
        return;
    }

    if (IsPlayInputOpen()) {
        PassPlayInput();
    } else {
        inputState_.Reset();
    }
    if (TutorialSession().IsActive()) TutorialSession().TickRun(Now::Delta());
    audio_.RefreshMusicState();
}

void DispatcherScript::BuildPendingGame() {
    // Needs a pending request. The copy is required because SetMainState below withdraws the
    // pending one while the tutorial name is still to be read.
    NewGameRequest request = flow_.PendingRequest().value();
    try {
        gameController_.Init(request);
    } catch (const std::exception& error) {
        Log::Error("GameController: the game cannot be placed; starting a new one. {}", error.what());
        // Only the mode is carried over. Without its series the replacement also makes GameFlow
        // end the competition or list play that the failed game belonged to.
        request = {.mode = request.mode};
        flow_.RequestNewGame(request);
        gameController_.Init(request);
    }
    SetMainState(MainStateType::InGame);
    audio_.RefreshMusicState();
    if (!request.tutorialName.empty()) StartRoutine(TutorialSession().StartTutorialRoutine(request.tutorialName));
}

bool DispatcherScript::IsPlayInputOpen() const {
    return IsPlayScreenShown() && !startup_.IsBlockingGameInput() && !IsBlockingGameInputForOverlay();
}

void DispatcherScript::PassPlayInput() {
    inputState_.Update(Device::Input(), Scene::Get().PressBeganOnUi(), Now::Seconds());
    gameController_.TickPlayFieldGestures(inputState_);
    if (inputState_.IsInputEvent()) gameController_.ProcessEvent(inputState_);
    gameController_.TickChangingAutoConfirm();
}

}  // namespace vintaro
