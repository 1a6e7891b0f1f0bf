// Takes the program from its first frame to the first game. The player's data loads behind the curtain; then come, as
// far as they are still open, the language, the agreement, the player's name, the tutorial and the launch link.
#pragma once

#include "scene/component.h"
#include "shell/startup/launch_link_controller.h"
#include "shell/startup/startup_overlay.h"
#include "shell/startup/stored_state_notice.h"

namespace vintaro {

class StartupFlowController final : public Component {
public:
    StartupFlowController(SceneObject& object, DispatcherScript& dispatcher, SettingsHost& settingsHost);

    void Run();
    /// Runs the steps from the name on again, after a sign-out has left a player without one.
    void ContinueInitializationForNewLocalUser();

    bool IsBlockingGameInput() const { return overlay_.IsShown(); }

private:
    Routine<> RunStartupFlow();
    Routine<> LoadAndSyncRoutine();
    void ApplyRestoredSession();
    Routine<> RaiseCurtainRoutine();
    /// False when the player declines.
    Routine<bool> RunDeviceAgreementRoutine();
    Routine<> RunStartupLoginRoutine();

    Routine<> RunFromIdentityRoutine();
    Routine<> RunAnonymousIdentityRoutine();
    Routine<> RunFirstTutorialRoutine();
    Routine<> FinishStartupRoutine();
    void RevealPlay();

    DispatcherScript& dispatcher_;
    StartupOverlay overlay_;
    LaunchLinkController launchLinks_;
    StoredStateNotice storedState_;
    /// Tells of the files set aside once the language is known, at once when they come later.
    RoutineHandle storedStateTold_;
    bool mayTellStoredState_ = false;
    RoutineHandle flow_;
    bool hasPassedIdentity_ = false;
    /// Since the identity step, the player or a link has asked for a game of their own.
    bool gameWasRequested_ = false;
    bool isAccountScreenOpen_ = false;
};

}  // namespace vintaro
