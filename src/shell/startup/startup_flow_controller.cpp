/*
 * Runs the start as a chain of coroutines. RunStartupFlow loads the data while the curtain is up,
 * settles language and agreement, and passes on to RunFromIdentityRoutine, which can also be
 * started alone after a sign-out. That second part settles the name, may run the first lesson,
 * hands over to the launch links and asks for a first game if nobody else has. Event listeners run
 * beside the chain and talk to it through flags, so the places where a flag is set or reset matter
 * as much as the order of the steps.
 */
#include "shell/startup/startup_flow_controller.h"

#include <exception>

#include "base/app_constants.h"
#include "base/log.h"
#include "base/runtime.h"
#include "play/game_audio_controller.h"
#include "scene/scene_object.h"
#include "server/account/anonymous_name_overlay_presenter.h"
#include "server/account/device_agreement_overlay_presenter.h"
#include "server/account/login_profile_controller_script.h"
#include "server/agreement_services.h"
#include "server/anonymous_player.h"
#include "server/anonymous_user_service.h"
#include "server/auth_session.h"
#include "server/halden_connectivity_service.h"
#include "server/sync/user_sync_service.h"
#include "server/user_prefs_sync_service.h"
#include "settings/first_run_language_service.h"
#include "settings/user_conf.h"
#include "shell/dispatcher_script.h"
#include "tutorial/tutorial_service.h"
#include "tutorial/tutorial_session_controller.h"
#include "ui/overlays/brand_curtain_overlay.h"

