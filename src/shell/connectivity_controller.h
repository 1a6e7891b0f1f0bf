// Reacts to news from the game server: it is reachable again, sync has brought changes, or another device has taken the
// account over. Losing the server needs no reaction, since play goes on offline.
#pragma once

#include "base/routine.h"
#include "base/weak.h"

namespace vintaro {

class DispatcherScript;

class ConnectivityController : public Trackable {
public:
    explicit ConnectivityController(DispatcherScript& dispatcher);
    ~ConnectivityController();

    void OnStartupComplete();

private:
    Routine<> HandleReconnectRoutine();
    Routine<> HandleSessionTakenOverRoutine();
    Routine<> ShowSessionEndedRoutine();

    DispatcherScript& dispatcher_;
    bool reconnectHandling_ = false;
    bool takeoverHandling_ = false;
    RoutineHost routines_;
};

}  // namespace vintaro
