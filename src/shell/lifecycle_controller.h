// Reacts to the app losing and regaining the device, and sees it out when the player quits.
#pragma once

#include "base/routine.h"
#include "base/weak.h"

namespace vintaro {

class DispatcherScript;

class LifecycleController : public Trackable {
public:
    explicit LifecycleController(DispatcherScript& dispatcher);

    /// Hides the menus, lets the curtain fall and ends the app.
    void RequestQuit();

private:
    void OnFocusChanged(bool hasFocus);
    void HideAllUiForQuit();
    Routine<> QuitAfterHideRoutine();
    Routine<> RestoreAfterInterruptedQuitRoutine();

    DispatcherScript& dispatcher_;
    bool quitSequenceStarted_ = false;
    RoutineHost routines_;
};

}  // namespace vintaro