namespace vintaro {

namespace {

constexpr double kProbeWaitSeconds = 2.5;

bool IsSignedIn() {
    return AuthSession::Instance().IsLoggedIn();
}

void LoadLocalLibrary() {
    try {
        Log::Info("Startup: loading user games tree.");
        UserConf::Instance().LoadUserGames();
    } catch (const std::exception& error) {
        Log::Error("Startup: local prefs load failed; continuing. {}", error.what());
    }
}

void StartProbing() {
    HaldenConnectivityService::StartMonitoring();
    HaldenConnectivityService::ProbeNow();
}

// Ends when the server is online or the time is up, whichever comes first: begun at second 10, it
// gives up at 12.5. It does not tell which it was, so the caller has to ask IsOnline again.
Routine<> WaitForProbe() {
    const double deadline = Now::Seconds() + kProbeWaitSeconds;
    co_await WaitUntil([deadline] { return HaldenConnectivityService::IsOnline() || Now::Seconds() >= deadline; });
}

}  // namespace

// The link controller keeps a reference to overlay_, which therefore has to be declared before
// launchLinks_.
StartupFlowController::StartupFlowController(SceneObject& object, DispatcherScript& dispatcher,
                                             SettingsHost& settingsHost)
    : Component(object),
      dispatcher_(dispatcher),
      overlay_(object, settingsHost),
      launchLinks_(dispatcher, overlay_),
      storedState_(object) {
    // The latest request decides: a lesson asked for after another game sets the flag back to
    // false.
    dispatcher.Events().GameRequested.Listen(
        *this, [this](GameModeType mode) { gameWasRequested_ = mode != GameModeType::Tutorial; });
    // Notices that come too early stay queued for the flow's own round. While a round is running
    // no second one starts, since it picks up newcomers itself and both would write to the same
    // box.
    StoredStateNotices::Added().Listen(*this, [this] {
        if (mayTellStoredState_ && !storedStateTold_.IsRunning())
            storedStateTold_ = StartRoutine(storedState_.TellRoutine());
    });
}

void StartupFlowController::Run() {
    flow_ = StartRoutine(RunStartupFlow());
}

void StartupFlowController::ContinueInitializationForNewLocalUser() {
    // A take-over that is found at the start signs out early, and the running flow will ask for the name itself.
    if (!hasPassedIdentity_) return;
    // The old flow may still be in the lesson or waiting for a link; left running, it would go
    // through the last steps beside the new one.
    flow_.Stop();
    dispatcher_.Screens().LoginProfileControllerGO.SetActive(false);
    // RevealPlay may have closed the overlay, and the name is asked on it.
    overlay_.SetOpen(true);
    flow_ = StartRoutine(RunFromIdentityRoutine());
}

Routine<> StartupFlowController::RunStartupFlow() {
    // Loading and curtain run side by side, and the slower one sets the pace: the language is not
    // asked for before both have ended.
    const RoutineHandle loading = StartRoutine(LoadAndSyncRoutine());
    co_await RaiseCurtainRoutine();
    co_await WaitUntil([loading] { return !loading.IsRunning(); });

    if (FirstRunLanguageService::NeedsSelection()) co_await overlay_.LanguageSelection().RunUntilSelected();
    // In the player's language, before what the loss of the file has brought back, such as the agreement.
    co_await storedState_.TellRoutine();
    // Set only after the round above, which storedStateTold_ knows nothing of; set earlier, a new
    // notice would start a second round on the same box.
    mayTellStoredState_ = true;
    if (!co_await RunDeviceAgreementRoutine()) {
        dispatcher_.RequestQuit();
        co_return;
    }
    co_await RunFromIdentityRoutine();
}

// The settings are loaded already: every screen is built from them.
Routine<> StartupFlowController::LoadAndSyncRoutine() {
    LoadLocalLibrary();
    // Gives the curtain a frame between the local load, which runs in one piece, and the restore.
    co_await NextFrame();

    overlay_.SetStatus(TextKey("startup.loading"));
    Log::Info("Startup: silent auth/prefs restore.");
    co_await UserPrefsSyncService::TrySilentRestoreRoutine();
    ApplyRestoredSession();
    overlay_.SetStatus({});
    Log::Info("Startup: load/sync finished.");
}

// Runs after the restore, so that language and user state are taken from what it brought. An
// exception skips the rest of these steps, but the start goes on.
void StartupFlowController::ApplyRestoredSession() {
    try {
        if (IsSignedIn()) UserSyncService::OpenForCurrentUser();
        dispatcher_.ApplyLanguage(UserConf::Instance().MyGameSettings.LanguageCode, PersistSettings::No);
        dispatcher_.ShowReplacedUserState();
    } catch (const std::exception& error) {
        Log::Error("Startup: post-sync apply failed; continuing. {}", error.what());
    }
}

Routine<> StartupFlowController::RaiseCurtainRoutine() {
    BrandCurtainOverlay& curtain = BrandCurtainOverlay::EnsureBuilt(dispatcher_.Object());
    // Browsers let sound begin only after a gesture by the user. With the audio context not yet
    // running, the curtain therefore stays down without a time limit until the button is clicked;
    // otherwise it is held for a fixed time.
    if (BrandCurtainOverlay::ShouldWaitForWebStartGesture(BrandCurtainOverlay::IsWebPlayerRuntime(),
                                                          GameAudioController::IsHostAudioContextRunning())) {
        curtain.ShowCovering();
        curtain.SetStartGameButtonVisible(true);
        co_await WaitUntil([&curtain] { return curtain.WasStartButtonClicked(); });
        dispatcher_.Audio().NotifyAudioUnlocked();
        curtain.SetStartGameButtonVisible(false);
    } else {
        co_await curtain.HoldRoutine(AppConstants::SplashHoldSeconds);
    }
    co_await curtain.RiseRoutine(AppConstants::SplashRiseSeconds);
}

Routine<bool> StartupFlowController::RunDeviceAgreementRoutine() {
    // The need is checked again after each round: a player who comes back from the account screen
    // without signing in sees the agreement again, while signing in has accepted it and ends the
    // loop.
    while (DeviceAgreementService::NeedsAcceptance()) {
        const AgreementOutcome outcome = co_await overlay_.DeviceAgreement().RunUntilResolved();
        if (outcome == AgreementOutcome::Cancelled) co_return false;
        if (outcome == AgreementOutcome::LoginRequested) co_await RunStartupLoginRoutine();
    }
    co_return true;
}

Routine<> StartupFlowController::RunStartupLoginRoutine() {
    // The identity step, which otherwise starts the probing, is still to come.
    StartProbing();
    // Set before the screen opens, so that a callback during the opening is not overwritten. Both
    // callbacks do the same; whether the player signed in is read from the session afterwards.
    isAccountScreenOpen_ = true;
    const auto onClosed = [this] { isAccountScreenOpen_ = false; };
    dispatcher_.AccountScreen().OpenForStartup(onClosed, onClosed);
    co_await WaitUntil([this] { return !isAccountScreenOpen_; });
    if (IsSignedIn()) DeviceAgreementService::AcceptLocally(AppConstants::CurrentDeviceAgreementVersion);
}

Routine<> StartupFlowController::RunFromIdentityRoutine() {
    // While this is false, a sign-out does not restart the flow, as the name is still going to be
    // asked for below.
    hasPassedIdentity_ = false;
    overlay_.SetStatus(TextKey("startup.loading"));
    co_await RunAnonymousIdentityRoutine();
    hasPassedIdentity_ = true;
    // On a second run, games requested before the sign-out must not pass for a choice made since.
    gameWasRequested_ = false;

    co_await UserAgreementService::AutoAcceptSilentlyIfNeeded();
    // Has to come before the check for the lesson: a short link that the server refuses is no
    // longer pending, and the lesson is shown after all.
    co_await launchLinks_.ResolveShortLaunchLinkBeforePlay();
    if (TutorialService::ShouldShowAtStartup() && !launchLinks_.HasPendingLaunchLink()) {
        co_await RunFirstTutorialRoutine();
    }
    co_await FinishStartupRoutine();
}

Routine<> StartupFlowController::RunAnonymousIdentityRoutine() {
    AnonymousUserService::EnsureInstallationId();
    StartProbing();
    co_await WaitForProbe();

    // Who is playing is asked only now: a take-over may have signed the player out during the wait.
    if (AnonymousUserService::IsAnonymousActive() && HaldenConnectivityService::IsOnline()) {
        const AnonymousPlayer::ProfileRead read = co_await AnonymousPlayer::RefreshProfileRoutine();
        // Without its registration the player counts as new, and the loop below asks for a name.
        // Offline, a registered player passes through without any wait for the server.
        if (read == AnonymousPlayer::ProfileRead::Purged) AnonymousUserService::ClearRegistrationForRePrompt();
    }
    while (AnonymousUserService::NeedsRegistration()) {
        if (!HaldenConnectivityService::IsOnline()) co_await overlay_.WaitUntilHaldenOnline();
        co_await overlay_.AnonymousName().RunUntilRegistered();
    }
}

Routine<> StartupFlowController::RunFirstTutorialRoutine() {
    // Requested before RevealPlay, which builds the pending game at once.
    dispatcher_.StartNewGame(NewGameRequest::FirstLesson());
    RevealPlay();
    dispatcher_.Events().CompetitionUiOutdated.Fire();
    // The player may start it afresh from the menu, and then it is a request again for a frame.
    co_await WaitUntil([this] {
        const std::optional<NewGameRequest>& pending = dispatcher_.PendingNewGame();
        const bool isRequested = pending && pending->mode == GameModeType::Tutorial;
        return !dispatcher_.TutorialSession().IsActive() && !isRequested;
    });
    // Reached however the lesson ended, so one that was broken off counts as completed too.
    TutorialService::MarkCompleted();
}

Routine<> StartupFlowController::FinishStartupRoutine() {
    // A link that came during the first lesson waited for its end; what the player chose meanwhile is newer.
    co_await launchLinks_.HandOffRoutine(gameWasRequested_ || dispatcher_.IsBoardClaimed());
    // A game on its way, as a competition's first task, takes the place of the first game, unless it does not come.
    co_await WaitUntil([this] { return !dispatcher_.IsBoardClaimed(); });
    // Read afresh after the hand-off, because the game of a link may have set it in the meantime.
    if (!gameWasRequested_) {
        const GameModeType mode = dispatcher_.GameMode();
        // After the first lesson the mode is still Tutorial, which would start another lesson, so
        // Vozerirov takes its place; other modes are kept.
        dispatcher_.RequestNewGame({.mode = mode == GameModeType::Tutorial ? GameModeType::Vozerirov : mode});
    }
    RevealPlay();
    dispatcher_.MarkStartupComplete();
}

// It hides no other screen: the account screen may be telling of a take-over.
void StartupFlowController::RevealPlay() {
    overlay_.SetStatus({});
    overlay_.SetOpen(false);
    dispatcher_.Screens().UpperMenuControllerGO.SetActive(true);
    dispatcher_.Screens().GameControllerGO.SetActive(true);
    // Left to the next frame, the puzzle that the play screen was built with would flash up.
    if (dispatcher_.PendingNewGame()) dispatcher_.BuildPendingGame();
    dispatcher_.ShowReplacedUserState();
}

}  // namespace vintaro
