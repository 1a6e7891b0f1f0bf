/*
 * Listens for pause and focus changes of the device and runs the quit sequence as a routine.
 * Losing focus starts a background sync; gaining it probes the connection, wakes the audio and, if
 * a quit had begun, brings the game back. `quitSequenceStarted_` links the two routines: the quit
 * sets it and the next gain of focus clears it.
 */
#include "shell/lifecycle_controller.h"

#include <utility>

#include "base/app_constants.h"
#include "base/log.h"
#include "library/panel/user_games_tree_panel_controller.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "play/game_audio_controller.h"
#include "scene/scene_object.h"
#include "server/halden_connectivity_service.h"
#include "server/sync/user_sync_service.h"
#include "shell/dispatcher_script.h"
#include "ui/overlays/brand_curtain_overlay.h"

namespace vintaro {

LifecycleController::LifecycleController(DispatcherScript& dispatcher) : dispatcher_(dispatcher) {
    Device::Events().pauseChanged.Listen(*this, [](bool isPaused) {
        if (isPaused) UserSyncService::SyncInBackground();
    });
    Device::Events().focusChanged.Listen(*this, [this](bool hasFocus) { OnFocusChanged(hasFocus); });
}

void LifecycleController::RequestQuit() {
    routines_.Start(QuitAfterHideRoutine());
}

void LifecycleController::OnFocusChanged(bool hasFocus) {
    if (!hasFocus) {
        UserSyncService::SyncInBackground();
        return;
    }
    HaldenConnectivityService::ProbeNow();
    dispatcher_.Audio().OnHostFocusGained();
    // Reads the flag and clears it in one step, so one quit leads to one restore: the first gain
    // of focus finds true and starts the routine, the second finds false.
    if (std::exchange(quitSequenceStarted_, false)) routines_.Start(RestoreAfterInterruptedQuitRoutine());
}

void LifecycleController::HideAllUiForQuit() {
    // The panel is null until first needed, and it is not built just to be hidden.
    if (UserGamesTreePanelController* panel = dispatcher_.Library().Panel()) panel->ForceHideForQuit();
    dispatcher_.Screens().HideMenus();
    dispatcher_.Screens().UpperMenuControllerGO.SetActive(false);
}

Routine<> LifecycleController::QuitAfterHideRoutine() {
    // Set before the first wait, so that a gain of focus while the curtain falls already sees it.
    quitSequenceStarted_ = true;
    // A link that came during the curtain would end with this game; the next start opens it instead.
    Device::Get().StopTakingLinks();
    Log::Info("Quit: the game is ending and takes no more links.");
    HideAllUiForQuit();
    co_await BrandCurtainOverlay::EnsureBuilt(dispatcher_.Object()).FallRoutine(AppConstants::QuitSplashFallSeconds);
    co_await BrandCurtainOverlay::HoldAfterFallRoutine(AppConstants::QuitCurtainHoldSeconds);
    AppLifecycle::Quit();
}

// A device may bring back an app that has asked to be ended.
Routine<> LifecycleController::RestoreAfterInterruptedQuitRoutine() {
    // The play screen is put in place before the curtain rises, and the menu canvas that the quit
    // switched off returns once it is up.
    dispatcher_.Screens().Show(Screen::Play);
    co_await BrandCurtainOverlay::EnsureBuilt(dispatcher_.Object()).RiseRoutine(AppConstants::SplashRiseSeconds);
    dispatcher_.Screens().UpperMenuControllerGO.SetActive(true);
}

}  // namespace vintaro
